#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/geometry.h"

namespace hx {

/// A pane of a layout, in whole grid cells.
struct SlotRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const SlotRect&) const = default;
};

/// The most panes that a layout has.
inline constexpr size_t kMaxSlots = 48;

/// A panel wider than its height times this takes the wide form of a standard layout. One step below 14/9.
inline constexpr double kWideLayoutRatio = 1.5555555555555554;

/// The pane count of the smallest standard layout that has room for `n` panes: 1 for n below 2, 48 above 48.
int32_t StandardPaneCount(int32_t n);

/// How a panel is divided into panes: a grid of equal cells, in which each slot (pane i of a view) covers a rectangle
/// of whole cells. The operations that change a layout keep the slots apart, inside the grid, covering every cell and
/// in reading order (by top row, then by left column), and rely on that: they are for layouts that they built. A layout
/// that a peer sent is only read. Every change calls OnChange once.
class Layout {
 public:
  Layout() { slots_.reserve(kMaxSlots); }
  Layout(const Layout&) = default;
  Layout& operator=(const Layout&) = default;
  virtual ~Layout() = default;

  const std::vector<SlotRect>& slots() const { return slots_; }
  int32_t columnCount() const { return columnCount_; }
  int32_t rowCount() const { return rowCount_; }
  /// Settings that a layout element carries for the host; -1 when unset.
  int32_t panelSize() const { return panelSize_; }
  int32_t sunkenBorders() const { return sunkenBorders_; }
  void SetPanelSize(int32_t value) { panelSize_ = value; }
  void SetSunkenBorders(int32_t value) { sunkenBorders_ = value; }

  /// All -1 when there is no such slot.
  SlotRect GetSlotRect(uint32_t index) const;
  /// Where the slot lies in a `width` x `height` panel. When a side is not a multiple of its cell count, the last cells
  /// take one pixel more each, one pixel fewer than the rest: so the last pixel column (row) belongs to no slot. The
  /// sums are taken in 64 bits and clamped, so a peer's numbers give no overflow. Nothing when there is no such slot.
  std::optional<Rect> GetSlotPixelRect(uint32_t index, int32_t width, int32_t height) const;
  /// The first slot that covers the cell; -1 for none.
  int32_t FindSlotAt(int32_t column, int32_t row) const;
  int32_t CountSlotsInColumn(int32_t column) const;
  int32_t CountSlotsInRow(int32_t row) const;

  /// Whether each listed slot may be split into `pieces` without passing kMaxSlots, and, for more than one, whether
  /// together they fill their bounding rectangle exactly.
  bool CanSplit(std::span<const uint32_t> list, int32_t pieces) const;
  /// Whether at least two listed slots fill their bounding rectangle exactly.
  bool CanMerge(std::span<const uint32_t> list) const;

  // The changes do nothing when the check that they name, or the slot limit, does not allow them. `at` is the size in
  // cells of the first part, 0 for half.

  /// Side by side or one above the other. A slot one cell thick first gets a grid column (row) of its own.
  void SplitSlot(uint32_t index, bool sideBySide, int32_t at);
  /// SplitSlot for each, when CanSplit(list, 2).
  void SplitSlots(std::span<const uint32_t> list, bool sideBySide, int32_t at);
  /// Into four: the slot becomes the top-left quarter, the next the top-right one.
  void QuadSplitSlot(uint32_t index, int32_t at);
  /// Into the slot at the top-left of their bounding rectangle, when CanMerge(list).
  void MergeSlots(std::span<const uint32_t> list);
  /// A grid column at the slot's left edge, or after its right one, with a new slot in it beside each slot that
  /// starts there; slots across it grow.
  void InsertColumn(uint32_t index, bool after);
  /// A grid row at the slot's top row, split off below it (`after`) or above it.
  void InsertRow(uint32_t index, bool after);

  void SetSlots(std::vector<SlotRect> slots, int32_t columns, int32_t rows);
  /// Takes the slots and the grid of `other`, not its settings.
  void Assign(const Layout& other);
  /// A uniform grid of one-cell slots.
  void MakeGrid(int32_t columns, int32_t rows);

  /// The standard layout for `n` panes (1, 4, 6, 7, 8, 9, 10, 12, 13, 16, 20, 25, 30, 36 or 48); the empty one for
  /// any other n. `wide` matters for 6 panes only. Shared by all handles and threads, and never changed.
  static const Layout& GetStandardLayout(int32_t n, bool wide);

 protected:
  /// Called once by every change.
  virtual void OnChange() {}

 private:
  /// Whether the listed slots cover every cell of their bounding rectangle.
  bool FillsBoundingRect(std::span<const uint32_t> list) const;
  /// Makes grid column (or row) `line` two cells thick: the slots across it grow, and those beyond it move on.
  void AddGridLine(bool column, int32_t line);

  std::vector<SlotRect> slots_;
  int32_t columnCount_ = 0;
  int32_t rowCount_ = 0;
  int32_t panelSize_ = -1;
  int32_t sunkenBorders_ = -1;
};

}  // namespace hx
