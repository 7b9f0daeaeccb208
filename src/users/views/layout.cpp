#include "users/views/layout.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <set>

namespace hx {
namespace {

constexpr std::array<int32_t, 15> kPaneCounts = {1, 4, 6, 7, 8, 9, 10, 12, 13, 16, 20, 25, 30, 36, 48};

int64_t Right(const SlotRect& slot) { return int64_t{slot.x} + slot.width; }
int64_t Bottom(const SlotRect& slot) { return int64_t{slot.y} + slot.height; }

bool Covers(const SlotRect& slot, int64_t column, int64_t row) {
  return slot.x <= column && column < Right(slot) && slot.y <= row && row < Bottom(slot);
}

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

struct PixelSpan {
  int64_t start;
  int64_t length;
};

/// One axis of a slot: `cells` cells from cell `first`, in a side of `pixels` divided into `count` cells.
PixelSpan SpanOf(int64_t first, int64_t cells, int64_t pixels, int64_t count) {
  const int64_t cell = pixels / count;
  int64_t extra = pixels - count * cell;
  if (extra > 0) --extra;
  const int64_t widened = count - extra;  // The first cell that takes a pixel more.
  const int64_t before = widened < first ? first - widened : 0;
  const int64_t inside = widened < first + cells ? first + cells - widened - before : 0;
  return {first * cell + before, cells * cell + inside};
}

/// The smallest rectangle that holds the listed slots, as its edges.
struct Bounds {
  int64_t left = std::numeric_limits<int64_t>::max();
  int64_t top = std::numeric_limits<int64_t>::max();
  int64_t right = std::numeric_limits<int64_t>::min();
  int64_t bottom = std::numeric_limits<int64_t>::min();
};

Bounds BoundsOf(const std::vector<SlotRect>& slots, std::span<const uint32_t> list) {
  Bounds bounds;
  for (const uint32_t index : list) {
    const SlotRect& slot = slots[index];
    bounds.left = std::min<int64_t>(bounds.left, slot.x);
    bounds.top = std::min<int64_t>(bounds.top, slot.y);
    bounds.right = std::max(bounds.right, Right(slot));
    bounds.bottom = std::max(bounds.bottom, Bottom(slot));
  }
  return bounds;
}

Layout Grid(int32_t columns, int32_t rows) {
  Layout layout;
  layout.MakeGrid(columns, rows);
  return layout;
}

/// The 1 x 1 layout, divided further by `steps`.
template <typename Steps>
Layout Divided(Steps steps) {
  Layout layout;
  layout.Assign(Grid(1, 1));
  steps(layout);
  return layout;
}

struct StandardLayout {
  int32_t panes;
  bool wide;
  Layout layout;
};

std::vector<StandardLayout> MakeStandardLayouts() {
  std::vector<StandardLayout> layouts;
  layouts.reserve(kPaneCounts.size() + 1);  // One for each number of panes, and a wide one of 6.
  constexpr std::array<std::array<int32_t, 3>, 10> kGrids = {{{1, 1, 1},
                                                              {4, 2, 2},
                                                              {9, 3, 3},
                                                              {12, 4, 3},
                                                              {16, 4, 4},
                                                              {20, 5, 4},
                                                              {25, 5, 5},
                                                              {30, 6, 5},
                                                              {36, 6, 6},
                                                              {48, 8, 6}}};
  for (const auto& [panes, columns, rows] : kGrids) layouts.push_back({panes, false, Grid(columns, rows)});
  layouts.push_back({6, true, Grid(3, 2)});
  layouts.push_back({6, false, Divided([](Layout& layout) {
                       layout.QuadSplitSlot(0, 0);
                       layout.SplitSlot(1, false, 0);
                       layout.SplitSlot(3, true, 0);
                     })});
  layouts.push_back({7, false, Divided([](Layout& layout) {
                       for (const uint32_t slot : {0U, 3U, 0U}) layout.QuadSplitSlot(slot, 0);
                       layout.MergeSlots(std::array<uint32_t, 4>{0, 1, 3, 4});
                     })});
  layouts.push_back({8, false, Divided([](Layout& layout) {
                       layout.QuadSplitSlot(0, 0);
                       layout.SplitSlot(2, true, 0);
                       layout.SplitSlot(2, true, 0);
                       layout.SplitSlot(1, false, 0);
                       layout.SplitSlot(1, false, 0);
                     })});
  layouts.push_back({10, false, Divided([](Layout& layout) {
                       for (const uint32_t slot : {0U, 3U, 1U, 0U}) layout.QuadSplitSlot(slot, 0);
                       layout.MergeSlots(std::array<uint32_t, 4>{0, 1, 4, 5});
                     })});
  layouts.push_back({13, false, Divided([](Layout& layout) {
                       for (const uint32_t slot : {0U, 3U, 2U, 1U}) layout.QuadSplitSlot(slot, 0);
                     })});
  return layouts;
}

}  // namespace

int32_t StandardPaneCount(int32_t n) {
  const auto found = std::ranges::lower_bound(kPaneCounts, n);
  return found == kPaneCounts.end() ? kPaneCounts.back() : *found;
}

SlotRect Layout::GetSlotRect(uint32_t index) const {
  return index < slots_.size() ? slots_[index] : SlotRect{-1, -1, -1, -1};
}

std::optional<Rect> Layout::GetSlotPixelRect(uint32_t index, int32_t width, int32_t height) const {
  if (index >= slots_.size() || columnCount_ < 1 || rowCount_ < 1) return std::nullopt;
  const SlotRect& slot = slots_[index];
  const PixelSpan across = SpanOf(slot.x, slot.width, width, columnCount_);
  const PixelSpan down = SpanOf(slot.y, slot.height, height, rowCount_);
  return Rect{Clamp32(across.start), Clamp32(down.start), Clamp32(across.length), Clamp32(down.length)};
}

int32_t Layout::FindSlotAt(int32_t column, int32_t row) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (Covers(slots_[i], column, row)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t Layout::CountSlotsInColumn(int32_t column) const {
  return static_cast<int32_t>(
      std::ranges::count_if(slots_, [&](const SlotRect& slot) { return slot.x <= column && column < Right(slot); }));
}

int32_t Layout::CountSlotsInRow(int32_t row) const {
  return static_cast<int32_t>(
      std::ranges::count_if(slots_, [&](const SlotRect& slot) { return slot.y <= row && row < Bottom(slot); }));
}

bool Layout::FillsBoundingRect(std::span<const uint32_t> list) const {
  const Bounds bounds = BoundsOf(slots_, list);
  for (int64_t row = bounds.top; row < bounds.bottom; ++row) {
    for (int64_t column = bounds.left; column < bounds.right; ++column) {
      const bool covered =
          std::ranges::any_of(list, [&](uint32_t index) { return Covers(slots_[index], column, row); });
      if (!covered) return false;
    }
  }
  return true;
}

bool Layout::CanSplit(std::span<const uint32_t> list, int32_t pieces) const {
  if (std::ranges::any_of(list, [&](uint32_t index) { return index >= slots_.size(); })) return false;
  if ((int64_t{pieces} - 1) * static_cast<int64_t>(list.size()) + static_cast<int64_t>(slots_.size()) >
      static_cast<int64_t>(kMaxSlots)) {
    return false;
  }
  if (list.size() == 1) return true;
  return !list.empty() && FillsBoundingRect(list);
}

bool Layout::CanMerge(std::span<const uint32_t> list) const {
  if (list.size() < 2 || std::ranges::any_of(list, [&](uint32_t index) { return index >= slots_.size(); })) {
    return false;
  }
  return FillsBoundingRect(list);
}

void Layout::AddGridLine(bool column, int32_t line) {
  const auto start = column ? &SlotRect::x : &SlotRect::y;
  const auto size = column ? &SlotRect::width : &SlotRect::height;
  int32_t previous = -1;
  for (int32_t along = 0; along < (column ? rowCount_ : columnCount_); ++along) {
    const int32_t found = column ? FindSlotAt(line, along) : FindSlotAt(along, line);
    if (found >= 0 && found != previous) ++(slots_[static_cast<size_t>(found)].*size);
    previous = found;
  }
  for (SlotRect& slot : slots_) {
    if (slot.*start > line) ++(slot.*start);
  }
  ++(column ? columnCount_ : rowCount_);
}

void Layout::SplitSlot(uint32_t index, bool sideBySide, int32_t at) {
  const std::array<uint32_t, 1> list{index};
  if (!CanSplit(list, 2)) return;
  OnChange();
  if (sideBySide && slots_[index].width == 1) AddGridLine(true, slots_[index].x);
  if (!sideBySide && slots_[index].height == 1) AddGridLine(false, slots_[index].y);

  SlotRect& slot = slots_[index];
  int32_t& size = sideBySide ? slot.width : slot.height;
  const int32_t first = std::clamp(at != 0 ? at : size / 2, 1, size - 1);
  SlotRect second = slot;
  if (sideBySide) {
    second.x += first;
    second.width -= first;
  } else {
    second.y += first;
    second.height -= first;
  }
  size = first;
  if (sideBySide) {
    slots_.insert(slots_.begin() + index + 1, second);
    return;
  }
  // Below, the part goes where reading order puts it.
  const auto later = std::find_if(slots_.begin() + index + 1, slots_.end(), [&](const SlotRect& other) {
    return other.y > second.y || (other.y == second.y && other.x > second.x);
  });
  slots_.insert(later, second);
}

void Layout::SplitSlots(std::span<const uint32_t> list, bool sideBySide, int32_t at) {
  if (!CanSplit(list, 2)) return;
  std::vector<SlotRect> remembered;
  for (const uint32_t index : list) remembered.push_back(slots_[index]);
  for (size_t i = 0; i < remembered.size(); ++i) {
    const int32_t found = FindSlotAt(remembered[i].x, remembered[i].y);
    if (found < 0) continue;
    const SlotRect before = slots_[static_cast<size_t>(found)];
    const bool addsGridLine = sideBySide ? before.width == 1 : before.height == 1;
    SplitSlot(static_cast<uint32_t>(found), sideBySide, at);
    if (!addsGridLine) continue;
    for (size_t j = i + 1; j < remembered.size(); ++j) {
      SlotRect& later = remembered[j];
      if (sideBySide && later.x > before.x) ++later.x;
      if (!sideBySide && later.y > before.y) ++later.y;
      const int32_t now = FindSlotAt(later.x, later.y);
      if (now >= 0) later = slots_[static_cast<size_t>(now)];
    }
  }
}

void Layout::QuadSplitSlot(uint32_t index, int32_t at) {
  const std::array<uint32_t, 1> list{index};
  if (!CanSplit(list, 4)) return;
  SplitSlot(index, true, at);
  SplitSlot(index, false, at);
  SplitSlot(index + 1, false, at);
}

void Layout::MergeSlots(std::span<const uint32_t> list) {
  if (!CanMerge(list)) return;
  OnChange();
  const Bounds bounds = BoundsOf(slots_, list);
  const int32_t keeper = FindSlotAt(static_cast<int32_t>(bounds.left), static_cast<int32_t>(bounds.top));
  SlotRect& kept = slots_[static_cast<size_t>(keeper)];
  kept.width = static_cast<int32_t>(bounds.right - bounds.left);
  kept.height = static_cast<int32_t>(bounds.bottom - bounds.top);
  // The highest first, so that each erasure leaves the indices still to come in place.
  std::set<uint32_t, std::greater<>> removed(list.begin(), list.end());
  removed.erase(static_cast<uint32_t>(keeper));
  for (const uint32_t index : removed) slots_.erase(slots_.begin() + index);
}

void Layout::InsertColumn(uint32_t index, bool after) {
  if (index >= slots_.size()) return;
  const SlotRect slot = slots_[index];
  if (static_cast<size_t>(CountSlotsInColumn(slot.x)) + slots_.size() > kMaxSlots) return;
  OnChange();
  const int64_t column = after ? Right(slot) : slot.x;
  if (column < columnCount_) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      SlotRect& other = slots_[i];
      if (other.x < column && column < Right(other)) {
        ++other.width;
      } else if (other.x >= column) {
        const bool startsThere = other.x == column;
        ++other.x;
        if (startsThere) {
          const SlotRect added{static_cast<int32_t>(column), other.y, 1, other.height};
          slots_.insert(slots_.begin() + static_cast<ptrdiff_t>(i), added);
          ++i;
        }
      }
    }
  } else {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (Right(slots_[i]) != columnCount_) continue;
      const SlotRect added{columnCount_, slots_[i].y, 1, slots_[i].height};
      slots_.insert(slots_.begin() + static_cast<ptrdiff_t>(++i), added);
    }
  }
  ++columnCount_;
}

void Layout::InsertRow(uint32_t index, bool after) {
  if (index >= slots_.size()) return;
  if (static_cast<size_t>(CountSlotsInRow(slots_[index].y)) + slots_.size() > kMaxSlots) return;
  OnChange();
  const int32_t row = std::min(slots_[index].y, rowCount_ - 1);
  const bool atGridEdge = after ? row == rowCount_ - 1 : row == 0;

  std::vector<uint32_t> split;
  int32_t previous = -1;
  for (int32_t column = 0; column < columnCount_; ++column) {
    const int32_t found = FindSlotAt(column, row);
    if (found >= 0 && found != previous) {
      SlotRect& slot = slots_[static_cast<size_t>(found)];
      const bool atSlotEdge = after ? row == Bottom(slot) - 1 : row == slot.y;
      if (slot.height == 1 || atGridEdge || atSlotEdge) split.push_back(static_cast<uint32_t>(found));
      ++slot.height;
    }
    previous = found;
  }
  ++rowCount_;
  for (SlotRect& slot : slots_) {
    if (slot.y > row) ++slot.y;
  }
  // A first part as high as the grid is cut to leave the slot's bottom row.
  SplitSlots(split, false, after ? rowCount_ : 1);
}

void Layout::SetSlots(std::vector<SlotRect> slots, int32_t columns, int32_t rows) {
  slots_ = std::move(slots);
  columnCount_ = columns;
  rowCount_ = rows;
  OnChange();
}

void Layout::Assign(const Layout& other) {
  slots_ = other.slots_;
  columnCount_ = other.columnCount_;
  rowCount_ = other.rowCount_;
  OnChange();
}

void Layout::MakeGrid(int32_t columns, int32_t rows) {
  slots_.assign(1, SlotRect{0, 0, 1, 1});
  columnCount_ = 1;
  rowCount_ = 1;
  OnChange();
  for (int32_t i = 1; i < columns; ++i) InsertColumn(0, true);
  for (int32_t i = 1; i < rows; ++i) InsertRow(0, true);
}

const Layout& Layout::GetStandardLayout(int32_t n, bool wide) {
  static const std::vector<StandardLayout> layouts = MakeStandardLayouts();
  static const Layout empty;
  for (const StandardLayout& standard : layouts) {
    if (standard.panes == n && (n != 6 || standard.wide == wide)) return standard.layout;
  }
  return empty;
}

}  // namespace hx
