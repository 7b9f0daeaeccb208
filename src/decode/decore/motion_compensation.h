#pragma once

#include "decode/decore/motion_vectors.h"
#include "decode/decore/picture.h"

// Half-sample prediction (ISO/IEC 14496-2, 7.6). References have their margins and are not the picture being written.

namespace hx::decore {

/// How predicted samples are rounded and stored.
enum class Blend {
  kRoundUp,
  kRoundDown,  ///< Rounding control 1.
  kAverage,    ///< Rounded up, then averaged with what the destination holds.
};

/// Predicts the area of `width` (8 or 16) by `height` samples at (x, y), from a reference whose margin is at least
/// `width` + 1 samples wide and `height` + 1 lines high. Vectors may lead anywhere outside the reference's plane.
void PredictBlock(const Plane& reference, const Plane& destination, int width, int height, int x, int y,
                  MotionVector vector, Blend blend);

void PredictForward(const Picture& reference, const MacroblockPlace& place, const Motion& motion, bool roundingControl);
/// With `average`, the result is the mean of this prediction and the forward one that is already in place.
void PredictBackward(const Picture& reference, const MacroblockPlace& place, const Motion& motion, bool average);

}  // namespace hx::decore
