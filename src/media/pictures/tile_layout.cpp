/*
 * Places a tile by rounding the wanted count up to a predefined grid, then scaling the tile's
 * cells to the target. Grids with merged cells list their tiles, while in the others the tile
 * index is itself the cell number.
 */
#include "media/pictures/tile_layout.h"

#include <hxapi/pictures.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace hx {
namespace {

/// A tile of a grid: the cell of its top left corner, counted row by row, and the cells that it spans.
struct Tile {
  int32_t cell;
  int32_t columns = 1;
  int32_t rows = 1;
};

struct TileLayout {
  size_t count;
  int32_t columns;
  int32_t rows;
  std::span<const Tile> tiles = {};  ///< Empty where each cell is a tile.
};

constexpr Tile kTwo[] = {{0, 2, 1}, {2, 2, 1}};
constexpr Tile kThree[] = {{0, 2, 1}, {2}, {3}};
// The first tile covers cells 0, 1, 3 and 4 of the 3 by 3 grid, which leaves these five single
// cells.
constexpr Tile kSix[] = {{0, 2, 2}, {2}, {5}, {6}, {7}, {8}};
constexpr Tile kSeven[] = {{0, 2, 2}, {2, 2, 2}, {8, 2, 2}, {10}, {11}, {14}, {15}};
constexpr Tile kEight[] = {{0, 3, 3}, {3}, {7}, {11}, {12}, {13}, {14}, {15}};
constexpr Tile kTen[] = {{0, 2, 2}, {2}, {3}, {6}, {7}, {8, 2, 2}, {10}, {11}, {14}, {15}};
constexpr Tile kThirteen[] = {{0, 2, 2}, {2}, {3}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}};

// Must stay in ascending order of count, because the search takes the first entry that is large
// enough. A tile list needs as many entries as its count.
constexpr std::array<TileLayout, 15> kLayouts{{
    {1, 1, 1},
    {2, 2, 2, kTwo},
    {3, 2, 2, kThree},
    {4, 2, 2},
    {6, 3, 3, kSix},
    {7, 4, 4, kSeven},
    {8, 4, 4, kEight},
    {9, 3, 3},
    {10, 4, 4, kTen},
    {12, 4, 3},
    {13, 4, 4, kThirteen},
    {16, 4, 4},
    {20, 5, 4},
    {30, 6, 5},
    {HXAPI_MAX_TILES, 8, 6},
}};

}  // namespace

std::optional<Rect> ComputeTileRect(size_t count, size_t index, Size target) {
  const auto* layout =
      std::find_if(kLayouts.begin(), kLayouts.end(), [&](const TileLayout& each) { return each.count >= count; });
  // The index is held against the layout's count: a count of 5 selects the layout of 6, where
  // index 5 is valid.
  if (layout == kLayouts.end() || index >= layout->count) return std::nullopt;
  const Tile tile = layout->tiles.empty() ? Tile{static_cast<int32_t>(index)} : layout->tiles[index];
  // In a 100 by 100 target with 3 columns and 3 rows, cell 5 starts at x 66 and y 33.
  return Rect{target.width / layout->columns * (tile.cell % layout->columns),
              target.height / layout->rows * (tile.cell / layout->columns),
              static_cast<int32_t>(int64_t{target.width} * tile.columns / layout->columns),
              static_cast<int32_t>(int64_t{target.height} * tile.rows / layout->rows)};
}

}  // namespace hx
