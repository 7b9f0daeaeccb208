/*
 * Turns a decoded picture into the caller's output, by way of the display buffer when filtering is
 * on.
 */
#include "decode/decore/render.h"

namespace hx::decore {
namespace {

// Rounds up: 120 becomes 128, and 128 stays.
int InWholeMacroblocks(int side) { return (side + kMacroblockSide - 1) / kMacroblockSide * kMacroblockSide; }

}  // namespace

void RenderPicture(DecoreState& state, const Picture& picture, const QuantiserMap& quantisers, Size size,
                   const DecoreFrame& frame) {
  state.shownSize = size;
  if (!frame.render) return;
  const bool filtered = state.filterFlags != 0;
  // The filter works on whole blocks, which the buffers have room for.
  const Picture display = Crop(state.display, InWholeMacroblocks(size.width), InWholeMacroblocks(size.height));
  // The result goes to a separate buffer, so `picture` stays unfiltered for VOPs predicted from
  // it.
  if (filtered) Deblock(picture, display, quantisers, state.filterFlags);
  state.output.Convert(filtered ? display : picture, size.width, size.height, frame.destination.data(), frame.stride);
}

}  // namespace hx::decore
