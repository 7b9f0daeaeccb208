#pragma once

#include <hxapi/triggers.h>

#include <map>
#include <optional>
#include <string>

#include "core/source_id.h"

namespace hx {

/// The triggers that this client has asked for and no configuration has shown yet. Their numbers count as taken. They
/// end with their connection: the next server never heard of them, so its triggers of the same id are its own.
class PendingTriggers {
 public:
  /// The first id after `zero`, the id of number 0, that is neither pending nor a key of `table`.
  template <typename Table>
  std::optional<SourceId> FirstFreeId(SourceId zero, const Table& table) const {
    for (uint32_t number = 1; number <= kMaxNumber; ++number) {
      const SourceId id{zero.value | number};
      if (!table.Contains(id) && !names_.contains(id)) return id;
    }
    return std::nullopt;
  }

  void Add(SourceId id, std::string name) { names_[id] = std::move(name); }
  void Clear() { names_.clear(); }

  /// What to tell the host of a trigger that a configuration lists: nothing when `previousName`, null for a new
  /// trigger, is still its name. A pending trigger of this id and name is thereby confirmed. The notice keeps `name`.
  std::optional<HXAPI_TriggerNameNotice> Notice(SourceId id, const char* name, const std::string* previousName);

 private:
  static constexpr uint32_t kMaxNumber = 0xFFFF;

  std::map<SourceId, std::string> names_;
};

}  // namespace hx
