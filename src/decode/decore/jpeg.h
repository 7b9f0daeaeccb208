#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// Decodes and renders one baseline JPEG image (ITU-T T.81), bare or in PES packets, of YCbCr in 4:2:0, 4:2:2 or 4:4:4,
/// whose chroma is averaged down to 4:2:0, in colours of the full range unless a comment names the studio range of
/// ITU-R BT.601. Huffman and quantisation tables stay from image to image; until an image brings Huffman tables the
/// typical ones hold. False, with nothing shown, when there is no image, or one that does not fit the decoder's size or
/// that it cannot decode as meant; while the watermark is checked, also for chroma other than 4:2:0. An error inside
/// the picture only sets the reader's flag.
bool DecodeJpegFrame(DecoreState& state, const DecoreFrame& frame);

}  // namespace hx::decore
