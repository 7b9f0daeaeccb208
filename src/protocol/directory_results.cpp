/*
 * Turns the answer to a directory query into one event for the host, also when nothing was found.
 */
#include "protocol/directory_results.h"

namespace hx {
namespace {

// `User` is tested first, so a result that has both marks counts as a user.
int32_t KindOf(XmlElement result) {
  if (result.Has("User")) return HXAPI_DIRECTORY_USER;
  return result.Has("Group") ? HXAPI_DIRECTORY_GROUP : HXAPI_DIRECTORY_OTHER;
}

}  // namespace

DirectoryResults ParseLdapQueryResult(XmlElement ldap) {
  DirectoryResults results;
  results.sizeLimitReached = ldap.Flag("ReachedSizeLimit").value_or(false);
  results.timeLimitReached = ldap.Flag("ReachedTimeLimit").value_or(false);
  for (const XmlElement result : ldap.Children("Result")) {
    const char* name = result.Find("Name");
    const char* id = result.Find("ID");
    // Both texts must be present, but either may be empty.
    if (name && id) results.entries.push_back({.kind = KindOf(result), .name = name, .id = id});
  }
  return results;
}

void OnLdapQueryResult(XmlElement ldap, const EventSink& events) {
  const DirectoryResults results = ParseLdapQueryResult(ldap);
  // The record borrows the entries from the local `results`, so its pointer is valid only until
  // this function returns. No entries give a null pointer and a count of 0.
  const HXAPI_DirectoryResult record{.timeLimitReached = results.timeLimitReached,
                                     .sizeLimitReached = results.sizeLimitReached,
                                     .entries = results.entries.empty() ? nullptr : results.entries.data(),
                                     .count = static_cast<uint32_t>(results.entries.size())};
  events.NotifyRecord(HXAPI_EVENT_DIRECTORY_RESULT, HXAPI_DIRECTORY_ANSWERED, record);
}

}  // namespace hx
