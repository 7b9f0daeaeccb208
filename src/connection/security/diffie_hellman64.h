#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace hx {

/// Diffie-Hellman between two sides over a small prime; far too small to keep a secret, and not the exchange that keys
/// a connection. Whatever draws a random number throws as NewGuid does. With a modulus of zero every power is zero.
class CDiffieHellman64 {
 public:
  enum class Value { kModulus = 1, kGenerator, kPrivateOne, kPrivateTwo, kPublicOne, kPublicTwo, kShared };
  enum class ResetMode { kAll = 1, kKeepShared = 2 };

  struct Parameters {
    uint64_t generator;
    uint64_t modulus;
  };

  ~CDiffieHellman64();

  /// Side one picks a safe prime of about 31 bits and a smaller prime generator, unless it has both already.
  Parameters GenerateParameters();

  /// Each side draws its private exponent and returns the value to send to the other.
  uint64_t CreatePublicOne();
  uint64_t CreatePublicTwo(Parameters parameters);

  /// Each side turns the other's public value into the shared one.
  uint64_t CreateSharedOne(uint64_t publicTwo);
  uint64_t CreateSharedTwo(uint64_t publicOne);

  void Reset(ResetMode mode);
  uint64_t Get(Value value) const { return values_.at(Index(value)); }

 private:
  static constexpr size_t Index(Value value) { return static_cast<size_t>(value) - 1; }
  uint64_t Set(Value value, uint64_t number) { return values_[Index(value)] = number; }
  uint64_t Raise(Value base, Value exponent) const;

  std::array<uint64_t, static_cast<size_t>(Value::kShared)> values_{};
};

}  // namespace hx
