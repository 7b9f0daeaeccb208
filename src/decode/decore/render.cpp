#include "decode/decore/render.h"

namespace hx::decore {

void RenderPicture(const DecoreState& state, const Picture& picture, const DecoreFrame& frame) {
  if (!frame.render) return;
  const bool filtered = state.filterFlags != 0;
  if (filtered) Deblock(picture, state.display, state.quantisers, state.filterFlags);
  state.output.Convert(filtered ? state.display : picture, state.vol.size.width, state.vol.size.height,
                       frame.destination.data(), frame.stride);
}

}  // namespace hx::decore
