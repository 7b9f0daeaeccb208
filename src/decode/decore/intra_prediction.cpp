/*
 * Predicts the first coefficients of an intra block from its neighbours. `Predict` gathers the
 * left, upper left and upper entries with the block's own, and the constructor picks the source;
 * `DcLevel` and `AddAc` then read it, and `Store` records the block for those that follow.
 */
#include "decode/decore/intra_prediction.h"

#include <algorithm>
#include <cstdlib>

namespace hx::decore {
namespace {

/// Rounds halves away from zero.
int DivideRounded(int value, int divisor) { return (value + (value < 0 ? -divisor : divisor) / 2) / divisor; }

}  // namespace

IntraPrediction::IntraPrediction(const BlockPredictor& left, const BlockPredictor& aboveLeft,
                                 const BlockPredictor& above, BlockPredictor& own)
    : fromAbove_(std::abs(left.dc - aboveLeft.dc) < std::abs(aboveLeft.dc - above.dc)),
      source_(fromAbove_ ? above : left),
      own_(own) {}

int IntraPrediction::DcLevel(int scaler) const { return DivideRounded(source_.dc, scaler); }

void IntraPrediction::AddAc(Block& levels, int quantiser) const {
  const size_t step = fromAbove_ ? 1 : kBlockSide;
  size_t position = 0;
  for (int level : fromAbove_ ? source_.firstRow : source_.firstColumn) {
    // Rescales to this block's quantiser: level 3 at 8 becomes 24 / 5, rounded to 5.
    if (level != 0 && source_.quantiser != quantiser) level = DivideRounded(level * source_.quantiser, quantiser);
    // Stepping before the write skips the DC at position 0.
    position += step;
    levels[position] = static_cast<int16_t>(levels[position] + level);
  }
}

void IntraPrediction::Store(const Block& levels, int16_t dc, int quantiser) {
  own_.dc = dc;
  own_.quantiser = static_cast<int16_t>(quantiser);
  for (size_t i = 1; i < kBlockSide; ++i) {
    own_.firstRow[i - 1] = levels[i];
    own_.firstColumn[i - 1] = levels[i * kBlockSide];
  }
}

void IntraPredictors::Reset() {
  // Only the row above the picture is read before it is written.
  for (auto& component : blocks_) std::fill(std::begin(component[0]), std::end(component[0]), BlockPredictor{});
}

void IntraPredictors::Forget(int column, int row) {
  // No neighbour predicts from block 0.
  At(0, 2 * column + 1, 2 * row) = {};
  At(0, 2 * column, 2 * row + 1) = {};
  // Block 3 serves the macroblocks to the right, below and diagonally below.
  At(0, 2 * column + 1, 2 * row + 1) = {};
  At(1, column, row) = {};
  At(2, column, row) = {};
}

IntraPrediction IntraPredictors::Predict(size_t block, int column, int row) {
  const size_t component = ComponentOf(block);
  // Luma block 3 of column 2, row 1 lies at x = 5, y = 3.
  const int x = IsLuma(block) ? 2 * column + static_cast<int>(block % 2) : column;
  const int y = IsLuma(block) ? 2 * row + static_cast<int>(block / 2) : row;
  return {At(component, x - 1, y), At(component, x - 1, y - 1), At(component, x, y - 1), At(component, x, y)};
}

}  // namespace hx::decore
