// The server's half of the two key agreements, on OpenSSL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/wire.h"

namespace hx::test {

/// The Diffie-Hellman exchange that opens a connection.
class KeyOffer {
 public:
  KeyOffer();

  /// The payload of 7/1.
  std::string payload() const;
  /// The key that the client's 7/2 payload gives. Throws std::runtime_error when that is malformed.
  SessionKey Agree(std::string_view answer) const;

 private:
  uint64_t exponent_ = 0;
};

/// The server's answer to the opening message of a SPAKE2 exchange, and what follows from it.
struct PasswordExchange {
  std::string maskedValue;
  std::string confirmation;
  std::string clientConfirmation;
  SessionKey key = {};
};

/// The points that a library uses unless HXAPI_SPAKE2_M and HXAPI_SPAKE2_N name others.
inline constexpr const char* kDefaultPointM =
    "0a800dcafd38aeae9c1c0ad0cdd1109f08a1fa941caad8b956cdb3e53587603068f48e85313f2e89b8992ea0228b25b96c5dcaf4381dcdd2";
inline constexpr const char* kDefaultPointN =
    "ecbc12a77e32e6e8ac5cf52a18b790a9447713d1536623a152198de4e88a3af50df44dbef0eae903d3d7d40a9b539a1adc862821674b7102";

struct PasswordExchangeInput {
  std::string_view clientValue;
  std::string_view user;
  std::string_view serial;
  std::string_view password;
  std::string_view pointM;
  std::string_view pointN;
};

/// Throws std::runtime_error when the client's value is not a point of the curve.
PasswordExchange AnswerPasswordExchange(const PasswordExchangeInput& input);

}  // namespace hx::test
