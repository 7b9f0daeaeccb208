#include "control/triggers/pending_triggers.h"

namespace hx {

std::optional<HXAPI_TriggerNameNotice> PendingTriggers::Notice(SourceId id, const char* name,
                                                               const std::string* previousName) {
  if (previousName && *previousName == name) return std::nullopt;
  const auto pending = names_.find(id);
  const bool confirmed = pending != names_.end() && pending->second == name;
  if (confirmed) names_.erase(pending);
  return HXAPI_TriggerNameNotice{id.value, name, previousName != nullptr, confirmed, 0};
}

}  // namespace hx
