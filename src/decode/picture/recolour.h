// Changes of range and matrix between kinds of YUV, which libyuv lacks. They work in place.
#pragma once

#include <array>

#include "decode/picture/plane_scaler.h"

namespace hx {

/// Rows of Y, Cb and Cr that belong together.
using YuvStrips = std::array<PlaneScaler::Strip, 3>;

/// From video range to full range, or back.
void ChangeRange(const YuvStrips& strips, bool toFullRange);

/// The strips are 4:2:0, and keep their range.
void ChangeBt709ToBt601(const YuvStrips& strips, bool fullRange);

}  // namespace hx
