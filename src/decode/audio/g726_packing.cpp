/*
 * Finds the code word size that belongs to a bit rate, and reverses the order in which code words
 * fill a buffer's bytes. Both functions search one table. The reordering works in place, on the
 * smallest runs of bytes that hold whole code words.
 */
#include "decode/audio/g726_packing.h"

#include <algorithm>
#include <numeric>

namespace hx {
namespace {

struct Rate {
  G726Packing packing;
  uint32_t bitRate;
  unsigned codeSize;
};

constexpr Rate kRates[] = {{G726Packing::kTwoBits, 16000, 2},
                           {G726Packing::kThreeBits, 24000, 3},
                           {G726Packing::kFourBits, 32000, 4},
                           {G726Packing::kFiveBits, 40000, 5}};

/// `group` begins and ends with a whole code word.
void ReorderGroup(ByteSpan group, unsigned codeSize) {
  uint64_t from = 0;
  for (const uint8_t byte : group) from = from << 8 | byte;
  uint64_t to = 0;
  // The last code word is taken first, so the first one ends up lowest: with four bits, 0xAB
  // becomes 0xBA.
  for (size_t done = 0; done < 8 * group.size(); done += codeSize, from >>= codeSize) {
    to = to << codeSize | (from & ((1u << codeSize) - 1));
  }
  for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<uint8_t>(to >> 8 * i);
}

}  // namespace

G726Packing G726PackingFromBitRate(uint32_t bitRate) {
  const Rate* rate = std::ranges::find(kRates, bitRate, &Rate::bitRate);
  return rate == std::end(kRates) ? G726Packing::kFourBits : rate->packing;
}

void G726ReorderCodeWords(ByteSpan data, G726Packing packing) {
  const Rate* rate = std::ranges::find(kRates, packing, &Rate::packing);
  if (rate == std::end(kRates)) return;
  // One byte for two or four bits, three for three, five for five, so a group fits ReorderGroup's
  // 64-bit integers.
  const size_t groupSize = std::lcm(rate->codeSize, 8u) / 8;
  if (data.size() % groupSize != 0) return;
  for (size_t at = 0; at < data.size(); at += groupSize) ReorderGroup(data.subspan(at, groupSize), rate->codeSize);
}

}  // namespace hx
