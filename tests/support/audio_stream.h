// Sound for tests. Nothing here needs GoogleTest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx::test {

using Pcm = std::vector<int16_t>;

/// A rising tone with a little noise, whose loudness swells up to `peak` and fades. Always the same.
Pcm MakeSound(size_t samples, int peak = 12000);

struct AacStream {
  /// As a server sends them: each is one access unit of 1024 samples behind its header section.
  std::vector<std::vector<uint8_t>> frames;
  /// ffmpeg's own decoding of all of them.
  Pcm decoded;
};

/// Encodes with the ffmpeg command. Throws std::runtime_error when that fails.
AacStream MakeAacStream(const Pcm& sound, int sampleRate);

}  // namespace hx::test
