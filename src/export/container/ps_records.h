// What the recording container's writer is given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "export/media_format.h"

namespace hx {

/// The video slots come first, then as many audio slots.
inline constexpr size_t kPsSlotsPerKind = 16;
inline constexpr size_t kPsSlots = 2 * kPsSlotsPerKind;

struct PsFileHeaderInfo {
  /// In `packetMode`: each frame brings its own mode.
  static constexpr uint8_t kModePerFrame = 0x80;

  uint8_t packetMode = 0xFF;  ///< Its low two bits go into every packet.
  std::array<uint8_t, 19> userData{};
  std::string title;
  uint8_t keyLength = 32;  ///< How many bytes of the key enter the digest.
};

struct PsStreamInfo {
  uint8_t streamType = 0;  ///< The codec byte; 0 for an empty slot.
  uint8_t streamId = 0;
  uint8_t widthIn16s = 0;
  uint8_t heightIn16s = 0;
  // The mode and the tag of the slot's ready packets.
  uint8_t packetMode = 0;
  uint8_t packetTag = 0;
  std::array<uint8_t, 18> userData{};
  std::string name;
  bool audioFlag = false;
  uint16_t samplesPerFrame = 0;
  uint16_t sampleRate = 0;
};

using PsSlots = std::array<PsStreamInfo, kPsSlots>;

/// Hands out the slots of a container. Each Add gives the slot, or nothing when those of its kind are used up, or
/// when the stream map cannot state the sound.
class PsStreams {
 public:
  /// Whether the stream map can state the sound's frame size and rate: it has 16 bits for each.
  static bool Holds(const AudioFormat& format);

  std::optional<uint8_t> AddVideo(int32_t codecNumber, int32_t width, int32_t height, std::string_view name);
  std::optional<uint8_t> AddAudio(const AudioFormat& format, std::string_view name);

  const PsSlots& slots() const { return slots_; }

 private:
  PsSlots slots_;
  uint8_t videoCount_ = 0;
  uint8_t audioCount_ = 0;
};

/// A calendar time in UTC.
struct PsTime {
  uint32_t year = 0;
  uint32_t month = 0;
  uint32_t day = 0;
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  uint32_t millisecond = 0;

  bool operator==(const PsTime&) const = default;
};

PsTime PsTimeFromUtc(uint32_t seconds, uint16_t milliseconds);
uint16_t PackPsDate(const PsTime& time);
/// Milliseconds since midnight.
uint32_t PsTimeOfDay(const PsTime& time);
/// The inverse of the two. A time of day of 24 hours or more lies in the following day.
PsTime UnpackPsDate(uint16_t packedDate, uint32_t timeOfDay);

struct PsFrameInfo {
  uint16_t slot = 0;
  uint8_t frameType = 0;
  uint8_t info = 0;  ///< Its top three bits are the frame's flags.
  PsTime time;
  uint16_t presentationOffsetMs = 0;
  uint8_t packetMode = 0;  ///< Two bits.
  uint8_t packetTag = 0;   ///< Four bits.
  ByteView extension;      ///< Groups of three bytes.
  ByteView payload;
  /// A packet of another container, without its fill. When there is one, only `slot` and `info` count beside it.
  ByteView readyPacket;
};

}  // namespace hx
