#include "protocol/result_dispatcher.h"

#include "core/xml_document.h"
#include "protocol/data.h"
#include "protocol/search_results.h"

// A reply that lacks the element of its type is an empty one: the host is waiting for its closing event.

namespace hx {
namespace {

/// The root's `Type`. Any other number announces frames.
enum ResultType : int32_t { kCounts = 0, kAuditTrail = 2, kLog = 3, kDirectory = 4 };

void ParseEventsReply(CData& data, SearchListener& search, XmlElement root) {
  for (const XmlElement events : root.Children("Events")) {
    if (!events.Has("ID") || !data.services.modules.HasPlugin(kEventModule)) continue;
    data.triggerSearch.ParseInputTriggerSearchResults(events);
    data.triggerSearch.ParseSoftTriggerSearchResults(events);
    search.OnTriggerSearchEnd();
  }
}

std::optional<int32_t> TypeOf(XmlElement root) {
  if (const auto type = root.Int("Type")) return root.Child("LDAP") ? kDirectory : *type;
  if (root.Child("Audit")) return kAuditTrail;
  if (root.Child("Logs")) return kLog;
  return std::nullopt;
}

}  // namespace

bool ParseResultDocument(CData& data, SearchListener& search, bool isLive, std::string_view text) {
  const XmlDocument document = XmlDocument::Parse(text);
  const XmlElement root = document.root();
  const std::optional<int32_t> type = TypeOf(root);
  if (!type) return false;

  switch (*type) {
    case kAuditTrail: data.audits.OnAuditEntries(root.Child("Audit")); break;
    case kLog: data.serverLog.OnLogMessages(root.Child("Logs")); break;
    case kDirectory: data.directory.OnLdapQueryResult(root.Child("LDAP")); break;
    default:
      if (isLive) break;
      ParseEventsReply(data, search, root);
      if (ParseSearchResults(root, *type == kCounts, data.services.modules, data.services.events, search)) {
        search.OnSearchAck();
      }
      break;
  }
  return true;
}

}  // namespace hx
