#pragma once

#include <hxapi/server.h>

#include "connection/request_sender.h"
#include "connection/server_hello.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "model/server/directory_settings.h"

namespace hx {

/// Who the server is. Its hello says so first and each configuration again, so both write to the one ServerHello.
class ServerInfo {
 public:
  ServerInfo(ServerHello& hello, const Rights& rights, RequestSender& requests, const EventSink& events)
      : hello_(hello), rights_(rights), requests_(requests), events_(events) {}

  // Each takes an element of a configuration, which may be absent.
  void ParseServer(XmlElement server);
  /// A new connection's first configuration is about to be applied: what another server said of itself is gone.
  void OnNewServer();
  void ParseSystemInfo(XmlElement section) const;

  const ServerHello& identity() const { return hello_; }
  const DirectoryServiceSettings& directory() const { return directory_; }
  bool supportsRemoteClient() const { return supportsRemoteClient_; }
  /// Nothing until the server says.
  std::optional<bool> usesUtf8() const { return usesUtf8_; }

  // These return the results of the exports of the same names.
  int32_t SetServerDescription(const char* description);
  int32_t EnableUTF8();

 private:
  ServerHello& hello_;
  const Rights& rights_;
  RequestSender& requests_;
  const EventSink& events_;
  bool supportsRemoteClient_ = false;
  std::optional<bool> usesUtf8_;
  DirectoryServiceSettings directory_;
};

}  // namespace hx
