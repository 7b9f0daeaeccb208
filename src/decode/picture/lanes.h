// Eight 16-bit numbers at a time, in the vector registers of whatever processor the compiler targets.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace hx {

using Lanes = int16_t __attribute__((vector_size(16)));
using UnsignedLanes = uint16_t __attribute__((vector_size(16)));

inline constexpr int kLaneCount = 8;

static_assert(std::endian::native == std::endian::little, "a lane's low byte is taken for the earlier sample");

template <typename T>
T LoadAs(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

/// Sixteen neighbouring 8-bit samples, widened for arithmetic.
struct SamplePairs {
  Lanes even;
  Lanes odd;

  static SamplePairs Load(const uint8_t* from) {
    const auto pairs = LoadAs<UnsignedLanes>(from);
    return {std::bit_cast<Lanes>(pairs & 0xFF), std::bit_cast<Lanes>(pairs >> 8)};
  }

  /// Values beyond 0 to 255 are clamped.
  void Store(uint8_t* to) const {
    const UnsignedLanes pairs = Clamp(even) | Clamp(odd) << 8;
    std::memcpy(to, &pairs, sizeof pairs);
  }

 private:
  static UnsignedLanes Clamp(Lanes values) {
    const Lanes lowest{};
    const Lanes highest = lowest + 0xFF;
    values = values < lowest ? lowest : values;
    values = values > highest ? highest : values;
    return std::bit_cast<UnsignedLanes>(values);
  }
};

}  // namespace hx
