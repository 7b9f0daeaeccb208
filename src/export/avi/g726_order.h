#pragma once

#include "core/bytes.h"

namespace hx {

/// Repacks G.726 code words of `codeSize` bits from the least significant bit of each byte up, as audio inputs send
/// them, to the most significant bit down, as AVI files hold them. Bits after the last whole code word become 0.
void G726ToAviOrder(ByteSpan data, unsigned codeSize);

}  // namespace hx
