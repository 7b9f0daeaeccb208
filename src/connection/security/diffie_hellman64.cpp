/*
 * Runs either side of a Diffie-Hellman exchange over one table of numbers, in which each step
 * reads what earlier steps stored. Side one goes through GenerateParameters, CreatePublicOne and
 * CreateSharedOne; side two takes the parameters in CreatePublicTwo and ends with CreateSharedTwo.
 * Both reach the same number, because raising the generator to the two exponents gives the same
 * power in either order.
 */
#include "connection/security/diffie_hellman64.h"

#include <string>

#include "core/guid.h"
#include "platform/wipe.h"

namespace hx {
namespace {

constexpr uint32_t kLow31Bits = 0x7FFFFFFF;
constexpr int kFermatRounds = 5;
constexpr int kMaxExponentDraws = 100;

// Square and multiply, from the lowest exponent bit up. For 3^5 mod 7 the base runs 3, 2, 4 and
// bits 0 and 2 are set, so the power is 3 * 4 mod 7 = 5.
uint64_t PowerMod(uint64_t base, uint64_t exponent, uint64_t modulus) {
  __extension__ using Wide = unsigned __int128;
  if (modulus == 0) return 0;
  uint64_t power = 1 % modulus;
  for (; exponent != 0; exponent >>= 1) {
    if (exponent & 1) power = static_cast<uint64_t>(Wide{power} * base % modulus);
    base = static_cast<uint64_t>(Wide{base} * base % modulus);
  }
  return power;
}

uint64_t Random31() { return NewGuid().Data1 & kLow31Bits; }

uint64_t RandomStart() {
  const Guid guid = NewGuid();
  return guid.Data1 * guid.Data2 * guid.Data3 & kLow31Bits;
}

bool IsProbablePrime(uint64_t n) {
  // Settles 2 and 3 here, which also keeps the divisor n - 3 below from being zero.
  if (n < 4) return n > 1;
  for (int round = 0; round < kFermatRounds; ++round) {
    if (PowerMod(2 + Random31() % (n - 3), n - 1, n) != 1) return false;
  }
  return true;
}

bool IsProbableSafePrime(uint64_t n) { return IsProbablePrime(n) && IsProbablePrime((n - 1) / 2); }

uint64_t FirstOddFrom(uint64_t start, bool (*accept)(uint64_t)) {
  uint64_t n = start | 1;
  while (!accept(n)) n += 2;
  return n;
}

}  // namespace

CDiffieHellman64::~CDiffieHellman64() { Wipe(values_.data(), sizeof values_); }

CDiffieHellman64::Parameters CDiffieHellman64::GenerateParameters() {
  if (Get(Value::kGenerator) == 0 || Get(Value::kModulus) == 0) {
    // The search passes over 1 and 3 and can stop at 5 at the earliest, so the odd prime 3 is
    // always left as a smaller generator.
    const uint64_t modulus = FirstOddFrom(RandomStart(), IsProbableSafePrime);
    // Starting below the modulus keeps the search short even when the modulus came out small.
    uint64_t generator = modulus;
    while (generator >= modulus) generator = FirstOddFrom(RandomStart() % modulus, IsProbablePrime);
    Set(Value::kModulus, modulus);
    Set(Value::kGenerator, generator);
  }
  return {Get(Value::kGenerator), Get(Value::kModulus)};
}

uint64_t CDiffieHellman64::CreatePublicOne() {
  const size_t modulusDigits = std::to_string(Get(Value::kModulus)).size();
  for (int draw = 0; draw < kMaxExponentDraws; ++draw) {
    // Wants an exponent with fewer decimal digits than the modulus: below 1000000000 for a modulus
    // of ten digits. No number is shorter than one digit, so the draws are bounded and the last
    // one stands.
    if (std::to_string(Set(Value::kPrivateOne, Random31())).size() < modulusDigits) break;
  }
  return Set(Value::kPublicOne, Raise(Value::kGenerator, Value::kPrivateOne));
}

uint64_t CDiffieHellman64::CreatePublicTwo(Parameters parameters) {
  Set(Value::kGenerator, parameters.generator);
  Set(Value::kModulus, parameters.modulus);
  Set(Value::kPrivateTwo, Random31());
  return Set(Value::kPublicTwo, Raise(Value::kGenerator, Value::kPrivateTwo));
}

uint64_t CDiffieHellman64::CreateSharedOne(uint64_t publicTwo) {
  Set(Value::kPublicTwo, publicTwo);
  return Set(Value::kShared, Raise(Value::kPublicTwo, Value::kPrivateOne));
}

uint64_t CDiffieHellman64::CreateSharedTwo(uint64_t publicOne) {
  Set(Value::kPublicOne, publicOne);
  return Set(Value::kShared, Raise(Value::kPublicOne, Value::kPrivateTwo));
}

void CDiffieHellman64::Reset(ResetMode mode) {
  // Read before the table is cleared, then put back.
  const uint64_t shared = mode == ResetMode::kKeepShared ? Get(Value::kShared) : 0;
  values_ = {};
  Set(Value::kShared, shared);
}

uint64_t CDiffieHellman64::Raise(Value base, Value exponent) const {
  return PowerMod(Get(base), Get(exponent), Get(Value::kModulus));
}

}  // namespace hx
