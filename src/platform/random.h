#pragma once

#include <cstdint>
#include <span>

namespace hx {

/// Fills `out` from the operating system's random source. After a failure `out` must not be used.
[[nodiscard]] bool FillRandom(std::span<uint8_t> out);

}  // namespace hx
