#pragma once

#include "decode/decore/state.h"

// From a block's bits to its samples (ISO/IEC 14496-2, 7.4). Both leave their 64 values in the bitstream's block and
// fill the block's part of the capture. Errors travel through the reader's flag.

namespace hx::decore {

/// `coded` is the block's bit of the pattern. Unless `dcHasOwnCode`, the DC difference is the first of the
/// coefficients, so without that bit it is 0 and nothing is read.
void DecodeIntraBlock(DecoreState& state, size_t block, bool coded, bool acPrediction, bool dcHasOwnCode);
void DecodeInterBlock(DecoreState& state, size_t block);

}  // namespace hx::decore
