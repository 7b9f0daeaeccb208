#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/bytes.h"

namespace hx {

/// The limit of one packet, and of all that may wait to be sent.
inline constexpr uint32_t kMaxPacketSize = 0x3FFFFF;

enum class PacketType : uint32_t {
  kHello = 1,
  kLogin = 2,
  kStatus = 3,
  kConfig = 4,
  kLive = 5,
  kPlayback = 6,
  kKeyExchange = 7,
  kPtz = 8,
  kServerIdentity = 9,
  kBinaryData = 10,
  kAudit = 11,
  kVideoPush = 12,
};

/// What a packet is: its type and subtype.
struct PacketKind {
  PacketType type;
  uint32_t subtype;

  bool operator==(const PacketKind&) const = default;
};

namespace packet {

/// The client's hello. Without a payload: the client's keep-alive, or the server's probe.
inline constexpr PacketKind kHello{PacketType::kHello, 1};
inline constexpr PacketKind kProbeAnswer{PacketType::kHello, 2};
inline constexpr PacketKind kPlainLogin{PacketType::kLogin, 1};
inline constexpr PacketKind kLoginResult{PacketType::kLogin, 2};
inline constexpr PacketKind kLoginToken{PacketType::kLogin, 3};
inline constexpr PacketKind kPasswordExchange{PacketType::kLogin, 5};
inline constexpr PacketKind kSecondReviewerLogin{PacketType::kLogin, 6};
inline constexpr PacketKind kSecondReviewerResult{PacketType::kLogin, 7};
/// Without a payload it asks for the status.
inline constexpr PacketKind kImmediateAction{PacketType::kStatus, 1};
inline constexpr PacketKind kConfigRequest{PacketType::kConfig, 1};
inline constexpr PacketKind kConfigChange{PacketType::kConfig, 3};
inline constexpr PacketKind kConfigReply{PacketType::kConfig, 4};
inline constexpr PacketKind kStreamControl{PacketType::kLive, 1};
inline constexpr PacketKind kLiveResult{PacketType::kLive, 2};
inline constexpr PacketKind kLiveFrame{PacketType::kLive, 3};
inline constexpr PacketKind kQuery{PacketType::kPlayback, 1};
inline constexpr PacketKind kQueryResult{PacketType::kPlayback, 2};
inline constexpr PacketKind kPlaybackFrame{PacketType::kPlayback, 3};
inline constexpr PacketKind kKeyOffer{PacketType::kKeyExchange, 1};
inline constexpr PacketKind kKeyAnswer{PacketType::kKeyExchange, 2};
inline constexpr PacketKind kKeyInForce{PacketType::kKeyExchange, 3};
inline constexpr PacketKind kPtzCommand{PacketType::kPtz, 1};
inline constexpr PacketKind kBinaryStore{PacketType::kBinaryData, 1};
inline constexpr PacketKind kBinaryStored{PacketType::kBinaryData, 2};
inline constexpr PacketKind kBinaryFetch{PacketType::kBinaryData, 3};
inline constexpr PacketKind kBinaryFetched{PacketType::kBinaryData, 4};
inline constexpr PacketKind kBinaryDelete{PacketType::kBinaryData, 5};
inline constexpr PacketKind kBinaryDeleted{PacketType::kBinaryData, 6};
inline constexpr PacketKind kAuditRecord{PacketType::kAudit, 1};
/// Video push, in both directions: this client's identities, then a push, then an acknowledgement.
inline constexpr PacketKind kVideoPushClients{PacketType::kVideoPush, 1};
inline constexpr PacketKind kVideoPushMessage{PacketType::kVideoPush, 2};
inline constexpr PacketKind kVideoPushAcknowledgement{PacketType::kVideoPush, 3};

}  // namespace packet

/// What precedes every payload on the wire, in both directions.
struct PacketHeader {
  uint32_t length;  ///< Of header and payload together.
  PacketKind kind;
  int16_t status;  ///< The server's result code; 0 from the client.
  uint8_t compressed;
  uint8_t encrypted;
  std::array<uint8_t, 16> reserved;
};
static_assert(sizeof(PacketHeader) == 32);

/// A received packet, unsealed. The payload lives until the packet has been handled.
struct Packet {
  PacketKind kind;
  int16_t status;
  ByteView payload;
};

/// The payload of a media packet begins with a header of this size, which an extension may follow.
inline constexpr size_t kFrameHeaderSize = 32;

/// The bytes at the start of a payload that are never sealed: a media packet's frame header with its extension, else
/// none. Nothing when the payload is too short to hold them.
inline std::optional<size_t> ClearPartSize(PacketKind kind, ByteView payload) {
  constexpr size_t kExtensionSizeOffset = 12;
  if (kind != packet::kLiveFrame && kind != packet::kPlaybackFrame) return 0;
  if (payload.size() < kFrameHeaderSize) return std::nullopt;
  const size_t size = kFrameHeaderSize + LoadLe<uint32_t>(&payload[kExtensionSizeOffset]);
  return size <= payload.size() ? std::optional(size) : std::nullopt;
}

}  // namespace hx
