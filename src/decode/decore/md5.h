#pragma once

#include <array>
#include <cstdint>

#include "core/bytes.h"

// MD5 (RFC 1321). The watermark's format fixes this hash; nothing else should use it.

namespace hx::decore {

inline constexpr size_t kMd5BlockSize = 64;
using Md5Digest = std::array<uint8_t, 16>;

struct Md5Context {
  uint64_t bitCount;
  std::array<uint32_t, 4> chain;
  std::array<uint8_t, kMd5BlockSize> buffer;
};

Md5Context Md5Init();
void Md5Update(Md5Context& context, ByteView data);
/// Ends the message and wipes the context.
Md5Digest Md5Final(Md5Context& context);

}  // namespace hx::decore
