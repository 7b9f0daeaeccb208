/*
 * Plays the other side of two key agreements, so that a test can compare keys with the client.
 * KeyOffer is a Diffie-Hellman exchange over 64-bit integers: payload sends the public value and
 * Agree combines the answer with the same secret exponent. AnswerPasswordExchange works on the
 * curve P-224 and masks its points with a multiple derived from the password. OpenSSL failures and
 * malformed input end in an exception through Require.
 */
#include "support/key_agreement.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace hx::test {
namespace {

// The largest safe prime below 2^64, so that the client's arithmetic is tried at its full width.
constexpr uint64_t kModulus = 0xFFFFFFFFFFFFFA43;
constexpr uint64_t kGenerator = 4;
// Two coordinates of 28 bytes each, without the leading byte that OpenSSL puts before them.
constexpr size_t kPointSize = 56;

struct Free {
  void operator()(BIGNUM* number) const { BN_free(number); }
  void operator()(EC_GROUP* group) const { EC_GROUP_free(group); }
  void operator()(EC_POINT* point) const { EC_POINT_free(point); }
};
using Number = std::unique_ptr<BIGNUM, Free>;
using Point = std::unique_ptr<EC_POINT, Free>;

void Require(bool condition, const char* fault = "OpenSSL failed") {
  if (!condition) throw std::runtime_error(fault);
}

uint64_t Power(uint64_t base, uint64_t exponent) {
  // The product of two 64-bit numbers needs up to 128 bits, so it is reduced before it is
  // narrowed.
  const auto multiply = [](uint64_t a, uint64_t b) { return static_cast<uint64_t>(__uint128_t{a} * b % kModulus); };
  uint64_t result = 1;
  // Squares the base for each bit of the exponent and multiplies it in where the bit is set. For 4
  // to the power of 5, binary 101, the result goes from 4 to 4 * 256 = 1024.
  for (; exponent != 0; exponent >>= 1, base = multiply(base, base)) {
    if (exponent & 1) result = multiply(result, base);
  }
  return result;
}

const uint8_t* Data(std::string_view bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

std::string Digest(const EVP_MD* algorithm, std::string_view data) {
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  Require(EVP_Digest(data.data(), data.size(), digest, &size, algorithm, nullptr));
  return ToPayload({digest, size});
}

/// One element of a transcript.
std::string Counted(std::string_view element) { return std::to_string(element.size()).append(element); }

class Curve {
 public:
  Point Decode(std::string_view bytes) const {
    // The exchanged values are bare coordinates, so the format byte is put back for OpenSSL, which
    // also refuses coordinates that are not on the curve.
    const std::string tagged = std::string(1, POINT_CONVERSION_UNCOMPRESSED).append(bytes);
    Point point = NewPoint();
    Require(EC_POINT_oct2point(group_.get(), point.get(), Data(tagged), tagged.size(), nullptr),
            "a value of the password exchange is not a point of P-224");
    return point;
  }

  std::string Encode(const Point& point) const {
    uint8_t tagged[1 + kPointSize];
    Require(EC_POINT_point2oct(group_.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, tagged, sizeof tagged,
                               nullptr) == sizeof tagged);
    return ToPayload({tagged + 1, kPointSize});
  }

  /// scalar * point, plus ofGenerator * G when that is given.
  Point Multiply(const Point& point, const Number& scalar, const BIGNUM* ofGenerator = nullptr) const {
    Point product = NewPoint();
    Require(EC_POINT_mul(group_.get(), product.get(), ofGenerator, point.get(), scalar.get(), nullptr));
    return product;
  }

  // Adds the negative of `point`. The caller gives that point up: it is inverted in place and then
  // holds the result.
  Point Subtract(const Point& from, Point point) const {
    Require(EC_POINT_invert(group_.get(), point.get(), nullptr) &&
            EC_POINT_add(group_.get(), point.get(), from.get(), point.get(), nullptr));
    return point;
  }

  Number RandomScalar() const {
    Number scalar(BN_new());
    // The scalar lies from zero up to, but not including, the order of the group.
    Require(BN_rand_range(scalar.get(), EC_GROUP_get0_order(group_.get())));
    return scalar;
  }

 private:
  Point NewPoint() const { return Point(EC_POINT_new(group_.get())); }

  std::unique_ptr<EC_GROUP, Free> group_{EC_GROUP_new_by_curve_name(NID_secp224r1)};
};

}  // namespace

KeyOffer::KeyOffer() { Require(RAND_bytes(reinterpret_cast<uint8_t*>(&exponent_), sizeof exponent_) == 1); }

std::string KeyOffer::payload() const { return Le64(kGenerator) + Le64(kModulus) + Le64(Power(kGenerator, exponent_)); }

SessionKey KeyOffer::Agree(std::string_view answer) const {
  // The answer has the offer's layout of three 8-byte numbers, but the first two must be zero and
  // only the third, the client's public value, is used.
  Require(answer.size() == 24 && Le64At(answer, 0) == 0 && Le64At(answer, 8) == 0, "7/2 is malformed");
  const std::string half = Le64(Power(Le64At(answer, 16), exponent_));
  SessionKey key;
  // The shared number has 8 bytes, so they repeat through a longer key: key[8] equals key[0].
  for (size_t i = 0; i < key.size(); ++i) key[i] = Data(half)[i % half.size()];
  return key;
}

PasswordExchange AnswerPasswordExchange(const PasswordExchangeInput& input) {
  const Curve curve;
  const std::string secret = Digest(EVP_sha224(), input.password);
  // The digest is read as a big-endian number. Both sides need the same password to arrive at the
  // same multiplier.
  const Number w(BN_bin2bn(Data(secret), static_cast<int>(secret.size()), nullptr));
  const Number y = curve.RandomScalar();
  // Takes w * M off the client's value. If the client masked x * G with the same password, x * G
  // is left; with another password it is a different point, and the digests below no longer match.
  const Point unmasked =
      curve.Subtract(curve.Decode(input.clientValue), curve.Multiply(curve.Decode(Unhex(input.pointM)), w));

  PasswordExchange exchange;
  // The answer is y * G + w * N, so the client can take the mask off in the same way.
  exchange.maskedValue = curve.Encode(curve.Multiply(curve.Decode(Unhex(input.pointN)), w, y.get()));
  // Each element is preceded by its length in decimal, so "abc" becomes "3abc". The order is part
  // of the result: both sides must hash the same sequence. The last element is the shared point, y
  // times the unmasked value.
  const std::string common = Counted(input.clientValue) + Counted(exchange.maskedValue) + Counted(secret) +
                             Counted(curve.Encode(curve.Multiply(unmasked, y)));
  // The serial goes into one confirmation and the user into the other, so neither side can simply
  // send back what it received. The key takes both names.
  exchange.confirmation = Digest(EVP_sha256(), Counted(input.serial) + common);
  exchange.clientConfirmation = Digest(EVP_sha256(), Counted(input.user) + common);
  const std::string key = Digest(EVP_sha256(), Counted(input.user) + Counted(input.serial) + common);
  // The key is the leading part of the 32-byte digest, as long as the key's array.
  std::copy_n(Data(key), exchange.key.size(), exchange.key.begin());
  return exchange;
}

}  // namespace hx::test
