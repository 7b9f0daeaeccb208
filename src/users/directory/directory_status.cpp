/*
 * Turns the directory parts of a server document into events. A status section gives the groups,
 * then the connected clients with the bind status, then the SPN status; a query's answer is parsed
 * into results first and sent as one record. The lists in these records borrow vectors local to
 * the method that sends them, so they hold only until that method returns.
 */
#include <vector>

#include "users/directory/directory_service.h"

// The records of these events point into the document, which outlives the callback.

namespace hx {
namespace {

/// Nothing for an element that names no user.
std::optional<HXAPI_ConnectedClient> ReadConnectedClient(XmlElement element) {
  HXAPI_ConnectedClient client{};
  // Username wins over ID; directory is set to 1 just for a name that came from ID.
  if (const char* name = element.Find("Username")) {
    client.name = name;
  } else if (const char* id = element.Find("ID")) {
    client.name = id;
    client.directory = 1;
  } else {
    return std::nullopt;
  }
  client.clientAudit = element.UInt("HasClientAudit").value_or(0);
  client.address = element.Find("Address");
  client.streams = element.UInt("Streams").value_or(0);
  client.clientName = element.Find("ClientName");
  client.role = IntAttributeOrZero(element, "Role");
  // A Role of 0 counts as not given, so an element with Role 0 and Level 2 gets role 2.
  if (client.role == 0) client.role = IntAttributeOrZero(element, "Level");
  return client;
}

HXAPI_DirectoryGroup ReadDirectoryGroup(XmlElement element) {
  const std::string_view id = element.Text("ID");
  const std::string_view name = element.Text("Name");
  return {id.data(), static_cast<uint32_t>(id.size()), name.data(), static_cast<uint32_t>(name.size()),
          IntAttributeOrZero(element, "Orphaned")};
}

int32_t KindOf(XmlElement result) {
  if (result.Has("User")) return HXAPI_DIRECTORY_ENTRY_USER;
  return result.Has("Group") ? HXAPI_DIRECTORY_ENTRY_GROUP : HXAPI_DIRECTORY_ENTRY_OTHER;
}

}  // namespace

void DirectoryService::ReadDirectoryStatus(XmlElement section) const {
  if (!section) return;
  std::vector<HXAPI_DirectoryGroup> groups;
  std::vector<HXAPI_ConnectedClient> clients;
  for (const XmlElement element : section.Children("LDAP")) {
    // Name is tested first: an LDAP element with both Name and Username is taken as a group.
    if (element.Has("Name")) {
      groups.push_back(ReadDirectoryGroup(element));
    } else if (const auto client = ReadConnectedClient(element)) {
      clients.push_back(*client);
    }
  }
  if (!groups.empty()) {
    events_.NotifyRecord(HXAPI_EVENT_DIRECTORY_GROUPS, 0,
                         HXAPI_DirectoryGroupList{groups.data(), static_cast<uint32_t>(groups.size())});
  }
  // User elements join the clients found above. The list takes its pointer only after the last
  // push_back, which could move the storage.
  for (const XmlElement element : section.Children("User")) {
    if (const auto client = ReadConnectedClient(element)) clients.push_back(*client);
  }
  HXAPI_ConnectedClientList list{};
  // Who else is connected is for those who configure the server.
  if (!clients.empty() && rights_.MayConfigure()) list = {clients.data(), static_cast<uint32_t>(clients.size())};
  // Sent even when the list is empty or withheld, so the bind status still gets out.
  events_.NotifyRecord(HXAPI_EVENT_CONNECTED_CLIENTS, IntAttributeOrZero(section, "LDAPBindStatus"), list);
  if (const auto spn = section.Int("SPNStatus")) events_.NotifyCode(HXAPI_EVENT_SPN_STATUS, *spn);
}

DirectoryResults ParseLdapQueryResult(XmlElement ldap) {
  DirectoryResults results;
  results.sizeLimitReached = ldap.Flag("ReachedSizeLimit").value_or(false);
  results.timeLimitReached = ldap.Flag("ReachedTimeLimit").value_or(false);
  for (const XmlElement result : ldap.Children("Result")) {
    const char* name = result.Find("Name");
    const char* id = result.Find("ID");
    // A result lacking either text is dropped, so count may be below the number of Result
    // elements.
    if (name && id) results.entries.push_back({.kind = KindOf(result), .name = name, .id = id});
  }
  return results;
}

void DirectoryService::OnLdapQueryResult(XmlElement result) const {
  const DirectoryResults results = ParseLdapQueryResult(result);
  const HXAPI_DirectoryQueryResult record{.timeLimitReached = results.timeLimitReached,
                                          .sizeLimitReached = results.sizeLimitReached,
                                          .entries = results.entries.empty() ? nullptr : results.entries.data(),
                                          .count = static_cast<uint32_t>(results.entries.size())};
  events_.NotifyRecord(HXAPI_EVENT_DIRECTORY_RESULT, HXAPI_DIRECTORY_ANSWERED, record);
}

void DirectoryService::OnQueryRefused() const {
  // Same event as an answer, told apart by its code and sent without a record.
  events_.NotifyCode(HXAPI_EVENT_DIRECTORY_RESULT, HXAPI_DIRECTORY_REFUSED);
}

}  // namespace hx
