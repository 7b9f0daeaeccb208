#pragma once

#include <array>

#include "decode/decore/bitstream.h"
#include "decode/decore/block.h"

namespace hx::decore {

/// A displacement in half samples. The vector of a field counts lines of the frame too.
struct MotionVector {
  bool operator==(const MotionVector&) const = default;

  int x = 0;
  int y = 0;
};

/// Halves a count of half samples. What falls between two steps goes to the half-sample one.
constexpr int HalveToHalfSample(int value) { return value >> 1 | (value & 1); }

/// How one macroblock is predicted from one reference picture.
struct Motion {
  enum class Kind { kFrame, kFourVectors, kFields };

  Kind kind = Kind::kFrame;
  /// The frame's vector; one for each luma block; or the top field's and the bottom field's.
  std::array<MotionVector, kLumaBlocks> vectors{};
  /// For each field, whether it is predicted from the reference's bottom field.
  std::array<bool, 2> fromBottomField{};
};

/// Which neighbours of a macroblock may lend it their vectors: those in the picture and in its video packet.
struct Neighbours {
  bool left = false;
  bool above = false;
  bool aboveRight = false;
};

/// The vectors of a P-VOP so far, from which the next are predicted.
class MotionVectorStore {
 public:
  /// Makes the macroblock a candidate for its neighbours. Two field vectors count as their mean.
  void Record(int column, int row, const Motion& motion);

  /// The predictor for a luma block of the macroblock at `column` and `row`, whose earlier blocks are in `current`.
  MotionVector PredictMotionVector(size_t block, int column, int row, const Motion& current,
                                   Neighbours neighbours) const;

 private:
  // With a column on either side, so that a neighbour's place is never outside the array.
  std::array<MotionVector, kLumaBlocks> vectors_[kMaxRows][kMaxColumns + 2]{};
};

/// A signed motion code. An invalid one sets the error flag and gives 0.
int ReadMotionCode(BitReader& bits);

/// Reads a difference and adds it to `predictor`, wrapping into the range of `fcode` (1 to 7).
MotionVector DecodeMotionVector(BitReader& bits, int fcode, MotionVector predictor, bool ofField);

}  // namespace hx::decore
