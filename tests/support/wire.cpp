/*
 * Builds and reads whole packets for the tests, in both directions. EncodeSealed splits the
 * payload at ClearSize, runs the rest through Compress, Encrypt and Cbc, and puts a RawHeader in
 * front; DecodeRequest checks the header and walks that path backwards through Cbc and
 * InflatePadded. Nothing is kept between calls, so the bytes depend only on the arguments, apart
 * from the random block in Encrypt. A failed check ends in the std::runtime_error that Require
 * throws.
 */
#include "support/wire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>

namespace hx::test {
namespace {

constexpr size_t kBlockSize = 16;
constexpr size_t kFrameHeaderSize = 32;
// Matches MediaFrame::Encode, where 4 + 4 + 2 + 1 + 1 bytes come before the extension's length.
constexpr size_t kExtensionLengthOffset = 12;

void Require(bool condition, const char* fault) {
  if (!condition) throw std::runtime_error(fault);
}

uint8_t* Data(std::string& bytes) { return reinterpret_cast<uint8_t*>(bytes.data()); }
const uint8_t* Data(std::string_view bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }
// True for no bytes at all, which lets InflatePadded accept a stream that fills its last block
// exactly.
bool AllZero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

std::string LittleEndian(uint64_t value, size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// Works in place and returns as many bytes as it was given: with padding off, whole blocks all
// come out of the one update and no final call is needed. The length must therefore be a multiple
// of 16. In decryption the zero vector touches only the first block, which DecodeRequest drops.
std::string Cbc(std::string bytes, const SessionKey& key, bool encrypt) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                               EVP_CIPHER_CTX_free);
  const uint8_t zeroVector[kBlockSize] = {};
  int size = 0;
  Require(EVP_CipherInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, key.data(), zeroVector, encrypt) &&
              EVP_CIPHER_CTX_set_padding(cipher.get(), 0) &&
              EVP_CipherUpdate(cipher.get(), Data(bytes), &size, Data(bytes), static_cast<int>(bytes.size())),
          "AES failed");
  return bytes;
}

}  // namespace

std::string InflatePadded(std::string_view padded) {
  z_stream stream{};
  Require(inflateInit(&stream) == Z_OK, "zlib did not start");
  stream.next_in = Data(padded);
  stream.avail_in = static_cast<uInt>(padded.size());
  std::string out;
  int result = Z_OK;
  while (result == Z_OK) {
    // The buffer grows until the stream ends: 16 bytes of input give 65 bytes of room, then 195.
    // Growing may move the string, so next_out is set again in each round from total_out. Input
    // that is cut off makes no progress, which inflate reports as something other than Z_OK, and
    // the loop ends.
    out.resize(2 * out.size() + 4 * padded.size() + 1);
    stream.next_out = Data(out) + stream.total_out;
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    result = inflate(&stream, Z_NO_FLUSH);
  }
  out.resize(stream.total_out);
  const std::string_view padding = padded.substr(stream.total_in);
  // Freed before the checks, which may throw.
  inflateEnd(&stream);
  Require(result == Z_STREAM_END, "the payload does not inflate: is the key wrong?");
  Require(padding.size() < kBlockSize && AllZero(padding), "the padding is not 0 to 15 zero bytes");
  return out;
}

namespace {

/// How much of the payload travels unsealed. A frame that is shorter than it claims does so as a whole.
size_t ClearSize(const Packet& packet) {
  const size_t size = packet.payload.size();
  if (packet.type == kKeyExchange) return size;
  if (!packet.Is(kLive, 3) && !packet.Is(kPlayback, 3)) return 0;
  if (size < kFrameHeaderSize) return size;
  // A 100-byte frame with an 8-byte extension keeps 32 + 8 bytes clear and has 60 sealed. An
  // extension length past the end is cut to the payload's size.
  return std::min(size, kFrameHeaderSize + Le32At(packet.payload, kExtensionLengthOffset));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Packet& packet) {
  constexpr size_t kTextShown = 4000;
  constexpr size_t kBytesShown = 48;
  out << packet.type << '/' << packet.subtype;
  if (packet.status != 0) out << " status " << packet.status;
  if (packet.payload.starts_with('<')) return out << ' ' << packet.payload.substr(0, kTextShown);
  out << " (" << packet.payload.size() << " bytes) ";
  for (const char c : packet.payload.substr(0, kBytesShown)) {
    // The masks undo sign extension: the byte A7 may be the char -89, whose shift gives -6, and -6
    // & 15 is 10, an 'a'.
    out << "0123456789abcdef"[(c >> 4) & 15] << "0123456789abcdef"[c & 15];
  }
  return out;
}

std::string RawHeader::Encode() const {
  std::string bytes = Le32(length) + Le32(type) + Le32(subtype) + Le16(static_cast<uint16_t>(status));
  bytes += static_cast<char>(compressed);
  bytes += static_cast<char>(encrypted);
  // The fields take 16 bytes; the resize adds 16 zero bytes, which DecodeRequest demands of a
  // client as well.
  bytes.resize(kHeaderSize);
  return bytes;
}

std::string RawHeader::With(std::string_view body) const {
  RawHeader header = *this;
  header.length = static_cast<uint32_t>(kHeaderSize + body.size());
  return header.Encode().append(body);
}

std::string MediaFrame::Encode() const {
  std::string bytes = Le32(streamId) + Le32(seconds) + Le16(milliseconds);
  bytes += static_cast<char>(info);
  bytes += static_cast<char>(frameType);
  bytes += Le32(static_cast<uint32_t>(extension.size()));
  bytes.resize(kFrameHeaderSize);
  return bytes + extension + data;
}

std::string EncodePlain(const Packet& packet) {
  return RawHeader{.type = packet.type, .subtype = packet.subtype, .status = packet.status}.With(packet.payload);
}

std::string EncodeSealed(const Packet& packet, const SessionKey& key) {
  const size_t clear = ClearSize(packet);
  // Holds for an empty payload too, where both sides are 0, and for a frame without data.
  if (clear == packet.payload.size()) return EncodePlain(packet);
  const RawHeader header{
      .type = packet.type, .subtype = packet.subtype, .status = packet.status, .compressed = true, .encrypted = true};
  return header.With(packet.payload.substr(0, clear) +
                     Encrypt(Compress(std::string_view(packet.payload).substr(clear)), key));
}

Packet DecodeRequest(std::string_view bytes, const SessionKey& key) {
  Packet packet{Le32At(bytes, 4), Le32At(bytes, 8)};
  Require(AllZero(bytes.substr(12, 2)) && AllZero(bytes.substr(16, 16)), "the status or a reserved byte is not zero");
  const std::string_view flags = bytes.substr(14, 2);
  const std::string_view body = bytes.substr(kHeaderSize);
  if (packet.type == kKeyExchange || body.empty()) {
    Require(AllZero(flags), "a plain packet is flagged as sealed");
    packet.payload = body;
    return packet;
  }
  Require(flags == "\1\1", "a payload is not sealed");
  Require(body.size() > kBlockSize && body.size() % kBlockSize == 0, "a sealed payload is not made of whole blocks");
  // CBC combines each decrypted block with the ciphertext before it, so the first block acts as
  // the vector of the second and carries no payload. The view into the temporary string stays
  // valid until InflatePadded has returned its own string.
  packet.payload = InflatePadded(std::string_view(Cbc(std::string(body), key, false)).substr(kBlockSize));
  return packet;
}

std::string Compress(std::string_view data) {
  // size goes in as the room, the worst case for this input, and comes back as the length used.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  Require(compress2(Data(out), &size, Data(data), data.size(), Z_BEST_SPEED) == Z_OK, "zlib failed");
  out.resize(size);
  return out;
}

std::string Encrypt(std::string_view data, const SessionKey& key) {
  std::string bytes(kBlockSize, '\0');
  Require(RAND_bytes(Data(bytes), kBlockSize) == 1, "no random bytes");
  bytes += data;
  // Rounds up to whole blocks: 16 random bytes and 20 of data become 48, with 12 zeros; 16 of data
  // become 32, with none.
  bytes.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize);
  return Cbc(std::move(bytes), key, true);
}

std::string ExchangeMessage(std::string_view first, std::string_view second) {
  std::string bytes = Le32(0) + Le32(static_cast<uint32_t>(first.size())) + Le32(static_cast<uint32_t>(second.size()));
  return bytes.append(Le32(0)).append(first).append(second);
}

std::string Le16(uint16_t value) { return LittleEndian(value, 2); }
std::string Le32(uint32_t value) { return LittleEndian(value, 4); }
std::string Le64(uint64_t value) { return LittleEndian(value, 8); }

uint32_t Le32At(std::string_view bytes, size_t offset) {
  Require(offset + 4 <= bytes.size(), "a number lies beyond the end of the bytes");
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{Data(bytes)[offset + i]} << (8 * i);
  return value;
}

uint64_t Le64At(std::string_view bytes, size_t offset) {
  return Le32At(bytes, offset) | uint64_t{Le32At(bytes, offset + 4)} << 32;
}

std::string Unhex(std::string_view digits) {
  std::string bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

std::string Noise(size_t size, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string bytes(size, '\0');
  for (size_t at = 0; at < size; at += sizeof(uint64_t)) {
    const uint64_t word = random();
    std::memcpy(&bytes[at], &word, std::min(sizeof word, size - at));
  }
  return bytes;
}

}  // namespace hx::test
