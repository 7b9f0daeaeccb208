#pragma once

#include <cstdint>

#include "decode/decore/picture.h"

namespace hx::decore {

/// The quantiser of each macroblock, by row and column.
using QuantiserMap = uint8_t[kMaxRows][kMaxColumns];

// The flags of `Deblock`. Others have no effect.
inline constexpr uint32_t kFilterLumaVerticalEdges = 1;
inline constexpr uint32_t kFilterLumaHorizontalEdges = 2;
inline constexpr uint32_t kFilterChromaVerticalEdges = 4;
inline constexpr uint32_t kFilterChromaHorizontalEdges = 8;
/// Filters what the destination already holds.
inline constexpr uint32_t kFilterInPlace = 1 << 28;

/// Copies a picture and smooths the edges between its blocks, after ISO/IEC 14496-2, Annex F. The sides of the
/// destination's planes are multiples of 8.
void Deblock(const Picture& source, const Picture& destination, const QuantiserMap& quantisers, uint32_t flags);

}  // namespace hx::decore
