#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// Notes `size` as what the frame shows and, if the frame asks for it, converts that part of `picture` into its
/// destination, through the post-filter when that is on. The filter takes the quantisers that `picture` was decoded
/// with.
void RenderPicture(DecoreState& state, const Picture& picture, const QuantiserMap& quantisers, Size size,
                   const DecoreFrame& frame);
/// For the picture in the work buffer, of the current layer's size.
inline void RenderPicture(DecoreState& state, const Picture& picture, const DecoreFrame& frame) {
  RenderPicture(state, picture, state.workQuantisers, state.vol.size, frame);
}

}  // namespace hx::decore
