#pragma once

#include "core/bytes.h"
#include "core/secret.h"
#include "core/sha2.h"

namespace hx {

/// HMAC (RFC 2104) over SHA-256: first the key, then the message, each in any number of pieces. Never allocates.
class HmacSha256 {
 public:
  static constexpr size_t kSize = Sha256::kSize;

  /// False, with nothing changed, once the message has begun.
  bool AddKey(ByteView key);
  void Update(ByteView data);
  /// Writes as much of the MAC as fits in `mac`, and starts afresh without a key.
  void Final(ByteSpan mac);

  /// The three steps in one.
  static void Compute(ByteView key, ByteView data, ByteSpan mac);

 private:
  /// Begins a hash with the key block, after XORing `pad` into each of its bytes.
  void BeginHash(uint8_t pad);

  SecretArray<Sha256::kBlockSize> keyBlock_;
  size_t keyLength_ = 0;
  bool messageBegun_ = false;
  Sha256 hash_;  // Of a key that outgrew its block; later of the message.
};

}  // namespace hx
