#pragma once

#include <cstdint>

#include "core/bytes.h"

namespace hx {

/// The size of the code words in a buffer of G.726.
enum class G726Packing { kFourBits = 1, kTwoBits = 2, kThreeBits = 3, kFiveBits = 4 };

/// Four bits for all but the exact rates of the other three sizes.
G726Packing G726PackingFromBitRate(uint32_t bitRate);

/// Repacks code words that stand from the most significant bit down so that they stand from the least significant bit
/// up. For two and four bits that is its own inverse. Data that does not end with a whole code word is left alone.
void G726ReorderCodeWords(ByteSpan data, G726Packing packing);

}  // namespace hx
