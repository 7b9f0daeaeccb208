/*
 * Assigns streams to container slots and converts between calendar times and the packed form that
 * packets carry. PsStreams counts video and audio separately and derives each stream id from the
 * slot, which lets a packet header find its slot again from the id alone. A time is split into a
 * 16-bit date and the milliseconds of its day; UnpackPsDate joins them again.
 */
#include "export/container/ps_records.h"

#include <algorithm>
#include <chrono>

namespace hx {
namespace {

namespace chrono = std::chrono;

constexpr uint32_t kFirstYear = 2000;
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kMsPerDay = 1000 * kSecondsPerDay;

constexpr uint8_t kMjpegStreamType = 128;  // The other video codecs follow by number.
// The low four bits of an id count the streams of its kind, so sixteen of each is the most that
// fits. PsPacketHeader::slot() reads the kind from the bits above.
constexpr uint8_t kFirstAudioStreamId = 0xC0;
constexpr uint8_t kFirstMjpegStreamId = 0xD0;
constexpr uint8_t kFirstVideoStreamId = 0xE0;

// The hour wraps at 24, so a caller with a longer time of day has to advance the date itself.
PsTime MakeTime(chrono::year_month_day date, uint32_t secondOfDay, uint32_t millisecond) {
  return {.year = static_cast<uint32_t>(static_cast<int>(date.year())),
          .month = static_cast<unsigned>(date.month()),
          .day = static_cast<unsigned>(date.day()),
          .hour = secondOfDay / 3600 % 24,
          .minute = secondOfDay / 60 % 60,
          .second = secondOfDay % 60,
          .millisecond = millisecond};
}

}  // namespace

std::optional<uint8_t> PsStreams::AddVideo(int32_t codecNumber, int32_t width, int32_t height, std::string_view name) {
  if (videoCount_ == kPsSlotsPerKind) return std::nullopt;
  // A byte of sixteens each: a wider picture, as one of 4096, is stated as wide as the byte can say.
  const auto in16s = [](int32_t pixels) { return static_cast<uint8_t>(std::clamp(pixels / 16, 0, int{UINT8_MAX})); };
  // Both families share one counter: a third video stream gets 0xD2 or 0xE2, and slot 2 either
  // way.
  const uint8_t firstId = codecNumber == 0 ? kFirstMjpegStreamId : kFirstVideoStreamId;
  slots_[videoCount_] = {.streamType = static_cast<uint8_t>(kMjpegStreamType + int64_t{codecNumber}),
                         .streamId = static_cast<uint8_t>(firstId + videoCount_),
                         .widthIn16s = in16s(width),
                         .heightIn16s = in16s(height),
                         .name = std::string(name)};
  return videoCount_++;
}

bool PsStreams::Holds(const AudioFormat& format) {
  // 48000 Hz can be stated, 96000 Hz cannot.
  return format.samplesPerFrame <= UINT16_MAX && format.sampleRate <= UINT16_MAX;
}

std::optional<uint8_t> PsStreams::AddAudio(const AudioFormat& format, std::string_view name) {
  // Checked before a slot is filled, so a refused format uses none up.
  if (audioCount_ == kPsSlotsPerKind || !Holds(format)) return std::nullopt;
  slots_[kPsSlotsPerKind + audioCount_] = {.streamType = static_cast<uint8_t>(format.codec),
                                           .streamId = static_cast<uint8_t>(kFirstAudioStreamId + audioCount_),
                                           .name = std::string(name),
                                           .samplesPerFrame = static_cast<uint16_t>(format.samplesPerFrame),
                                           .sampleRate = static_cast<uint16_t>(format.sampleRate)};
  return static_cast<uint8_t>(kPsSlotsPerKind + audioCount_++);
}

PsTime PsTimeFromUtc(uint32_t seconds, uint16_t milliseconds) {
  // The seconds count from 1970, the epoch of sys_days: 86400 gives midnight of 2 January 1970.
  return MakeTime(chrono::sys_days(chrono::days(seconds / kSecondsPerDay)), seconds % kSecondsPerDay, milliseconds);
}

uint16_t PackPsDate(const PsTime& time) {
  // Seven bits of year, four of month, five of day: 17 May 2024 becomes 24 << 9 | 5 << 5 | 17 =
  // 0x30B1. The years 2000 to 2127 can be told apart; others wrap into that range.
  return static_cast<uint16_t>(((time.year - kFirstYear) & 127) << 9 | (time.month & 15) << 5 | (time.day & 31));
}

uint32_t PsTimeOfDay(const PsTime& time) {
  return ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond;
}

PsTime UnpackPsDate(uint16_t packedDate, uint32_t timeOfDay) {
  chrono::year_month_day date(chrono::year(static_cast<int>(kFirstYear) + (packedDate >> 9)),
                              chrono::month(packedDate >> 5 & 15u), chrono::day(packedDate & 31u));
  // 90000000 ms are 25 hours, which gives 01:00 on the next day. One day is enough for times read
  // from a packet, as 33 bits of 90 kHz ticks end after about 26.5 hours. An invalid date is left
  // as it is, because converting it to sys_days has no dependable result.
  if (timeOfDay >= kMsPerDay && date.ok()) date = chrono::sys_days(date) + chrono::days(1);
  return MakeTime(date, timeOfDay / 1000, timeOfDay % 1000);
}

}  // namespace hx
