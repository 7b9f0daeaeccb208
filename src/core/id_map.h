#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace hx {

/// A random number, fixed for the life of the process, so that a peer cannot choose ids that collide.
uint64_t IdHashSeed();

/// Records by 32-bit id, for the tables that every frame and every status consults: a lookup costs the same at any
/// size. Adding a record may move the others.
template <typename Record>
class IdMap {
 public:
  const Record* Find(uint32_t id) const {
    const uint32_t position = slots_.empty() ? kFree : slots_[SlotOf(id)].position;
    return position == kFree ? nullptr : &records_[position];
  }
  Record* Find(uint32_t id) { return const_cast<Record*>(std::as_const(*this).Find(id)); }

  Record& FindOrAdd(uint32_t id) {
    if (2 * ids_.size() >= slots_.size()) Grow();
    Slot& slot = slots_[SlotOf(id)];
    if (slot.position == kFree) {
      records_.emplace_back();
      ids_.push_back(id);
      slot = {id, static_cast<uint32_t>(ids_.size() - 1)};
    }
    return records_[slot.position];
  }

  void Clear() {
    slots_.clear();
    ids_.clear();
    records_.clear();
  }

  /// In the order in which they were added.
  const std::vector<uint32_t>& ids() const { return ids_; }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  static constexpr size_t kLeastSlots = 16;

  struct Slot {
    uint32_t id = 0;
    uint32_t position = kFree;
  };

  /// The slot that holds the id, or the free one that would.
  size_t SlotOf(uint32_t id) const {
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    uint64_t hash = (id ^ seed_) * kGoldenRatio;
    hash = (hash ^ hash >> 32) * kGoldenRatio >> 32;
    for (const size_t mask = slots_.size() - 1;; ++hash) {
      const Slot& slot = slots_[hash & mask];
      if (slot.position == kFree || slot.id == id) return hash & mask;
    }
  }

  /// Whatever can fail comes first, and leaves the map as it was.
  void Grow() {
    const size_t count = std::max(kLeastSlots, 2 * slots_.size());
    ids_.reserve(count / 2);
    slots_.assign(count, Slot{});
    for (uint32_t position = 0; position < ids_.size(); ++position) {
      slots_[SlotOf(ids_[position])] = {ids_[position], position};
    }
  }

  uint64_t seed_ = IdHashSeed();
  std::vector<Slot> slots_;  // A power of two, at most half of them taken.
  std::vector<uint32_t> ids_;
  std::vector<Record> records_;
};

}  // namespace hx
