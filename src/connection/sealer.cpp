#include "connection/sealer.h"

#include <algorithm>

#include "connection/security/random_pool.h"

namespace hx {

std::optional<Bytes> Seal(const AesKey& key, ByteView data, size_t maxStreamSize) {
  const size_t room = std::min(DeflateBound(data.size()), maxStreamSize);
  Bytes sealed(kAesBlockSize + RoundUpToAesBlock(room));
  DrawFromSharedRandomPool(ByteSpan(sealed).first(kAesBlockSize));
  const size_t streamSize = Deflate(data, ByteSpan(sealed).subspan(kAesBlockSize, room));
  if (streamSize == 0) return std::nullopt;
  // The compressor may scribble past the end of its stream, where the padding goes.
  sealed.resize(kAesBlockSize + streamSize);
  sealed.resize(RoundUpToAesBlock(sealed.size()));
  AesCbcEncrypt(key, sealed);
  return sealed;
}

void Sealer::ReceiveUnderSendKey() {
  receiveKey_ = sendKey_;
  decryptor_.reset();
}

void Sealer::SetPasswordKey(const AesKey& key) {
  sendKey_ = key;
  keyedByPassword_ = true;
}

void Sealer::ForgetKeys() {
  sendKey_ = AesKey();
  keyedByPassword_ = false;
  ReceiveUnderSendKey();
}

std::optional<ByteView> Sealer::Unseal(const PacketHeader& header, ByteSpan payload) {
  const auto clearSize = ClearPartSize(header.kind, payload);
  if (!clearSize || (header.encrypted && !header.compressed)) return std::nullopt;
  const ByteSpan sealed = payload.subspan(*clearSize);
  if (keyedByPassword_ && !sealed.empty() && !header.encrypted) return std::nullopt;
  if (!header.compressed) return payload;

  if (sealed.size() <= kAesBlockSize) return std::nullopt;
  if (header.encrypted) {
    if (sealed.size() % kAesBlockSize != 0 || payload.size() > kMaxEncryptedSize) return std::nullopt;
    if (!decryptor_) decryptor_.emplace(receiveKey_);
    decryptor_->DecryptAfterFirstBlock(sealed);
  }
  return inflater_.Inflate(sealed.subspan(kAesBlockSize), payload.first(*clearSize));
}

}  // namespace hx
