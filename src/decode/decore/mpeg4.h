#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// Decodes one frame of MPEG-4 part 2 and renders the picture that is due. False when the frame holds no VOP or a
/// header is refused. An error inside the picture only sets the reader's flag.
bool DecodeMpeg4Frame(DecoreState& state, const DecoreFrame& frame);

}  // namespace hx::decore
