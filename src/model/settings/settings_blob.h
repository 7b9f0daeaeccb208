#pragma once

#include <optional>

#include "connection/security/aes_cbc.h"
#include "core/bytes.h"
#include "core/secret.h"

namespace hx {

/// Packs a configuration document into a settings blob and back. A blob is a random block, the document as one zlib
/// stream and zeros up to a whole block, all under AES-128-CBC with a zero initialisation vector. Only the library
/// reads blobs, and only under the key that made them. A codec keeps nothing but its key.
class SettingsBlobCodec {
 public:
  explicit SettingsBlobCodec(const AesKey& key) : key_(key) {}

  /// A codec with the key of the settings. Nothing when that is unset or malformed.
  static std::optional<SettingsBlobCodec> FromSettings();

  /// Empty when there is no document or no randomness.
  Bytes Encode(ByteView document) const;
  /// The document, or nothing unless the blob holds an intact stream.
  std::optional<SecretBytes> Decode(ByteView blob) const;

  // The steps of Encode and Decode.
  static SecretBytes Compress(ByteView document);
  static std::optional<SecretBytes> Decompress(ByteView stream);
  Bytes Encrypt(ByteView stream) const;
  /// Nothing for a length that no blob has. The first block, which the encoder filled at random, is dropped.
  std::optional<SecretBytes> Decrypt(ByteView blob) const;

 private:
  AesKey key_;
};

}  // namespace hx
