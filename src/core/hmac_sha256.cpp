/*
 * Streams key and message through one SHA-256 object: the key gathers in a block, the first Update
 * seals it and begins the inner hash, and Final wraps that digest in the outer one.
 */
#include "core/hmac_sha256.h"

#include <algorithm>

namespace hx {
namespace {

constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

}  // namespace

bool HmacSha256::AddKey(ByteView key) {
  if (messageBegun_) return false;
  if (keyLength_ + key.size() <= keyBlock_.size()) {
    std::copy(key.begin(), key.end(), keyBlock_.begin() + keyLength_);
  } else {
    // Only the first overflow flushes the block: pieces of 40 and 30 bytes hash the buffered 40
    // here, then the 30.
    if (keyLength_ <= keyBlock_.size()) hash_.Update(ByteView(keyBlock_).first(keyLength_));
    hash_.Update(key);
  }
  keyLength_ += key.size();
  return true;
}

void HmacSha256::Update(ByteView data) {
  if (!messageBegun_) {
    if (keyLength_ > keyBlock_.size()) {
      // Clears the key bytes beyond the 32 that the digest overwrites.
      keyBlock_.fill(0);
      std::copy_n(hash_.Final().begin(), kSize, keyBlock_.begin());
    }
    BeginHash(kInnerPad);
    messageBegun_ = true;
  }
  hash_.Update(data);
}

void HmacSha256::Final(ByteSpan mac) {
  // With an empty message, this is what hashes the key block.
  Update({});
  const Sha256::Result inner = hash_.Final();
  // The block already carries 0x36, so XORing 0x36 ^ 0x5C = 0x6A leaves the key XORed with 0x5C.
  BeginHash(kInnerPad ^ kOuterPad);
  hash_.Update(inner);
  std::copy_n(hash_.Final().begin(), std::min(mac.size(), kSize), mac.begin());
  *this = HmacSha256();
}

void HmacSha256::Compute(ByteView key, ByteView data, ByteSpan mac) {
  HmacSha256 hmac;
  hmac.AddKey(key);
  hmac.Update(data);
  hmac.Final(mac);
}

void HmacSha256::BeginHash(uint8_t pad) {
  for (uint8_t& byte : keyBlock_) byte ^= pad;
  hash_.Update(keyBlock_);
}

}  // namespace hx
