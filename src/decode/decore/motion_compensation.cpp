/*
 * Builds the predicted samples of a macroblock by copying areas of a reference picture, displaced
 * by vectors in half samples. The kind of motion decides how the macroblock is split: whole, in
 * four luma blocks or in two fields. Every split ends in PredictBlock, which bounds the source
 * position and picks a kernel from a table by width, blend and half-sample phase. For a macroblock
 * predicted both ways, the forward prediction must be written first, because the backward one
 * averages with it in place.
 */
#include "decode/decore/motion_compensation.h"

#include <algorithm>
#include <cstdlib>

namespace hx::decore {
namespace {

// A fixed width and no branches, so that the compiler turns a line into a few vector instructions.
template <int kWidth, Blend kBlend, bool kHalfX, bool kHalfY>
void Interpolate(const uint8_t* __restrict from, uint8_t* __restrict to, ptrdiff_t pitch, int height) {
  // Lowers the rounding term by one: for neighbours 10 and 11 the half sample is (21 + 1) >> 1 =
  // 11 when rounding up, and 21 >> 1 = 10 when rounding down.
  constexpr int kControl = kBlend == Blend::kRoundDown;
  for (; height > 0; --height, from += pitch, to += pitch) {
    for (int x = 0; x < kWidth; ++x) {
      int sample = from[x];
      if constexpr (kHalfX && kHalfY) {
        sample = (sample + from[x + 1] + from[x + pitch] + from[x + pitch + 1] + 2 - kControl) >> 2;
      } else if constexpr (kHalfX || kHalfY) {
        sample = (sample + from[x + (kHalfX ? 1 : pitch)] + 1 - kControl) >> 1;
      }
      // Averaging reads the destination before overwriting it, so running it twice over one area
      // would give a different result.
      to[x] = static_cast<uint8_t>(kBlend == Blend::kAverage ? (sample + to[x] + 1) >> 1 : sample);
    }
  }
}

/// By 2 * (half sample in y) + (half sample in x).
template <int kWidth, Blend kBlend>
constexpr std::array kPhases{&Interpolate<kWidth, kBlend, false, false>, &Interpolate<kWidth, kBlend, true, false>,
                             &Interpolate<kWidth, kBlend, false, true>, &Interpolate<kWidth, kBlend, true, true>};
// Indexed by the value of Blend, so the order here must follow that of its enumerators.
template <int kWidth>
constexpr std::array kKernels{kPhases<kWidth, Blend::kRoundUp>, kPhases<kWidth, Blend::kRoundDown>,
                              kPhases<kWidth, Blend::kAverage>};

/// The chroma component for the sum of four luma components (ISO/IEC 14496-2, 7.6.2).
int ChromaOfFour(int sum) {
  // Four luma vectors in half samples add up to sixteenths of a chroma sample. A sum of 21 is one
  // whole sample, which is 2 half samples, and 5 sixteenths, which the table rounds to 1 more, so
  // the result is 3. Working on the magnitude makes -21 give -3.
  static constexpr int kHalfSamplesOfSixteenths[] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
  const int magnitude = kHalfSamplesOfSixteenths[std::abs(sum) % 16] + 2 * (std::abs(sum) / 16);
  return sum < 0 ? -magnitude : magnitude;
}

MotionVector ChromaOf(MotionVector luma) { return {HalveToHalfSample(luma.x), HalveToHalfSample(luma.y)}; }

void PredictChroma(const Picture& reference, const MacroblockPlace& place, MotionVector vector, Blend blend) {
  // Component 0 is luma. The chroma planes share one vector, already in chroma half samples.
  for (size_t component = 1; component < reference.size(); ++component) {
    PredictBlock(reference[component], place.picture[component], kBlockSide, kBlockSide, place.column * kBlockSide,
                 place.row * kBlockSide, vector, blend);
  }
}

void PredictFrame(const Picture& reference, const MacroblockPlace& place, MotionVector vector, Blend blend) {
  PredictBlock(reference[0], place.picture[0], kMacroblockSide, kMacroblockSide, place.column * kMacroblockSide,
               place.row * kMacroblockSide, vector, blend);
  PredictChroma(reference, place, ChromaOf(vector), blend);
}

void PredictFourBlocks(const Picture& reference, const MacroblockPlace& place, const Motion& motion, Blend blend) {
  MotionVector sum;
  // Blocks run left to right, then down: block 3 of the macroblock at column 5, row 2 starts at x
  // = 88, y = 40.
  for (int block = 0; const MotionVector vector : motion.vectors) {
    PredictBlock(reference[0], place.picture[0], kBlockSide, kBlockSide, (2 * place.column + block % 2) * kBlockSide,
                 (2 * place.row + block / 2) * kBlockSide, vector, blend);
    // The plain sum is kept, so that the chroma vector is rounded just once.
    sum = {sum.x + vector.x, sum.y + vector.y};
    ++block;
  }
  PredictChroma(reference, place, {ChromaOfFour(sum.x), ChromaOfFour(sum.y)}, blend);
}

void PredictFields(const Picture& reference, const MacroblockPlace& place, const Motion& motion, Blend blend) {
  for (size_t field = 0; field < motion.fromBottomField.size(); ++field) {
    // Field vectors are stored in frame lines, while a field has half as many, hence the halving.
    // Chroma is derived from this halved vector.
    const MotionVector luma{motion.vectors[field].x, motion.vectors[field].y / 2};
    for (size_t component = 0; component < reference.size(); ++component) {
      const int side = component == 0 ? kMacroblockSide : kBlockSide;
      // The vector's own flag selects the field to read, but the field written is fixed by the
      // index, so both may draw on the same reference field.
      PredictBlock(reference[component].Field(motion.fromBottomField[field]),
                   place.picture[component].Field(field == 1), side, side / 2, place.column * side,
                   place.row * side / 2, component == 0 ? luma : ChromaOf(luma), blend);
    }
  }
}

void Predict(const Picture& reference, const MacroblockPlace& place, const Motion& motion, Blend blend) {
  switch (motion.kind) {
    case Motion::Kind::kFrame: return PredictFrame(reference, place, motion.vectors[0], blend);
    case Motion::Kind::kFourVectors: return PredictFourBlocks(reference, place, motion, blend);
    case Motion::Kind::kFields: return PredictFields(reference, place, motion, blend);
  }
}

}  // namespace

void PredictBlock(const Plane& reference, const Plane& destination, int width, int height, int x, int y,
                  MotionVector vector, Blend blend) {
  // A sample outside the plane is its nearest edge sample, which is what the margin holds. So an area wholly beside the
  // plane is the same at any distance, and is read where the margin still holds all of it (and the one sample more
  // that a half-sample step reads).
  const int left = std::clamp(x + (vector.x >> 1), -width - 1, reference.width);
  const int top = std::clamp(y + (vector.y >> 1), -height - 1, reference.height);
  const uint8_t* const from = reference.At(left, top);
  const auto& kernels = width == kMacroblockSide ? kKernels<kMacroblockSide> : kKernels<kBlockSide>;
  const size_t phase = 2 * static_cast<size_t>(vector.y & 1) + static_cast<size_t>(vector.x & 1);
  // The kernel steps through both planes with this one pitch, so the reference must have the same.
  kernels[static_cast<size_t>(blend)][phase](from, destination.At(x, y), destination.pitch, height);
}

void PredictForward(const Picture& reference, const MacroblockPlace& place, const Motion& motion,
                    bool roundingControl) {
  Predict(reference, place, motion, roundingControl ? Blend::kRoundDown : Blend::kRoundUp);
}

void PredictBackward(const Picture& reference, const MacroblockPlace& place, const Motion& motion, bool average) {
  Predict(reference, place, motion, average ? Blend::kAverage : Blend::kRoundUp);
}

}  // namespace hx::decore
