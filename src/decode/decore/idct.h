#pragma once

#include "decode/decore/block.h"

namespace hx::decore {

/// The 8x8 inverse DCT in place, as accurate as IEEE 1180 demands. All coefficients but the first must lie in
/// -2048..2047.
void InverseDct(Block& block);

}  // namespace hx::decore
