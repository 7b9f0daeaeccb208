// Cursor files of our own making, for the tests of cursors.
#pragma once

#include <array>
#include <vector>

#include "core/bytes.h"

namespace hx::test {

/// A ".cur" file of one cursor of 2 x 2 pixels whose hot spot lies outside, with `bits` per pixel. Rows run from the
/// bottom up; the bottom one is masked.
inline Bytes CursorFile(uint16_t bits, const std::vector<uint32_t>& palette, const std::vector<uint32_t>& rows) {
  Bytes file;
  ByteWriter out(file);
  out.Le(std::array<uint16_t, 7>{0, 2, 1, 0x0202, 0, 1, 9}).Le(0u).Le(22u);
  out.Le(std::array<uint32_t, 10>{40, 2, 4, 1u | bits << 16, 0, 0, 0, 0, uint32_t(palette.size()), 0});
  for (const uint32_t colour : palette) out.Le(colour);
  for (const uint32_t word : rows) out.Le(word);
  out.Le(0xC0u).Le(0u);
  return file;
}

}  // namespace hx::test
