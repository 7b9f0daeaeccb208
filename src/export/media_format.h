#pragma once

#include <array>
#include <cstdint>

#include "core/audio_frame.h"

namespace hx {

/// Four characters in file order.
struct FourCc {
  constexpr FourCc() = default;
  constexpr FourCc(const char (&text)[5]) : characters{text[0], text[1], text[2], text[3]} {}
  bool operator==(const FourCc&) const = default;

  std::array<char, 4> characters{};
};

inline constexpr FourCc kMjpegFourCc = "MJPG";
inline constexpr FourCc kMpeg4FourCc = "DIVX";
inline constexpr FourCc kH264FourCc = "H264";
/// Stands for every other codec. No player knows it.
inline constexpr FourCc kOtherFourCc = "JUNK";

/// The video of an AVI file or a movie.
struct VideoFormat {
  FourCc fourCc;
  int32_t width = 0;
  int32_t height = 0;
  /// The camera's nominal rate. It serves only until the frames' own times are known.
  float framesPerSecond = 0;
};

/// Mono audio, as its input describes it.
struct AudioFormat {
  /// What stands in for a rate of 0.
  static constexpr uint32_t kUsualRate = 8000;

  AudioCodec codec = AudioCodec::kULaw;
  /// As the input states them, uncut: each form of file says whether its headers can hold them.
  uint32_t samplesPerFrame = 0;
  uint32_t sampleRate = kUsualRate;
  /// Bits a second; it sets the size of G.726 code words.
  uint32_t bitRate = 0;
};

enum class SampleKind { kAudio, kKeyFrame, kDeltaFrame };

}  // namespace hx
