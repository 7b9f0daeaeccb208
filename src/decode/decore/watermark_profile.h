#pragma once

#include <array>
#include <numeric>
#include <span>

#include "decode/decore/block.h"

// What the verifier must have in common with the embedder. Streams that were marked with other values do not verify.

namespace hx::decore::profile {

/// How many candidates of a block are examined.
struct CandidateCounts {
  size_t luma;
  size_t chroma;
};
/// By mode. The last two carry no bits.
inline constexpr std::array<CandidateCounts, 7> kCandidateCounts{
    {{5, 3}, {9, 5}, {14, 9}, {20, 14}, {27, 20}, {0, 0}, {0, 0}}};

/// The positions that may carry a bit, best first: the AC levels in zigzag order.
inline constexpr std::span<const uint8_t> kLumaCandidates = std::span(kZigzagScan).subspan(1);
inline constexpr std::span<const uint8_t> kChromaCandidates = kLumaCandidates;

/// The order in which a block's carriers are read: raster order.
inline constexpr Scan kReadOrder = [] {
  Scan order{};
  std::iota(order.begin(), order.end(), uint8_t{0});
  return order;
}();

/// Which key byte stands at each of the last 16 places of the HMAC key block.
inline constexpr std::array<uint8_t, 16> kKeyOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace hx::decore::profile
