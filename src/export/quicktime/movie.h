#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "export/quicktime/atoms.h"

namespace hx::quicktime {

/// A length that is known before the samples are. It sets the speed of the video and the text.
struct AnnouncedLength {
  double seconds = 1;
  uint32_t frames = 0;  ///< 0: nothing is announced.
};

struct VideoTrack {
  VideoFormat format;
  AnnouncedLength announced;
  Bytes mpeg4Header;
  Bytes sps;
  Bytes pps;
  Samples samples;
  std::vector<uint32_t> keyFrames;  ///< Counted from 1.
};

struct SoundTrack {
  AudioFormat format;
  Samples samples;
};

struct TextTrack {
  AtomBase description;
  Samples samples;
};

/// All that the movie atom says.
struct Movie {
  uint32_t created = 0;
  VideoTrack video;
  std::optional<TextTrack> text;
  std::optional<SoundTrack> sound;  ///< Of G.711 u-law, IMA ADPCM or AAC.
};

/// The movie atom, for video frames that are `intervalMs` apart; that is not 0. The sound begins `soundDelayMs` after
/// the first picture.
QuickTimeContainer GetMovie(const Movie& movie, uint32_t intervalMs, uint32_t soundDelayMs = 0);

/// A bound on the size of the movie atom, which still holds after one more sample that brings no headers.
uint64_t MovieSizeBound(const Movie& movie);

}  // namespace hx::quicktime
