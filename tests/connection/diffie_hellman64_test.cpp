#include "connection/security/diffie_hellman64.h"

#include <gtest/gtest.h>

namespace hx::test {
namespace {

using Value = CDiffieHellman64::Value;

bool IsPrime(uint64_t n) {
  for (uint64_t divisor = 2; divisor * divisor <= n; ++divisor) {
    if (n % divisor == 0) return false;
  }
  return n > 1;
}

TEST(DiffieHellman64, BothSidesAgreeOverASafePrime) {
  CDiffieHellman64 one;
  CDiffieHellman64 two;
  const auto parameters = one.GenerateParameters();
  EXPECT_TRUE(IsPrime(parameters.modulus) && IsPrime(parameters.modulus / 2)) << parameters.modulus;
  EXPECT_LT(parameters.generator, parameters.modulus);
  EXPECT_EQ(one.GenerateParameters().modulus, parameters.modulus);

  const uint64_t publicOne = one.CreatePublicOne();
  const uint64_t shared = one.CreateSharedOne(two.CreatePublicTwo(parameters));
  EXPECT_EQ(two.CreateSharedTwo(publicOne), shared);
  EXPECT_NE(shared, 0u);

  one.Reset(CDiffieHellman64::ResetMode::kKeepShared);
  EXPECT_EQ(one.Get(Value::kPrivateOne), 0u);
  EXPECT_EQ(one.Get(Value::kShared), shared);
  one.Reset(CDiffieHellman64::ResetMode::kAll);
  EXPECT_EQ(one.Get(Value::kShared), 0u);
}

TEST(DiffieHellman64, TakesAnyModulusFromThePeer) {
  CDiffieHellman64 side;
  EXPECT_EQ(side.CreatePublicTwo({5, 0}), 0u);

  // 2^61 is 1 modulo this prime, whose products do not fit in 64 bits.
  const uint64_t value = side.CreatePublicTwo({2, (uint64_t{1} << 61) - 1});
  EXPECT_EQ(value, uint64_t{1} << side.Get(Value::kPrivateTwo) % 61);
}

}  // namespace
}  // namespace hx::test
