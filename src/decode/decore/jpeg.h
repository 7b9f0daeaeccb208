#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// Decodes and renders one baseline JPEG image (ITU-T T.81), bare or in PES packets. Whatever its headers say, it is
/// read as 4:2:0 of the decoder's size with the typical Huffman tables. False when there is no image, or it has a
/// segment that is not understood. An error inside the picture only sets the reader's flag.
bool DecodeJpegFrame(DecoreState& state, const DecoreFrame& frame);

}  // namespace hx::decore
