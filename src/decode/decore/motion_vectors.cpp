/*
 * Decodes motion vectors as differences from a predictor, and keeps those of earlier macroblocks
 * to predict from. The store holds four vectors for each macroblock, one per luma block, whatever
 * its kind of motion, so prediction need not know how a neighbour was coded. A macroblock must be
 * recorded before a later one uses it as a neighbour.
 */
#include "decode/decore/motion_vectors.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "decode/decore/mpeg4_codes.h"

namespace hx::decore {
namespace {

int Median(int a, int b, int c) { return std::clamp(c, std::min(a, b), std::max(a, b)); }

MotionVector Median(MotionVector a, MotionVector b, MotionVector c) {
  return {Median(a.x, b.x, c.x), Median(a.y, b.y, c.y)};
}

/// A neighbour's vector, if it may lend it.
using Candidate = std::optional<MotionVector>;

/// One missing candidate counts as zero; where only one is there, it is the predictor (ISO/IEC 14496-2, 7.6.5).
MotionVector Predictor(Candidate a, Candidate b, Candidate c) {
  const int present = a.has_value() + b.has_value() + c.has_value();
  if (present == 1) return a.value_or(b.value_or(c.value_or(MotionVector{})));
  if (present == 0) return {};
  return Median(a.value_or(MotionVector{}), b.value_or(MotionVector{}), c.value_or(MotionVector{}));
}

// `fcode` must be at least 1, as the shifts below depend on it. With 2, a code of 3 and a residual
// bit of 1 give (2 << 1) + 1 + 1 = 6.
int DecodeComponent(BitReader& bits, int fcode, int predictor) {
  const int residualBits = fcode - 1;
  int difference = ReadMotionCode(bits);
  if (difference != 0 && residualBits > 0) {
    const int magnitude = ((std::abs(difference) - 1) << residualBits) + bits.GetBits(residualBits) + 1;
    difference = difference < 0 ? -magnitude : magnitude;
  }
  const int limit = 32 << residualBits;
  const int value = predictor + difference;
  // Wraps the sum into [-limit, limit): with a limit of 64, 60 + 6 becomes -62. One turn is enough
  // while neither predictor nor difference exceeds the limit.
  if (value < -limit) return value + 2 * limit;
  return value >= limit ? value - 2 * limit : value;
}

}  // namespace

void MotionVectorStore::Record(int column, int row, const Motion& motion) {
  // Columns are stored one place to the right.
  auto& stored = vectors_[row][column + 1];
  const auto& vectors = motion.vectors;
  switch (motion.kind) {
    case Motion::Kind::kFrame: stored.fill(vectors[0]); break;
    case Motion::Kind::kFourVectors: stored = vectors; break;
    case Motion::Kind::kFields:
      stored.fill({HalveToHalfSample(vectors[0].x + vectors[1].x), HalveToHalfSample(vectors[0].y + vectors[1].y)});
      break;
  }
}

MotionVector MotionVectorStore::PredictMotionVector(size_t block, int column, int row, const Motion& current,
                                                    Neighbours neighbours) const {
  const auto& own = current.vectors;
  // An absent neighbour is not looked up, so its indices may lie outside the picture.
  const auto at = [&](bool present, int up, int across, size_t slot) {
    return present ? Candidate(vectors_[row - up][column + 1 + across][slot]) : std::nullopt;
  };
  // Even blocks look to the right-hand blocks of the macroblock on the left, odd ones to the block
  // just decoded. The current vectors must therefore be filled in rising order.
  const Candidate left = block % 2 == 0 ? at(neighbours.left, 0, -1, block + 1) : own[block - 1];
  if (block >= 2) return Predictor(left, own[0], own[1]);
  return Predictor(left, at(neighbours.above, 1, 0, block + 2), at(neighbours.aboveRight, 1, 1, 2));
}

int ReadMotionCode(BitReader& bits) {
  const int magnitude = ReadCode<kMotionCodes>(bits, 0);
  // A zero has no sign bit to read.
  return magnitude == 0 ? 0 : bits.GetSigned(magnitude);
}

MotionVector DecodeMotionVector(BitReader& bits, int fcode, MotionVector predictor, bool ofField) {
  const int x = DecodeComponent(bits, fcode, predictor.x);
  // Predicted in field lines and returned in frame lines: a predictor of 10 and a difference of 3
  // give 2 * (5 + 3) = 16.
  const int y = DecodeComponent(bits, fcode, ofField ? predictor.y / 2 : predictor.y);
  return {x, ofField ? 2 * y : y};
}

}  // namespace hx::decore
