#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace hx::decore {

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;
inline constexpr int kMacroblockSide = 16;
/// A macroblock has four luma blocks in raster order, then Cb and Cr.
inline constexpr size_t kLumaBlocks = 4;
inline constexpr size_t kBlocks = 6;

inline constexpr int kMaxColumns = 45;
inline constexpr int kMaxRows = 36;

/// Levels, coefficients or samples in raster order.
using Block = std::array<int16_t, kBlockSize>;
/// Quantiser weights in raster order.
using Matrix = std::array<uint8_t, kBlockSize>;
/// The raster position of each index of a scan.
using Scan = std::array<uint8_t, kBlockSize>;

constexpr bool IsLuma(size_t block) { return block < kLumaBlocks; }
/// 0 for Y, 1 for Cb, 2 for Cr.
constexpr size_t ComponentOf(size_t block) { return IsLuma(block) ? 0 : block - kLumaBlocks + 1; }

/// A coded block pattern has a bit for each block, the highest for block 0.
inline constexpr int kAllBlocks = 63;
constexpr bool IsCoded(int pattern, size_t block) { return (pattern >> (kBlocks - 1 - block) & 1) != 0; }

constexpr int16_t SaturateCoefficient(int value) { return static_cast<int16_t>(std::clamp(value, -2048, 2047)); }

inline constexpr Scan kZigzagScan{0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline constexpr Scan kAlternateHorizontalScan{0,  1,  2,  3,  8,  9,  16, 17, 10, 11, 4,  5,  6,  7,  15, 14,
                                               13, 12, 19, 18, 24, 25, 32, 33, 26, 27, 20, 21, 22, 23, 28, 29,
                                               30, 31, 34, 35, 40, 41, 48, 49, 42, 43, 36, 37, 38, 39, 44, 45,
                                               46, 47, 50, 51, 56, 57, 58, 59, 52, 53, 54, 55, 60, 61, 62, 63};

/// The transpose of the horizontal scan. MPEG-2 calls it the alternate scan.
inline constexpr Scan kAlternateVerticalScan = [] {
  Scan scan = kAlternateHorizontalScan;
  for (uint8_t& position : scan)
    position = static_cast<uint8_t>(position % kBlockSide * kBlockSide + position / kBlockSide);
  return scan;
}();

/// What the watermark check needs to know of a macroblock.
struct MacroblockCapture {
  std::array<Block, kBlocks> levels;
  std::array<uint16_t, kBlocks> byteCounts;  ///< By how many bytes each block advanced the reader.
};

}  // namespace hx::decore
