/*
 * Checks the P-224 field and point arithmetic against OpenSSL, which works out the expected result
 * from the same bytes. Points are compared as hex text of 56 bytes, x before y, without the
 * leading format byte that OpenSSL uses. The random generators have fixed seeds, so a failure
 * comes back on the next run.
 */
#include "connection/security/p224.h"

#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include <memory>

#include "support/crypto_helpers.h"

namespace hx::test::crypto {
namespace {

constexpr char kBase[] =
    "b70e0cbd6bb4bf7f321390b94a03c1d356c21122343280d6115c1d21bd376388b5f723fb4c22dfe6cd4375a05a07476444d5819985007e34";
constexpr char kOrder[] = "ffffffffffffffffffffffffffff16a2e0b8f03e13dd29455c5c2a3d";
constexpr char kPrime[] = "ffffffffffffffffffffffffffffffff000000000000000000000001";

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// An empty view gives the number zero, which the tests use for a missing factor and for a fresh
// result.
Owned<BIGNUM> Number(ByteView bytes) { return {BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), {}), BN_free}; }
std::string Encoded(const P224Point& point) { return ToHex(P224PointToBytes(point)); }

/// s * G + t * point, by OpenSSL.
std::string Reference(ByteView s, ByteView t, const std::string& point) {
  // OpenSSL marks an uncompressed point with a leading 04, which is put in front here and cut off
  // again at the end.
  const Owned<EC_GROUP> group(EC_GROUP_new_by_curve_name(NID_secp224r1), EC_GROUP_free);
  const Owned<EC_POINT> in(EC_POINT_hex2point(group.get(), ("04" + point).c_str(), {}, {}), EC_POINT_free);
  const Owned<EC_POINT> out(EC_POINT_new(group.get()), EC_POINT_free);
  EXPECT_EQ(EC_POINT_mul(group.get(), out.get(), Number(s).get(), in.get(), Number(t).get(), {}), 1);
  // For infinity OpenSSL writes a single zero byte. The rest of the buffer is zero already, so the
  // result is 56 zero bytes, the same as P224PointToBytes gives.
  Bytes bytes(1 + kP224PointSize);
  EXPECT_GT(EC_POINT_point2oct(group.get(), out.get(), POINT_CONVERSION_UNCOMPRESSED, bytes.data(), bytes.size(), {}),
            0u);
  return ToHex(ByteView(bytes).subspan(1));
}

TEST(P224, FieldAgreesWithOpenSslWhereCarriesRunFurthest) {
  // Starts with 0, 2^224 - 1, the prime p and, after the next line, p - 1. Values of p and above
  // must be reduced as well.
  std::vector<Bytes> values = {Bytes(28), Bytes(28, 0xff), FromHex(kPrime), FromHex(kPrime)};
  values.back().back() = 0;
  std::mt19937 random(4);
  while (values.size() < 100) {
    Bytes& value = values.emplace_back(RandomBytes(random, 28));
    for (auto word = value.begin(); word != value.end(); word += 4) {
      // About three of four words become all zeros or all ones, which makes carries and borrows
      // run through several words.
      if (random() % 4 != 0) std::fill_n(word, 4, static_cast<uint8_t>(random() % 2 * 0xff));
    }
  }
  const Owned<BN_CTX> context(BN_CTX_new(), BN_CTX_free);
  const auto prime = Number(FromHex(kPrime));
  for (const Bytes& a : values) {
    for (const Bytes& b : values) {
      const auto x = P224Element::FromBytes(P224Scalar(a));
      const auto y = P224Element::FromBytes(P224Scalar(b));
      for (const auto& [result, reference] :
           {std::pair(x + y, &BN_mod_add), std::pair(x - y, &BN_mod_sub), std::pair(x * y, &BN_mod_mul)}) {
        const auto number = Number({});
        ASSERT_EQ(reference(number.get(), Number(a).get(), Number(b).get(), prime.get(), context.get()), 1);
        std::array<uint8_t, 28> expected{}, actual{};
        // Pads with leading zeros to 28 bytes, so that small results compare equal too.
        BN_bn2binpad(number.get(), expected.data(), 28);
        result.ToBytes(actual);
        ASSERT_EQ(actual, expected) << ToHex(a) << ' ' << ToHex(b);
        // Zero must be known in its unreduced form as well, as in 0 + p.
        ASSERT_EQ(result.IsZero(), BN_is_zero(number.get()) == 1);
      }
    }
  }
}

TEST(P224, MultiplesAndSumsAgreeWithOpenSsl) {
  std::vector<Bytes> scalars = {Bytes(28), Bytes(28, 0xff)};
  // The last byte of the order is 3d, so these offsets give 3c to 3f without a carry. They cover
  // the order n itself, where the multiple is infinity, and its neighbours: n + 1 gives the base
  // point again.
  for (const int offset : {-1, 0, 1, 2}) {
    uint8_t& last = scalars.emplace_back(FromHex(kOrder)).back();
    last = static_cast<uint8_t>(last + offset);
  }
  std::mt19937 random(5);
  while (scalars.size() < 30) scalars.push_back(RandomBytes(random, 28));

  for (const Bytes& t : scalars) {
    SCOPED_TRACE(ToHex(t));
    const Bytes s = RandomBytes(random, 28);
    // A random multiple of the base point, which is a simple way to another point on the curve.
    const std::string other = Reference(RandomBytes(random, 28), {}, kBase);
    const P224Point product = P224ScalarMult(P224PointFromBytes(FromHex(other)).value(), P224Scalar(t));
    EXPECT_EQ(Encoded(P224ScalarBaseMult(P224Scalar(t))), Reference(t, {}, kBase));
    EXPECT_EQ(Encoded(P224Add(P224ScalarBaseMult(P224Scalar(s)), product)), Reference(s, t, other));
  }
}

TEST(P224, AddsEqualAndOppositePointsAndInfinity) {
  const P224Point base = P224PointFromBytes(FromHex(kBase)).value();
  // Infinity cannot be decoded from bytes, so it is made by adding a point and its opposite.
  const P224Point infinity = P224Add(base, P224Negate(base));
  EXPECT_EQ(Encoded(infinity), std::string(112, '0'));
  // Equal points need the doubling rule, as the usual slope would divide by zero.
  EXPECT_EQ(Encoded(P224Add(base, base)), Reference(Bytes{2}, {}, kBase));
  EXPECT_EQ(Encoded(P224Add(base, infinity)), kBase);
  EXPECT_EQ(Encoded(P224Add(P224Negate(infinity), base)), kBase);
}

TEST(P224, DecodesOnlyPointsOnTheCurve) {
  const std::string base = kBase;
  // No bytes, one too few, one too many, a last byte of 35 where the point has 34, and the zeros
  // that encode infinity. The last is refused although encoding can yield it.
  for (const std::string& text :
       {std::string(), base.substr(0, 110), base + "00", base.substr(0, 110) + "35", std::string(112, '0')}) {
    EXPECT_FALSE(P224PointFromBytes(FromHex(text))) << text;
  }
}

}  // namespace
}  // namespace hx::test::crypto
