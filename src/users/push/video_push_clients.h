#pragma once

#include <hxapi/video_push.h>

#include <string>
#include <string_view>
#include <vector>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "model/server/server_info.h"

namespace hx {

/// An identity of this client, or a push target.
struct VideoPushClient {
  std::string name;
  std::string guid;
  int32_t type = HXAPI_VIDEO_PUSH_DEFAULT_TYPE;
  uint32_t flags = 0;
  int32_t maxPanels = 0;
  /// It is, or names, an identity of this client.
  bool isSelf = false;
};

/// The identities under which this client offers itself for video push, and the targets that the server lists.
class VideoPushClients {
 public:
  /// All three must outlive this object.
  VideoPushClients(const ServerInfo& server, const Rights& rights, RequestSender& requests)
      : server_(server), rights_(rights), requests_(requests) {}

  /// Rebuilds the targets from a status's `Users` section, which may be absent. Without the server's support or the
  /// user's right there are none.
  void ReadVideoPushTargets(XmlElement users);

  /// The connection has closed: the next one starts without identities or targets, as a new handle does.
  void OnClosed();

  bool IsOwnIdentity(std::string_view guid) const { return FindClient(guid, identities_) != nullptr; }
  /// The GUID of the first identity that has one: how other clients, and access-control panels, know this one. Empty
  /// when there is none.
  std::string FirstIdentityGuid() const;

  // Each gives its export's result.
  int32_t GetNumVideoPushTargets() const { return static_cast<int32_t>(targets_.size()); }
  int32_t GetVideoPushTarget(uint32_t index, HXAPI_VideoPushClientInfo* info) const;
  int32_t UpdateVideoPushClient(HXAPI_VideoPushClientInfo* info);

 private:
  static const VideoPushClient* FindClient(std::string_view guid, const std::vector<VideoPushClient>& list);
  /// A new GUID that names no target.
  std::string NewClientGuid() const;
  int32_t SendVideoPushClient();

  const ServerInfo& server_;
  const Rights& rights_;
  RequestSender& requests_;
  std::vector<VideoPushClient> identities_;
  std::vector<VideoPushClient> targets_;
};

}  // namespace hx
