#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "decode/decore/block.h"

namespace hx::decore {

/// A view of one component's samples.
struct Plane {
  uint8_t* At(int x, int y) const { return origin + y * pitch + x; }
  /// Every other line.
  Plane Field(bool bottom) const { return {At(0, bottom), 2 * pitch, width, height / 2}; }

  uint8_t* origin = nullptr;
  ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
};

/// Y, Cb and Cr in 4:2:0.
using Picture = std::array<Plane, 3>;

/// How far a reference picture's luma goes on beyond its edges. Chroma goes half as far.
inline constexpr int kMargin = 32;

/// Lays the three planes out one after the other in `buffer`, each inside its margin.
Picture LayOutPicture(uint8_t* buffer, int width, int height, int margin);

/// The top left `width` by `height` luma samples of a picture, and the chroma samples that go with them.
Picture Crop(const Picture& picture, int width, int height);

/// Fills the margin with the nearest samples of the plane.
void ExtendEdges(const Plane& plane, int margin);

/// Stores 64 values, or adds them to the samples that are there, clipping to 0..255.
void PutPixels8x8(const Block& values, uint8_t* destination, ptrdiff_t pitch);
void AddPixels8x8(const Block& values, uint8_t* destination, ptrdiff_t pitch);

/// Where a macroblock's blocks go. With field DCT, blocks 0 and 1 hold its top field and blocks 2 and 3 its bottom
/// field.
struct MacroblockPlace {
  const Picture& picture;
  int column;
  int row;
  bool fieldDct = false;
};

void PutBlock(const Block& values, size_t block, const MacroblockPlace& place);
void AddBlock(const Block& values, size_t block, const MacroblockPlace& place);

}  // namespace hx::decore
