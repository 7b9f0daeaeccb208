// The packet format as a server sees it. It shares no code with the library, so each checks the other.
// Bytes are held in std::string throughout: they join with +, compare with == and print in a failed test.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace hx::test {

/// Packet types. The numbers after each name are its subtypes: from the client, then from the server.
enum : uint32_t {
  kHello = 1,        // 1 hello or keep-alive, 2 answer to a probe; 1 probe, 2 hello
  kLogin = 2,        // 1 document, 3 token, 5 password exchange, 6 second reviewer; 2 result, 5 exchange, 7 reviewer
  kStatus = 3,       // 1 fetch or action; 2 document
  kConfig = 4,       // 1 fetch, 3 change; 2 document, 4 bare reply
  kLive = 5,         // 1 stream control, 3 audio; 2 result document, 3 frame
  kPlayback = 6,     // 1 search or query; 2 result document, 3 frame
  kKeyExchange = 7,  // 2 public value; 1 offer, 3 done
  kPtz = 8,          // 1 command
  kBinaryData = 10,  // 1 store, 3 fetch, 5 delete; 2 stored, 4 data, 6 deleted
  kAudit = 11,       // 1 record
  kVideoPush = 12,
};

inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kMaxPacketSize = 0x3FFFFF;

using SessionKey = std::array<uint8_t, 16>;

/// One packet, unsealed.
struct Packet {
  uint32_t type = 0;
  uint32_t subtype = 0;
  std::string payload = {};
  int16_t status = 0;

  bool Is(uint32_t otherType, uint32_t otherSubtype) const { return type == otherType && subtype == otherSubtype; }
};

std::ostream& operator<<(std::ostream& out, const Packet& packet);

/// A packet header whose fields need not be true.
struct RawHeader {
  uint32_t length = kHeaderSize;
  uint32_t type = 0;
  uint32_t subtype = 0;
  int16_t status = 0;
  bool compressed = false;
  bool encrypted = false;

  std::string Encode() const;
  /// The header, with its length made true, followed by `body` as it is.
  std::string With(std::string_view body) const;
};

/// The payload of a 5/3 or 6/3 packet.
struct MediaFrame {
  enum Type : uint8_t { kAudio = 0, kKeyFrame = 1, kDeltaFrame = 2, kNoPicture = 4 };

  uint32_t streamId = 0;
  uint32_t seconds = 0;
  uint16_t milliseconds = 0;
  uint8_t info = 0;
  uint8_t frameType = kKeyFrame;
  std::string extension = {};
  std::string data = {};

  std::string Encode() const;
};

/// The bytes of `packet` with neither flag set.
std::string EncodePlain(const Packet& packet);

/// The bytes of `packet` as a server sends it: sealed, except for key exchanges, empty payloads, and the header and
/// extension of a media frame.
std::string EncodeSealed(const Packet& packet, const SessionKey& key);

/// Reads one whole packet of a client. Throws std::runtime_error for anything that a client must not send.
Packet DecodeRequest(std::string_view bytes, const SessionKey& key);

/// The zlib format.
std::string Compress(std::string_view data);

/// The zlib stream at the start of `padded`, which must end with 0 to 15 zero bytes after it.
std::string InflatePadded(std::string_view padded);

/// A random block, `data` and zero padding, under AES-128-CBC.
std::string Encrypt(std::string_view data, const SessionKey& key);

/// The payload of a 2/5 packet.
std::string ExchangeMessage(std::string_view first, std::string_view second);

/// Little-endian numbers. Reading throws when `bytes` is too short.
std::string Le16(uint16_t value);
std::string Le32(uint32_t value);
std::string Le64(uint64_t value);
uint32_t Le32At(std::string_view bytes, size_t offset);
uint64_t Le64At(std::string_view bytes, size_t offset);

/// The bytes that pairs of hexadecimal digits spell.
std::string Unhex(std::string_view digits);

/// Bytes that do not compress; the same ones for the same seed.
std::string Noise(size_t size, uint64_t seed = 1);

inline std::string ToPayload(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace hx::test
