/*
 * Answers a server's offer of three 8-byte little-endian numbers: generator, modulus and the
 * server's public value. One fresh exponent turns the server's value into the shared number that
 * fills the key, and the generator into the public value sent back.
 */
#include "connection/security/key_agreement.h"

#include <cryptopp/integer.h>

#include "connection/security/random_pool.h"

namespace hx {
namespace {

using CryptoPP::Integer;

constexpr size_t kNumberSize = 8;
// The least modulus whose subgroup leaves room for an exponent.
constexpr long kLeastModulus = 5;

Integer Decode(ByteView bytes) {
  return {bytes.data(), bytes.size(), Integer::UNSIGNED, CryptoPP::LITTLE_ENDIAN_ORDER};
}

void Encode(const Integer& number, uint8_t* to) {
  for (size_t i = 0; i < kNumberSize; ++i) to[i] = number.GetByte(i);
}

/// At least 1 and below `order`. Drawing twice the bytes makes the remainder's bias negligible.
Integer DrawExponent(const Integer& order) {
  SecretArray<2 * kNumberSize> random;
  DrawFromSharedRandomPool(random);
  return Decode(random) % (order - Integer::One()) + Integer::One();
}

}  // namespace

std::optional<KeyAgreement> AgreeOnKey(ByteView offer) {
  ByteReader reader(offer);
  const Integer generator = Decode(reader.Take(kNumberSize));
  const Integer modulus = Decode(reader.Take(kNumberSize));
  const Integer serverValue = Decode(reader.Take(kNumberSize));
  if (!reader.ok() || modulus < Integer(kLeastModulus)) return std::nullopt;

  // Half of modulus - 1 is 2 at the least modulus, 5, so DrawExponent divides by 1 there and not
  // by zero.
  const Integer exponent = DrawExponent((modulus - Integer::One()) >> 1);
  const Integer shared = a_exp_b_mod_c(serverValue % modulus, exponent, modulus);
  KeyAgreement agreement;
  Encode(shared, agreement.key.data());
  // The shared number has 8 bytes and the key 16, so it fills both halves.
  Encode(shared, agreement.key.data() + kNumberSize);
  // Only the last 8 bytes of the answer are written; the first 16 stay zero.
  Encode(a_exp_b_mod_c(generator % modulus, exponent, modulus), agreement.answer.data() + 2 * kNumberSize);
  return agreement;
}

}  // namespace hx
