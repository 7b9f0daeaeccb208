#pragma once

#include <optional>

#include "connection/compression.h"
#include "connection/packet.h"
#include "connection/security/aes_cbc.h"

namespace hx {

/// A random block, the data as a zlib stream and zeros up to a whole block, all encrypted. Nothing when the stream
/// would be longer than `maxStreamSize`.
std::optional<Bytes> Seal(const AesKey& key, ByteView data, size_t maxStreamSize);

/// One connection's two keys, both zero at first, and the sealing done under them. A new key serves for sending first;
/// the server says when it has switched too.
class Sealer {
 public:
  /// The longest compressed payload that either side seals.
  static constexpr size_t kMaxStreamSize = 0x1FFFF0;
  /// The longest encrypted payload that a server may send, its clear part included.
  static constexpr size_t kMaxEncryptedSize = kAesBlockSize + kMaxStreamSize;

  void SetSendKey(const AesKey& key) { sendKey_ = key; }
  /// A key that the password exchange gave. From then on, until the keys are forgotten, Unseal refuses a payload that
  /// is not sealed: only the server knows the password, so only it can seal.
  void SetPasswordKey(const AesKey& key);
  void ReceiveUnderSendKey();
  void ForgetKeys();
  bool HasSendKey() const { return !sendKey_.IsZero(); }
  bool HasReceiveKey() const { return !receiveKey_.IsZero(); }
  bool keyedByPassword() const { return keyedByPassword_; }

  std::optional<Bytes> Seal(ByteView payload) const { return hx::Seal(sendKey_, payload, kMaxStreamSize); }

  /// Undoes what the header's flags announce, overwriting `payload`. Nothing for a malformed packet, and for one whose
  /// sealable part is plain after a password key. Sealing and key changes leave the result alone: it lasts until the
  /// next Unseal or Trim.
  std::optional<ByteView> Unseal(const PacketHeader& header, ByteSpan payload);

  void Trim() { inflater_.Trim(); }

 private:
  AesKey sendKey_;
  AesKey receiveKey_;
  bool keyedByPassword_ = false;
  std::optional<AesCbcDecryptor> decryptor_;  ///< For `receiveKey_`, made on first use.
  Inflater inflater_;
};

}  // namespace hx
