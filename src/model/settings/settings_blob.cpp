/*
 * Encoding deflates the document and encrypts it behind a random block, and decoding undoes this
 * in reverse, with a failed step passed on as an empty or absent result.
 */
#include "model/settings/settings_blob.h"

#include <algorithm>

#include "connection/compression.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace hx {

std::optional<SettingsBlobCodec> SettingsBlobCodec::FromSettings() {
  AesKey key;
  if (!settings::SettingsKey(key)) return std::nullopt;
  return SettingsBlobCodec(key);
}

Bytes SettingsBlobCodec::Encode(ByteView document) const {
  const SecretBytes stream = Compress(document);
  return stream.empty() ? Bytes() : Encrypt(stream);
}

std::optional<SecretBytes> SettingsBlobCodec::Decode(ByteView blob) const {
  const auto stream = Decrypt(blob);
  return stream ? Decompress(*stream) : std::nullopt;
}

SecretBytes SettingsBlobCodec::Compress(ByteView document) {
  if (document.empty()) return {};
  SecretBytes stream(DeflateBound(document.size()));
  stream.resize(Deflate(document, stream));
  return stream;
}

std::optional<SecretBytes> SettingsBlobCodec::Decompress(ByteView stream) { return InflateSecret(stream); }

Bytes SettingsBlobCodec::Encrypt(ByteView stream) const {
  // A stream of 20 bytes makes a blob of 16 + 32 = 48, the last 12 being zeros.
  Bytes blob(kAesBlockSize + RoundUpToAesBlock(stream.size()));
  std::copy(stream.begin(), stream.end(), blob.begin() + kAesBlockSize);
  if (!FillRandom(ByteSpan(blob).first(kAesBlockSize))) {
    // The blob already holds the unencrypted stream at this point, so it is wiped before it is
    // given up.
    Wipe(blob.data(), blob.size());
    return {};
  }
  AesCbcEncrypt(key_, blob);
  return blob;
}

std::optional<SecretBytes> SettingsBlobCodec::Decrypt(ByteView blob) const {
  if (blob.size() < 2 * kAesBlockSize || blob.size() % kAesBlockSize != 0) return std::nullopt;
  SecretBytes plain(blob.begin(), blob.end());
  // The first block goes only after decryption, because CBC needs its ciphertext to recover the
  // second block.
  AesCbcDecryptor(key_).DecryptAfterFirstBlock(plain);
  plain.erase(plain.begin(), plain.begin() + kAesBlockSize);
  return plain;
}

}  // namespace hx
