/*
 * Builds frames at fixed times, and turns bytes and open descriptors into values that tests can
 * compare.
 */
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "export/export_writer.h"
#include "support/crypto_helpers.h"
#include "support/environment.h"
#include "support/fake_disk.h"

namespace hx::test {

/// 2024-02-28 23:59:50 UTC.
inline constexpr int64_t kStartMs = 1709164790000;

enum FrameType : uint8_t { kAudio, kKey, kDelta };

using enum WriteResult;

// An offset of 40 gives second 1709164790 and millisecond 40; an offset of 10000 reaches the leap
// day.
inline ExportFrame FrameAt(int64_t offsetMs, FrameType type, ByteView data, uint8_t slot = 0, uint8_t info = 0) {
  const int64_t time = kStartMs + offsetMs;
  return {slot, type, info, static_cast<uint32_t>(time / 1000), static_cast<uint16_t>(time % 1000), data};
}

inline std::string Hex(std::string_view bytes) { return crypto::ToHex(AsBytes(bytes)); }

/// Hexadecimal digits without the blanks that group them.
inline std::string Digits(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The iterator's own descriptor is counted too, which cancels out when two counts are compared.
inline auto OpenDescriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

}  // namespace hx::test
