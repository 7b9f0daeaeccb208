/*
 * Maps a decoder buffer to three planes and moves 8x8 blocks into them. LayOutPicture fixes each
 * plane's origin and pitch, Crop narrows the view without copying, and ExtendEdges fills the
 * margin once the samples are in place. PutBlock and AddBlock find their target through BlockArea
 * and leave the clipped writing to the 8x8 functions.
 */
#include "decode/decore/picture.h"

#include <algorithm>

#include "decode/decore/lanes.h"

namespace hx::decore {
namespace {

Plane BlockArea(size_t block, const MacroblockPlace& place) {
  const Plane& plane = place.picture[ComponentOf(block)];
  // Chroma returns before the field handling, so field DCT never changes its line order.
  if (!IsLuma(block)) return {plane.At(place.column * kBlockSide, place.row * kBlockSide), plane.pitch};
  const int x = place.column * kMacroblockSide + static_cast<int>(block % 2) * kBlockSide;
  const int y = place.row * kMacroblockSide + static_cast<int>(block / 2) * (place.fieldDct ? 1 : kBlockSide);
  return {plane.At(x, y), place.fieldDct ? 2 * plane.pitch : plane.pitch};
}

}  // namespace

Picture LayOutPicture(uint8_t* buffer, int width, int height, int margin) {
  Picture picture;
  for (size_t component = 0; component < picture.size(); ++component) {
    const int divisor = component == 0 ? 1 : 2;
    const ptrdiff_t pitch = (width + 2 * margin) / divisor;
    // Steps over the top margin's lines and the left margin at once. For width 64 and margin 32,
    // the luma pitch is 128 and the origin lies 32 * 129 = 4128 bytes in.
    picture[component] = {buffer + margin / divisor * (pitch + 1), pitch, width / divisor, height / divisor};
    buffer += pitch * ((height + 2 * margin) / divisor);
  }
  return picture;
}

Picture Crop(const Picture& picture, int width, int height) {
  Picture cropped = picture;
  for (size_t component = 0; component < cropped.size(); ++component) {
    const int divisor = component == 0 ? 1 : 2;
    // Rounds up, so that an odd last luma column keeps its chroma: width 5 gives 3.
    cropped[component].width = (width + divisor - 1) / divisor;
    cropped[component].height = (height + divisor - 1) / divisor;
  }
  return cropped;
}

void ExtendEdges(const Plane& plane, int margin) {
  for (int y = 0; y < plane.height; ++y) {
    std::fill_n(plane.At(-margin, y), margin, *plane.At(0, y));
    std::fill_n(plane.At(plane.width, y), margin, *plane.At(plane.width - 1, y));
  }
  // Must follow the loop above: whole lines are copied with their side margins, which fills the
  // corners. A line is `pitch` bytes, so the pitch has to be the width plus both margins.
  for (int y = 0; y < margin; ++y) {
    std::copy_n(plane.At(-margin, 0), plane.pitch, plane.At(-margin, -1 - y));
    std::copy_n(plane.At(-margin, plane.height - 1), plane.pitch, plane.At(-margin, plane.height + y));
  }
}

void PutPixels8x8(const Block& values, uint8_t* destination, ptrdiff_t pitch) {
#pragma GCC unroll 8
  for (ptrdiff_t y = 0; y < kBlockSide; ++y) {
    StoreSamples(destination + y * pitch, LoadWords(values.data() + y * kBlockSide));
  }
}

void AddPixels8x8(const Block& values, uint8_t* destination, ptrdiff_t pitch) {
#pragma GCC unroll 8
  for (ptrdiff_t y = 0; y < kBlockSide; ++y) {
    uint8_t* const line = destination + y * pitch;
    // Saturates instead of wrapping: a sample of 200 plus 100 is stored as 255.
    StoreSamples(line, AddSaturated(LoadSamples(line), LoadWords(values.data() + y * kBlockSide)));
  }
}

void PutBlock(const Block& values, size_t block, const MacroblockPlace& place) {
  const Plane area = BlockArea(block, place);
  PutPixels8x8(values, area.origin, area.pitch);
}

void AddBlock(const Block& values, size_t block, const MacroblockPlace& place) {
  const Plane area = BlockArea(block, place);
  AddPixels8x8(values, area.origin, area.pitch);
}

}  // namespace hx::decore
