/*
 * Checks how Layout divides a grid of cells among slots: the standard arrangements, the conversion
 * of cells to pixels, and the edits that split, merge or insert. Made and Grid build a layout to
 * start from, while Uniform supplies one-cell slots that serve both as input and as expected
 * results. Edited layouts are compared slot by slot, passed to ExpectTiles, or both. Order matters
 * throughout, because a slot is addressed by its index in the list and an edit can shift the
 * indices behind it.
 */
#include "users/views/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace hx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Goes row by row, so the result is already in reading order: Uniform(2, 2) gives (0,0), (1,0),
// (0,1), (1,1), and the slot in cell (x, y) has index y * columns + x.
std::vector<SlotRect> Uniform(int32_t columns, int32_t rows) {
  std::vector<SlotRect> slots;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) slots.push_back({x, y, 1, 1});
  }
  return slots;
}

Layout Made(std::vector<SlotRect> slots, int32_t columns, int32_t rows) {
  Layout layout;
  layout.SetSlots(std::move(slots), columns, rows);
  return layout;
}

Layout Grid(int32_t columns, int32_t rows) {
  Layout layout;
  layout.MakeGrid(columns, rows);
  return layout;
}

/// Every cell is covered by exactly one slot, and the slots are in reading order.
void ExpectTiles(const Layout& layout) {
  std::vector<int> covers(static_cast<size_t>(layout.columnCount() * layout.rowCount()), 0);
  const auto& slots = layout.slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotRect& slot = slots[i];
    for (int32_t y = slot.y; y < slot.y + slot.height; ++y) {
      for (int32_t x = slot.x; x < slot.x + slot.width; ++x) {
        // ASSERT leaves the function before the count below. With 3 columns, x = 3 in row 0 would
        // otherwise be counted at index 3, which is cell (0, 1).
        ASSERT_TRUE(x < layout.columnCount() && y < layout.rowCount()) << "slot " << i << " leaves the grid";
        ++covers[static_cast<size_t>(y * layout.columnCount() + x)];
      }
    }
    if (i > 0) {
      const SlotRect& before = slots[i - 1];
      // Strictly greater, so two slots that start in the same cell fail here as well.
      EXPECT_TRUE(before.y < slot.y || (before.y == slot.y && before.x < slot.x)) << "slot " << i << " out of order";
    }
  }
  // A 0 is a gap in the grid and a 2 is an overlap.
  EXPECT_THAT(covers, ::testing::Each(1));
}

TEST(Layout, StandardPaneCountsRoundUp) {
  // Between the standard counts the result is the next larger one, so 14 gives 16 and 37 gives 48.
  // Nothing goes below 1, even for negative input, or above 48.
  const std::pair<int32_t, int32_t> cases[] = {{0, 1},   {-5, 1},  {1, 1},     {2, 4},        {3, 4},
                                               {5, 6},   {11, 12}, {14, 16},   {17, 20},      {37, 48},
                                               {48, 48}, {49, 48}, {1000, 48}, {INT32_MIN, 1}};
  for (const auto& [n, panes] : cases) EXPECT_EQ(StandardPaneCount(n), panes) << n;
}

TEST(Layout, TheStandardLayoutsAreBuiltByTheirSteps) {
  using Slots = std::vector<SlotRect>;
  // Slots are x, y, width, height in cells. For 6 panes, one slot of 2 by 2 and five single cells
  // fill 4 + 5 = 9 cells of the 3 by 3 grid.
  const struct {
    int32_t n;
    bool wide;
    int32_t columns, rows;
    Slots slots;
  } irregular[] = {
      {6, false, 3, 3, {{0, 0, 2, 2}, {2, 0, 1, 1}, {2, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}},
      {7,
       false,
       4,
       4,
       {{0, 0, 2, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 1, 1}, {3, 2, 1, 1}, {2, 3, 1, 1}, {3, 3, 1, 1}}},
      {8,
       false,
       4,
       4,
       {{0, 0, 3, 3},
        {3, 0, 1, 1},
        {3, 1, 1, 1},
        {3, 2, 1, 1},
        {0, 3, 1, 1},
        {1, 3, 1, 1},
        {2, 3, 1, 1},
        {3, 3, 1, 1}}},
      {10,
       false,
       4,
       4,
       {{0, 0, 2, 2},
        {2, 0, 1, 1},
        {3, 0, 1, 1},
        {2, 1, 1, 1},
        {3, 1, 1, 1},
        {0, 2, 2, 2},
        {2, 2, 1, 1},
        {3, 2, 1, 1},
        {2, 3, 1, 1},
        {3, 3, 1, 1}}},
  };
  for (const auto& expected : irregular) {
    const Layout& layout = Layout::GetStandardLayout(expected.n, expected.wide);
    EXPECT_EQ(layout.columnCount(), expected.columns) << expected.n;
    EXPECT_EQ(layout.rowCount(), expected.rows) << expected.n;
    EXPECT_EQ(layout.slots(), expected.slots) << expected.n;
  }
  Slots thirteen{{0, 0, 2, 2}, {2, 0, 1, 1}, {3, 0, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}};
  // The single cells move down two rows, below the large slot and the four small ones: 1 + 4 + 8 =
  // 13 slots.
  for (const SlotRect& cell : Uniform(4, 2)) thirteen.push_back({cell.x, cell.y + 2, 1, 1});
  EXPECT_EQ(Layout::GetStandardLayout(13, true).slots(), thirteen);

  const std::array<int32_t, 3> grids[] = {{1, 1, 1},  {4, 2, 2},  {9, 3, 3},  {12, 4, 3}, {16, 4, 4},
                                          {20, 5, 4}, {25, 5, 5}, {30, 6, 5}, {36, 6, 6}, {48, 8, 6}};
  for (const auto& [n, columns, rows] : grids) {
    const Layout& layout = Layout::GetStandardLayout(n, false);
    EXPECT_EQ(layout.slots(), Uniform(columns, rows)) << n;
    EXPECT_EQ(std::pair(layout.columnCount(), layout.rowCount()), std::pair(columns, rows)) << n;
  }
  EXPECT_EQ(Layout::GetStandardLayout(6, true).slots(), Uniform(3, 2));
  // GetStandardLayout does not round: 2 gives an empty layout, although StandardPaneCount(2) is 4.
  // A caller has to round first.
  for (const int32_t n : {0, 2, 5, 49, -1}) EXPECT_THAT(Layout::GetStandardLayout(n, true).slots(), IsEmpty()) << n;
  for (const int32_t n : {6, 7, 8, 10, 13, 48}) ExpectTiles(Layout::GetStandardLayout(n, false));
}

TEST(Layout, PixelsGoToTheLastCellsAndTheLastPixelToNone) {
  const Layout row = Made(Uniform(4, 1), 4, 1);
  const auto columns = [&](int32_t width) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (uint32_t i = 0; i < 4; ++i) {
      const Rect rect = row.GetSlotPixelRect(i, width, 10).value();
      spans.emplace_back(rect.x, rect.width);
    }
    return spans;
  };
  using Spans = std::vector<std::pair<int32_t, int32_t>>;
  // The cells share the width evenly, and of the r pixels left over, r - 1 go to the last cells,
  // one each. Width 11 is 4 * 2 + 3, so the last two cells get 3 and one pixel stays unused; width
  // 9 leaves one pixel, which no cell gets.
  EXPECT_EQ(columns(8), (Spans{{0, 2}, {2, 2}, {4, 2}, {6, 2}}));
  EXPECT_EQ(columns(9), (Spans{{0, 2}, {2, 2}, {4, 2}, {6, 2}}));
  EXPECT_EQ(columns(10), (Spans{{0, 2}, {2, 2}, {4, 2}, {6, 3}}));
  EXPECT_EQ(columns(11), (Spans{{0, 2}, {2, 2}, {4, 3}, {7, 3}}));

  const Layout& six = Layout::GetStandardLayout(6, false);
  // 640 is 3 * 213 + 1, so a cell is 213 wide, the odd pixel is dropped, and the slot of two cells
  // is 426 wide.
  EXPECT_EQ(six.GetSlotPixelRect(0, 640, 480), (Rect{0, 0, 426, 320}));
  EXPECT_EQ(six.GetSlotPixelRect(1, 640, 480), (Rect{426, 0, 213, 160}));
  // Index 6 is one past the last slot. The pixel lookup answers with no value, the cell lookup
  // below with a rectangle of -1.
  EXPECT_EQ(six.GetSlotPixelRect(6, 640, 480), std::nullopt);
  EXPECT_EQ(six.GetSlotRect(6), (SlotRect{-1, -1, -1, -1}));
  EXPECT_EQ(Layout().GetSlotPixelRect(0, 640, 480), std::nullopt);
}

TEST(Layout, APeersHugeNumbersAreClampedNotOverflowed) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const Layout layout = Made({{kMax, kMax, kMax, kMax}, {0, 0, 1, 1}}, 1, 1);
  const Rect huge = layout.GetSlotPixelRect(0, kMax, kMax).value();
  EXPECT_EQ(huge, (Rect{kMax, kMax, kMax, kMax}));
  const Rect negative = layout.GetSlotPixelRect(1, std::numeric_limits<int32_t>::min(), -7).value();
  EXPECT_EQ(negative, (Rect{0, 0, std::numeric_limits<int32_t>::min(), -7}));
  // The far edge of slot 0 is kMax + kMax, which does not fit 32 bits, yet the slot must still be
  // found at its own first cell.
  EXPECT_EQ(layout.FindSlotAt(kMax, kMax), 0);
  EXPECT_EQ(layout.CountSlotsInColumn(kMax), 1);
  EXPECT_EQ(layout.FindSlotAt(-1, 0), -1);
}

TEST(Layout, SplitsKeepTheGridTiledAndStopAtTheLimit) {
  Layout layout = Made({{0, 0, 3, 1}}, 3, 1);
  // The cut is kept inside the slot so that both parts have at least one cell: of three cells,
  // position 5 leaves 2 and 1, position 0 leaves 1 and 2.
  layout.SplitSlot(0, true, 5);
  EXPECT_THAT(layout.slots(), ElementsAre(SlotRect{0, 0, 2, 1}, SlotRect{2, 0, 1, 1}));
  layout = Made({{0, 0, 3, 1}}, 3, 1);
  layout.SplitSlot(0, true, 0);
  EXPECT_THAT(layout.slots(), ElementsAre(SlotRect{0, 0, 1, 1}, SlotRect{1, 0, 2, 1}));

  // A slot one cell high takes a grid row of its own, which the slots beside it share.
  layout = Made(Uniform(2, 2), 2, 2);
  layout.SplitSlot(3, false, 0);
  EXPECT_THAT(layout.slots(), ElementsAre(SlotRect{0, 0, 1, 1}, SlotRect{1, 0, 1, 1}, SlotRect{0, 1, 1, 2},
                                          SlotRect{1, 1, 1, 1}, SlotRect{1, 2, 1, 1}));
  ExpectTiles(layout);

  // 8 by 6 is 48 slots, the limit, so each of the edits below leaves the layout as it was.
  const Layout full = Grid(8, 6);
  EXPECT_EQ(full.slots(), Uniform(8, 6));
  Layout changed = full;
  changed.SplitSlot(0, true, 0);
  changed.InsertColumn(0, true);
  changed.InsertRow(0, false);
  EXPECT_EQ(changed.slots(), full.slots());
  EXPECT_EQ(changed.columnCount(), 8);

  Layout almost = Made(Uniform(46, 1), 46, 1);
  // Four slots replace one, which adds three. 46 + 3 would exceed 48, so nothing changes, while 45
  // + 3 just fits.
  almost.QuadSplitSlot(0, 0);
  EXPECT_EQ(almost.slots().size(), 46u);
  almost = Made(Uniform(45, 1), 45, 1);
  almost.QuadSplitSlot(0, 0);
  EXPECT_EQ(almost.slots().size(), 48u);
  ExpectTiles(almost);
}

TEST(Layout, MergesAndSplitsOfSeveralNeedAnExactRectangle) {
  const Layout grid = Grid(3, 3);
  // Indices run 0 1 2, 3 4 5, 6 7 8 by row. These four form a 2 by 2 square; without slot 4 the
  // shape has a missing corner, and 0 and 8 are opposite corners.
  const std::array<uint32_t, 4> square{0, 1, 3, 4};
  const std::array<uint32_t, 3> holed{0, 1, 3};
  const std::array<uint32_t, 2> apart{0, 8};
  EXPECT_TRUE(grid.CanMerge(square));
  EXPECT_FALSE(grid.CanMerge(holed));
  EXPECT_FALSE(grid.CanMerge(apart));
  EXPECT_FALSE(grid.CanMerge(std::array<uint32_t, 1>{0}));
  EXPECT_FALSE(grid.CanMerge(std::array<uint32_t, 2>{0, 9}));
  EXPECT_FALSE(grid.CanSplit(std::span<const uint32_t>(), 2));
  EXPECT_TRUE(grid.CanSplit(std::array<uint32_t, 1>{8}, 2));
  EXPECT_FALSE(grid.CanSplit(std::array<uint32_t, 1>{9}, 2));
  EXPECT_FALSE(grid.CanSplit(holed, 2));

  Layout merged = grid;
  merged.MergeSlots(holed);
  EXPECT_EQ(merged.slots(), grid.slots());
  // The merged slot takes the place of the first one, and the rest keep their order.
  merged.MergeSlots(square);
  EXPECT_THAT(merged.slots(), ElementsAre(SlotRect{0, 0, 2, 2}, SlotRect{2, 0, 1, 1}, SlotRect{2, 1, 1, 1},
                                          SlotRect{0, 2, 1, 1}, SlotRect{1, 2, 1, 1}, SlotRect{2, 2, 1, 1}));

  // Two slots side by side, each one cell wide: the first split adds a column, which the second must follow.
  Layout pair = Made(Uniform(2, 1), 2, 1);
  // Splitting slot 0 moves the other slot from index 1 to 2 and from x = 1 to x = 2, so the second
  // split cannot use the index as it was passed.
  pair.SplitSlots(std::array<uint32_t, 2>{0, 1}, true, 0);
  EXPECT_THAT(pair.slots(), ElementsAreArray(Uniform(4, 1)));
  EXPECT_EQ(pair.columnCount(), 4);
}

TEST(Layout, InsertedColumnsAndRowsSplitOffNewSlots) {
  Layout layout = Layout::GetStandardLayout(6, false);
  layout.InsertColumn(0, false);
  EXPECT_THAT(layout.slots(),
              ElementsAre(SlotRect{0, 0, 1, 2}, SlotRect{1, 0, 2, 2}, SlotRect{3, 0, 1, 1}, SlotRect{3, 1, 1, 1},
                          SlotRect{0, 2, 1, 1}, SlotRect{1, 2, 1, 1}, SlotRect{2, 2, 1, 1}, SlotRect{3, 2, 1, 1}));
  ExpectTiles(layout);

  layout = Layout::GetStandardLayout(6, false);
  layout.InsertRow(0, true);
  EXPECT_EQ(layout.rowCount(), 4);
  // The large slot spans the new row; the slot beside it, one cell high, gets the new row as a slot of its own.
  EXPECT_EQ(layout.slots()[0], (SlotRect{0, 0, 2, 3}));
  EXPECT_THAT(std::vector(layout.slots().begin() + 1, layout.slots().begin() + 4),
              ElementsAre(SlotRect{2, 0, 1, 1}, SlotRect{2, 1, 1, 1}, SlotRect{2, 2, 1, 1}));
  ExpectTiles(layout);
  // 5 is a slot index: the layout now has seven slots but four rows. 99 below names no slot, so
  // nothing is inserted.
  layout.InsertRow(5, false);
  EXPECT_EQ(layout.rowCount(), 5);
  ExpectTiles(layout);

  layout.InsertColumn(99, true);
  layout.InsertRow(99, true);
  EXPECT_EQ(layout.rowCount(), 5);
}

}  // namespace
}  // namespace hx::test
