#pragma once

#include <array>
#include <cstdint>

#include "decode/picture/plane_scaler.h"

namespace hx {

/// The order of the colours in a 24-bit pixel.
enum class Rgb24Order { kBgr, kRgb };

/// Packs planar 4:2:0 Y, Cb and Cr into 24-bit pixels: `pitch` bytes a row from `target`. The luma plane gives the
/// size; each chroma sample serves two columns and two rows. `bt709` and `fullRange` say what the samples mean. Nothing
/// beyond a plane's size is read, nor beyond the pixels of a row written.
///
/// Returns false, having written nothing, on a processor for which this has no code.
bool PackI420ToRgb24(const std::array<Plane, 3>& yuv, bool bt709, bool fullRange, Rgb24Order order, uint8_t* target,
                     int32_t pitch);

}  // namespace hx
