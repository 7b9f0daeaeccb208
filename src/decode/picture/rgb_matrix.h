#pragma once

#include "decode/picture/picture.h"

namespace libyuv {
struct YuvConstants;
}

namespace hx {

/// What libyuv needs to turn the YUV of `picture` into B, G, R. With `swapped`, into R, G, B when it is given Cb and Cr
/// in each other's place.
const libyuv::YuvConstants* RgbMatrixFor(const Picture& picture, bool swapped);

}  // namespace hx
