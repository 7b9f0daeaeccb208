#pragma once

#include <hxapi/profiles.h>

#include "core/sorted_table.h"
#include "model/records/profile_records.h"

namespace hx {

/// The server's mail servers, and the mails that event links can send.
class Notifications {
 public:
  struct Recipient {
    int32_t kind;  ///< HXAPI_RECIPIENT_*
    std::string address;
  };
  struct Profile : NotifyProfile {
    std::vector<Recipient> recipients;
  };

  /// Takes a configuration's `Notify` section, which may be absent.
  void ParseNotify(XmlElement section);

  const std::vector<NotifyServer>& servers() const { return servers_; }
  const SortedTable<uint32_t, Profile>& profiles() const { return profiles_; }

  // Each is false for a wrong size or when the structure names no record.
  /// The password is given only `withPassword`, else it is empty: whoever calls this tests the rights.
  bool GetNotifyServerInfo(HXAPI_NotifyServerInfo& info, bool withPassword) const;
  bool GetNotifyProfileInfo(HXAPI_NotifyProfileInfo& info) const;
  bool GetNotifyProfileRecip(HXAPI_NotifyRecipient& out) const;

 private:
  std::vector<NotifyServer> servers_;
  SortedTable<uint32_t, Profile> profiles_;
};

}  // namespace hx
