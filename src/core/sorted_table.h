#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace hx {

/// Records in the order of their keys, which a host walks by index. A parser collects them in a std::map first, so no
/// order in a document makes filling slow.
template <typename Key, typename Record>
class SortedTable {
 public:
  using Entry = std::pair<Key, Record>;

  SortedTable() = default;
  explicit SortedTable(std::map<Key, Record> records)
      : entries_(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end())) {}

  const Record* Find(const Key& key) const {
    const auto found = std::ranges::lower_bound(entries_, key, {}, &Entry::first);
    return found != entries_.end() && found->first == key ? &found->second : nullptr;
  }
  Record* Find(const Key& key) { return const_cast<Record*>(std::as_const(*this).Find(key)); }
  bool Contains(const Key& key) const { return Find(key) != nullptr; }

  /// Takes time in proportion to the table's size.
  void Erase(const Key& key) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.first == key; });
  }

  /// Puts the record under the key, and returns the one that it replaces. Takes time in proportion to the table's size.
  std::optional<Record> Put(const Key& key, Record record) {
    const auto found = std::ranges::lower_bound(entries_, key, {}, &Entry::first);
    if (found != entries_.end() && found->first == key) return std::exchange(found->second, std::move(record));
    entries_.emplace(found, key, std::move(record));
    return std::nullopt;
  }

  /// Null past the end.
  const Entry* At(size_t index) const { return index < entries_.size() ? &entries_[index] : nullptr; }
  std::optional<Key> KeyAt(size_t index) const {
    return index < entries_.size() ? std::optional(entries_[index].first) : std::nullopt;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace hx
