/*
 * Resolves codes that the 9-bit lookup misses by comparing ever longer prefixes with the last code
 * of each length.
 */
#include "decode/decore/jpeg_huffman.h"

namespace hx::decore {

int HuffmanTable::ReadLong(BitReader& bits) const {
  const uint32_t ahead = bits.ShowBits(kLongest);
  for (int length = 1; length <= kLongest; ++length) {
    const auto code = static_cast<int32_t>(ahead >> (kLongest - length));
    // A length without codes holds -1, which every prefix exceeds.
    if (code > lastCodes_[static_cast<size_t>(length)]) continue;
    const int32_t index = code + offsets_[static_cast<size_t>(length)];
    const int symbol = symbols_[static_cast<size_t>(index)];
    if (symbol != kInvalidCode) bits.FlushBits(length);
    return symbol;
  }
  return kInvalidCode;
}

}  // namespace hx::decore
