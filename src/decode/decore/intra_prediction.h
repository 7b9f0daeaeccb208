#pragma once

#include <array>
#include <cstdint>

#include "decode/decore/block.h"

// DC and AC prediction of intra blocks (ISO/IEC 14496-2, 7.4.3).

namespace hx::decore {

/// What a block offers its neighbours. The defaults stand for a block that is not intra or lies outside the picture.
struct BlockPredictor {
  int16_t dc = 1024;      ///< Dequantised.
  int16_t quantiser = 0;  ///< That of the levels below.
  std::array<int16_t, kBlockSide - 1> firstRow{};
  std::array<int16_t, kBlockSide - 1> firstColumn{};
};

/// The prediction of one block, from the neighbour that the DC gradients choose.
class IntraPrediction {
 public:
  IntraPrediction(const BlockPredictor& left, const BlockPredictor& aboveLeft, const BlockPredictor& above,
                  BlockPredictor& own);

  bool fromAbove() const { return fromAbove_; }
  int DcLevel(int scaler) const;
  /// Adds the neighbour's first row or column, rescaled to `quantiser`.
  void AddAc(Block& levels, int quantiser) const;
  /// Keeps the finished block for its own neighbours.
  void Store(const Block& levels, int16_t dc, int quantiser);

 private:
  bool fromAbove_;
  const BlockPredictor& source_;
  BlockPredictor& own_;
};

/// The predictors of the current row of macroblocks and of the one above it.
class IntraPredictors {
 public:
  /// Before the first macroblock of a picture.
  void Reset();
  /// For a macroblock that is not intra.
  void Forget(int column, int row);
  IntraPrediction Predict(size_t block, int column, int row);

 private:
  static constexpr int kRingRows = 4;

  /// The block at (x, y) of a component, where -1 is the border.
  BlockPredictor& At(size_t component, int x, int y) { return blocks_[component][(y + 1) % kRingRows][x + 1]; }

  BlockPredictor blocks_[3][kRingRows][2 * kMaxColumns + 1];
};

}  // namespace hx::decore
