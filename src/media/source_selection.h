#pragma once

#include <unordered_set>
#include <utility>
#include <vector>

#include "core/source_id.h"

namespace hx {

/// Which sources a handle shows, live or from a search. The host may change it from any event.
class SourceSelection {
 public:
  /// Those that are streamed or searched, in the order in which they were added.
  const std::vector<SourceId>& activeSources() const { return active_; }
  /// Every frame asks this, so it costs the same for any number of sources.
  bool IsActive(SourceId id) const { return activeIds_.contains(id.value); }

  void Activate(SourceId id) {
    active_.push_back(id);
    activeIds_.insert(id.value);
  }

  void Deactivate(SourceId id) {
    std::erase(active_, id);
    activeIds_.erase(id.value);
  }

  /// Returns the sources that were active.
  std::vector<SourceId> DeactivateAll() {
    activeIds_.clear();
    return std::exchange(active_, {});
  }

  /// What the host last asked for, in its order and with its repetitions.
  std::vector<SourceId>& requestedSources() { return requested_; }
  const std::vector<SourceId>& requestedSources() const { return requested_; }

 private:
  std::vector<SourceId> active_;
  std::unordered_set<uint32_t> activeIds_;
  std::vector<SourceId> requested_;
};

}  // namespace hx
