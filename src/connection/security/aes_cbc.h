#pragma once

#include <memory>

#include "core/bytes.h"
#include "core/secret.h"

namespace hx {

inline constexpr size_t kAesBlockSize = 16;
using AesKey = SecretArray<16>;

constexpr size_t RoundUpToAesBlock(size_t size) { return (size + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize; }

// AES-128 in CBC mode, in place and over whole blocks. The initialisation vector is zero; a random first block of
// plain text does its job.

void AesCbcEncrypt(const AesKey& key, ByteSpan blocks);

/// Keeps its key schedule, so decrypting allocates nothing.
class AesCbcDecryptor {
 public:
  explicit AesCbcDecryptor(const AesKey& key);
  ~AesCbcDecryptor();

  /// Decrypts all but the first block, which must be there and is left as it is.
  void DecryptAfterFirstBlock(ByteSpan blocks);

 private:
  struct Cipher;
  std::unique_ptr<Cipher> cipher_;
};

}  // namespace hx
