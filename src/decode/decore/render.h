#pragma once

#include "decode/decore/decore.h"
#include "decode/decore/state.h"

namespace hx::decore {

/// If the frame asks for it, converts the layer's part of `picture` into its destination, through the post-filter when
/// that is on. The filter takes the quantisers that `picture` was decoded with.
void RenderPicture(const DecoreState& state, const Picture& picture, const QuantiserMap& quantisers,
                   const DecoreFrame& frame);
/// For the picture in the work buffer.
inline void RenderPicture(const DecoreState& state, const Picture& picture, const DecoreFrame& frame) {
  RenderPicture(state, picture, state.workQuantisers, frame);
}

}  // namespace hx::decore
