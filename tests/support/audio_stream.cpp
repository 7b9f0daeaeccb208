/*
 * Computes a repeatable sound and has ffmpeg code it as ADTS and decode that same file again for
 * reference, then swaps the ADTS header of each coded frame for a header section of four bytes.
 */
#include "support/audio_stream.h"

#include <cmath>
#include <cstring>
#include <random>

#include "support/environment.h"
#include "support/video_stream.h"

namespace hx::test {

Pcm MakeSound(size_t samples, int peak) {
  std::minstd_rand random;
  Pcm sound(samples);
  for (size_t i = 0; i < samples; ++i) {
    const double noise = random() % 2001 / 1000.0 - 1;
    const double tone = std::sin(0.1 * i + 0.6 * i * i / samples);
    sound[i] = peak * std::pow(std::sin(i / 700.0), 2) * (0.97 * tone + 0.03 * noise);
  }
  return sound;
}

AacStream MakeAacStream(const Pcm& sound, int sampleRate) {
  const TempFolder folder;
  WriteWholeFile(folder / "in", {reinterpret_cast<const char*>(sound.data()), 2 * sound.size()});
  RunFfmpeg({"-f", "s16le", "-ar", std::to_string(sampleRate), "-i", folder / "in", "-f", "adts", folder / "coded"});
  RunFfmpeg({"-f", "aac", "-i", folder / "coded", "-f", "s16le", folder / "out"});

  AacStream stream;
  const std::string decoded = ReadWholeFile(folder / "out");
  stream.decoded.resize(decoded.size() / 2);
  std::memcpy(stream.decoded.data(), decoded.data(), 2 * stream.decoded.size());

  constexpr size_t kAdtsHeaderSize = 7;
  const std::string coded = ReadWholeFile(folder / "coded");
  for (size_t at = 0; at < coded.size();) {
    const auto* adts = reinterpret_cast<const uint8_t*>(&coded[at]);
    // The ADTS length has 13 bits, spread over three bytes, and includes the header: bytes of 0,
    // 32 and 0 give 256, so 249 of data.
    const size_t size = ((adts[3] & 3) << 11 | adts[4] << 3 | adts[5] >> 5) - kAdtsHeaderSize;
    std::vector<uint8_t> frame(adts + kAdtsHeaderSize - 4, adts + kAdtsHeaderSize + size);
    frame[0] = 0;
    frame[1] = 16;
    // The size goes into the upper 13 bits of two bytes: 249 becomes 7 and 200.
    frame[2] = size >> 5;
    frame[3] = size << 3;
    stream.frames.push_back(std::move(frame));
    at += kAdtsHeaderSize + size;
  }
  return stream;
}

}  // namespace hx::test
