#include "connection/security/p224_field.h"

namespace hx {
namespace {

__extension__ using Wide = unsigned __int128;
constexpr size_t kLimbs = 4;
using Number = std::array<uint64_t, kLimbs>;

constexpr Number kPrime = {0x0000000000000001, 0xffffffff00000000, 0xffffffffffffffff, 0x00000000ffffffff};
// 2^256 and 2^512 modulo p.
constexpr Number kRadix = {0xffffffff00000000, 0xffffffffffffffff, 0x0000000000000000, 0x0000000000000000};
constexpr Number kRadixSquared = {0xffffffff00000001, 0xffffffff00000000, 0xfffffffe00000000, 0x00000000ffffffff};

/// `bit ? a : b` without a branch.
inline Number Select(uint64_t bit, const Number& a, const Number& b) {
  uint64_t mask = 0 - bit;
  __asm__("" : "+r"(mask));  // Hides that the mask has only two values, or the compiler may branch after all.
  Number result;
#pragma GCC unroll 4
  for (size_t i = 0; i < kLimbs; ++i) result[i] = (a[i] & mask) | (b[i] & ~mask);
  return result;
}

/// a + b modulo 2^256.
inline Number Add(const Number& a, const Number& b) {
  Number result;
  Wide sum = 0;
#pragma GCC unroll 4
  for (size_t i = 0; i < kLimbs; ++i) {
    sum = (sum >> 64) + a[i] + b[i];
    result[i] = static_cast<uint64_t>(sum);
  }
  return result;
}

/// a - b, plus p when that is negative. Subtracting p this way reduces any number below 2p.
inline Number Subtract(const Number& a, const Number& b) {
  Number result;
  uint64_t borrow = 0;
#pragma GCC unroll 4
  for (size_t i = 0; i < kLimbs; ++i) {
    const Wide difference = Wide{a[i]} - b[i] - borrow;
    result[i] = static_cast<uint64_t>(difference);
    borrow = static_cast<uint64_t>(difference >> 127);
  }
  return Add(result, Select(borrow, kPrime, {}));
}

/// a * b / 2^256 modulo p, for factors below 2^224.
Number Multiply(const Number& a, const Number& b) {
  Number result{};
#pragma GCC unroll 4
  for (const uint64_t limb : b) {
    // Add a * limb and the multiple of p that clears the lowest limb (p is 1 modulo 2^64), then drop that limb.
    const uint64_t multiple = 0 - (result[0] + a[0] * limb);
    Wide product = 0;
    Wide reduced = 0;
#pragma GCC unroll 4
    for (size_t i = 0; i < kLimbs; ++i) {
      product = (product >> 64) + Wide{a[i]} * limb + result[i];
      reduced = (reduced >> 64) + Wide{kPrime[i]} * multiple + static_cast<uint64_t>(product);
      if (i > 0) result[i - 1] = static_cast<uint64_t>(reduced);
    }
    result.back() = static_cast<uint64_t>((product >> 64) + (reduced >> 64));
  }
  return Subtract(result, kPrime);
}

}  // namespace

P224Element P224Element::One() { return P224Element(kRadix); }

P224Element P224Element::FromBytes(std::span<const uint8_t, kSize> bytes) {
  Number number{};
  for (size_t i = 0; i < kSize; ++i) number[i / 8] |= uint64_t{bytes[kSize - 1 - i]} << 8 * (i % 8);
  return P224Element(Multiply(number, kRadixSquared));
}

void P224Element::ToBytes(std::span<uint8_t, kSize> bytes) const {
  const Number number = Multiply(limbs_, {1});
  for (size_t i = 0; i < kSize; ++i) bytes[kSize - 1 - i] = static_cast<uint8_t>(number[i / 8] >> 8 * (i % 8));
}

P224Element P224Element::operator+(const P224Element& other) const {
  return P224Element(Subtract(Add(limbs_, other.limbs_), kPrime));
}

P224Element P224Element::operator-(const P224Element& other) const {
  return P224Element(Subtract(limbs_, other.limbs_));
}

P224Element P224Element::operator*(const P224Element& other) const {
  return P224Element(Multiply(limbs_, other.limbs_));
}

P224Element P224Element::Inverse() const {
  // Fermat: the power p - 2, whose 224 bits are all ones but for bit 96.
  P224Element power = One();
  for (int bit = 223; bit >= 0; --bit) {
    power = power * power;
    if (bit != 96) power = power * *this;
  }
  return power;
}

bool P224Element::IsZero() const { return (limbs_[0] | limbs_[1] | limbs_[2] | limbs_[3]) == 0; }

void P224Element::CopyIf(uint64_t bit, const P224Element& other) { limbs_ = Select(bit, other.limbs_, limbs_); }

}  // namespace hx
