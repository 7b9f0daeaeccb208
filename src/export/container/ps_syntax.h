// The container's data file: an MPEG-2 program stream (ISO/IEC 13818-1) with private fields.
#pragma once

#include <array>
#include <cstdint>

#include "core/bytes.h"
#include "export/container/ps_records.h"

namespace hx {

/// Every packet is a multiple of this long; the index counts lengths and positions in it.
inline constexpr uint32_t kPsBlockSize = 32;
/// Packets are shorter than this: their length code has 22 bits.
inline constexpr uint32_t kPsPacketLimit = 4 << 20;
inline constexpr size_t kPsMaxExpandedExtension = 116;
inline constexpr uint8_t kPsFlagBits = 0xE0;

inline constexpr uint64_t kPsDigestOffset = 88;
/// Where the first packet lies.
inline constexpr uint64_t kPsDataStart = 1978;

/// The pack header and the program stream map, which has no CRC. The digest is still zero.
Bytes PsFileStart(const PsFileHeaderInfo& header, const PsSlots& slots);

/// The fixed beginning of a PES packet.
struct PsPacketHeader {
  using Timestamp = std::array<uint8_t, 5>;
  using LengthCode = std::array<uint8_t, 3>;

  static constexpr LengthCode kNoLength{0xFF, 0xFF, 0xFF};
  static LengthCode EncodeLength(uint32_t length);

  /// The header of a frame's packet of `length` bytes, of which `extensionSize` and `fill` are not payload. The stream
  /// id, the mode and the previous length are left to the caller.
  static PsPacketHeader For(const PsFrameInfo& frame, uint32_t length, size_t extensionSize, size_t fill);

  void SetModeAndTag(uint8_t mode, uint8_t tag);

  uint8_t slot() const;
  uint8_t flags() const { return flagsAndType & kPsFlagBits; }
  bool isDeltaFrame() const { return (flagsAndType & 3) > 1; }
  size_t fill() const;
  uint32_t timeOfDay() const;

  std::array<uint8_t, 3> startCode{0, 0, 1};
  uint8_t streamId = 0;
  std::array<uint8_t, 2> wrappedLength{};
  std::array<uint8_t, 2> hasTimestampsAndExtension{0x80, 0xC1};
  uint8_t headerDataLength = 0;
  Timestamp presentationTime{};
  Timestamp decodingTime{};
  uint8_t hasSecondExtension = 0x0F;
  uint8_t extensionFieldLength = 0;
  LengthCode previousLength{};
  LengthCode length{};
  uint8_t flagsAndType = 0;
  uint8_t modeAndTag = 0;
  uint8_t fillCount = 0;
  uint16_t date = 0;
};
static_assert(sizeof(PsPacketHeader) == kPsBlockSize);

/// Makes four bytes of every three, with marker bits that keep start codes out.
Bytes ExpandPsExtension(ByteView extension);

}  // namespace hx
