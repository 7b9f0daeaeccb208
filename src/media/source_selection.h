#pragma once

#include <utility>
#include <vector>

#include "core/id_map.h"
#include "core/source_id.h"

namespace hx {

/// Which sources a handle shows, live or from a search. The host may change it from any event.
class SourceSelection {
 public:
  /// Those that are streamed or searched, in the order in which they were added.
  const std::vector<SourceId>& activeSources() const { return active_; }
  /// Every frame asks this, so it costs the same for any number of sources.
  bool IsActive(SourceId id) const {
    const Mark* mark = marks_.Find(id.value);
    return mark && mark->active;
  }

  void Activate(SourceId id) {
    active_.push_back(id);
    marks_.FindOrAdd(id.value).active = true;
  }

  void Deactivate(SourceId id) {
    std::erase(active_, id);
    if (Mark* mark = marks_.Find(id.value)) mark->active = false;
  }

  /// Returns the sources that were active.
  std::vector<SourceId> DeactivateAll() {
    marks_.Clear();
    return std::exchange(active_, {});
  }

  /// What the host last asked for, in its order and with its repetitions.
  std::vector<SourceId>& requestedSources() { return requested_; }
  const std::vector<SourceId>& requestedSources() const { return requested_; }

 private:
  struct Mark {
    bool active = false;
  };

  std::vector<SourceId> active_;
  IdMap<Mark> marks_;
  std::vector<SourceId> requested_;
};

}  // namespace hx
