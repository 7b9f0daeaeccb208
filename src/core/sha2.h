#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>

#include "core/bytes.h"
#include "core/secret.h"

namespace hx {

/// The SHA-2 hash (FIPS 180-4) whose digest has `Size` bytes. It never allocates, and wipes what it held.
template <size_t Size>
class Sha2Hash {
  using Word = std::conditional_t<(Size <= 32), uint32_t, uint64_t>;

 public:
  static constexpr size_t kSize = Size;
  static constexpr size_t kBlockSize = 16 * sizeof(Word);
  using Result = SecretArray<Size>;

  Sha2Hash();
  Sha2Hash(const Sha2Hash&) = default;
  Sha2Hash& operator=(const Sha2Hash&) = default;
  ~Sha2Hash();

  void Update(ByteView data);
  /// Ends the message and begins an empty one.
  Result Final();

  static Result Digest(ByteView data);

 private:
  std::array<Word, 8> state_;
  uint64_t count_ = 0;
  SecretArray<kBlockSize> block_;
};

using Sha224 = Sha2Hash<28>;
using Sha256 = Sha2Hash<32>;
using Sha384 = Sha2Hash<48>;
using Sha512 = Sha2Hash<64>;

/// A hash that is chosen at run time.
using Sha2Context = std::variant<Sha224, Sha256, Sha384, Sha512>;

/// `size` is the digest's, in bytes or in bits. Nothing when SHA-2 has no such size.
std::optional<Sha2Context> Sha2Init(size_t size);
void Sha2Update(ByteView data, Sha2Context& context);
/// Writes the digest to the front of `digest`. False, with nothing changed, when it does not fit.
[[nodiscard]] bool Sha2Final(ByteSpan digest, Sha2Context& context);
/// The three steps in one.
[[nodiscard]] bool Sha2Digest(ByteSpan digest, size_t size, ByteView data);

}  // namespace hx
