#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hx {

/// A number modulo p = 2^224 - 2^96 + 1; zero by default. No operation's time or memory accesses depend on a value.
class P224Element {
 public:
  static constexpr size_t kSize = 28;

  P224Element() = default;
  static P224Element One();
  /// Reads a big-endian number, which need not be below p.
  static P224Element FromBytes(std::span<const uint8_t, kSize> bytes);
  /// Writes the number below p, big-endian.
  void ToBytes(std::span<uint8_t, kSize> bytes) const;

  P224Element operator+(const P224Element& other) const;
  P224Element operator-(const P224Element& other) const;
  P224Element operator*(const P224Element& other) const;
  /// The inverse of zero is zero.
  P224Element Inverse() const;

  bool IsZero() const;
  /// Becomes `other` when `bit` is 1 and stays when it is 0.
  void CopyIf(uint64_t bit, const P224Element& other);

 private:
  using Limbs = std::array<uint64_t, 4>;
  explicit P224Element(const Limbs& limbs) : limbs_(limbs) {}

  Limbs limbs_{};  // Montgomery form: the number times 2^256, reduced below p, lowest limb first.
};

}  // namespace hx
