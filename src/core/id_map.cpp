/*
 * Draws the hash seed once, on first use: eight random bytes or, if none can be had, the clock's
 * milliseconds.
 */
#include "core/id_map.h"

#include <array>

#include "core/bytes.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace hx {

uint64_t IdHashSeed() {
  static const uint64_t seed = [] {
    std::array<uint8_t, sizeof(uint64_t)> bytes{};
    return FillRandom(bytes) ? LoadLe<uint64_t>(bytes.data()) : static_cast<uint64_t>(NowMs());
  }();
  return seed;
}

}  // namespace hx
