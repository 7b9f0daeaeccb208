/*
 * Encrypts and decrypts whole AES blocks in place in CBC mode, with one cipher built per
 * encryption call and one kept for a decryptor's lifetime.
 */
#include "connection/security/aes_cbc.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

namespace hx {
namespace {

constexpr std::array<uint8_t, kAesBlockSize> kZeroVector{};

}  // namespace

void AesCbcEncrypt(const AesKey& key, ByteSpan blocks) {
  CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cipher(key.data(), key.size(), kZeroVector.data());
  cipher.ProcessData(blocks.data(), blocks.data(), blocks.size());
}

struct AesCbcDecryptor::Cipher : CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption {};

AesCbcDecryptor::AesCbcDecryptor(const AesKey& key) : cipher_(std::make_unique<Cipher>()) {
  cipher_->SetKeyWithIV(key.data(), key.size(), kZeroVector.data());
}

AesCbcDecryptor::~AesCbcDecryptor() = default;

void AesCbcDecryptor::DecryptAfterFirstBlock(ByteSpan blocks) {
  const ByteSpan rest = blocks.subspan(kAesBlockSize);
  // The first cipher block is the chaining value of the second, so 48 bytes yield 32 of plain
  // text.
  cipher_->Resynchronize(blocks.data());
  cipher_->ProcessData(rest.data(), rest.data(), rest.size());
}

}  // namespace hx
