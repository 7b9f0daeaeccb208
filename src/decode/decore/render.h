#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// If the frame asks for it, converts `picture` into its destination, through the post-filter when that is on.
void RenderPicture(const DecoreState& state, const Picture& picture, const DecoreFrame& frame);

}  // namespace hx::decore
