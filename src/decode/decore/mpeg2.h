#pragma once

#include "core/bytes.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// Parses one frame picture of MPEG-2 video (ISO/IEC 13818-2) down to its levels and checks their watermark, in the
/// macroblocks of the last sequence header, or of the buffers before one comes. Nothing is reconstructed. False when
/// the data leads to no picture header, or to one without a picture coding extension; also, with the flag clear, for
/// MPEG-1, a field picture, chroma other than 4:2:0, a scalable layer or frames larger than the buffers. An error after
/// it only sets the reader's flag.
bool VerifyMpeg2Picture(DecoreState& state, ByteView data);

}  // namespace hx::decore
