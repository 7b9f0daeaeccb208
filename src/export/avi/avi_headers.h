#pragma once

#include <array>
#include <cstdint>

#include "core/bytes.h"
#include "export/media_format.h"

namespace hx {

/// The chunk "strh". A stream plays `rate / scale` samples a second.
struct AviStreamHeader {
  FourCc type;
  FourCc handler;
  uint32_t flags = 0;
  uint16_t priority = 0;
  uint16_t language = 0;
  uint32_t initialFrames = 0;
  uint32_t scale = 0;
  uint32_t rate = 0;
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t suggestedBufferSize = 0;
  uint32_t quality = 0;
  uint32_t sampleSize = 0;
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
};
static_assert(sizeof(AviStreamHeader) == 56);

struct AviStream {
  FourCc chunkId;
  AviStreamHeader header;
  Bytes format;  ///< The chunk "strf".
};

/// G.726 is timed in units this much finer than its rate.
inline constexpr uint32_t kG726Fineness = 1000;
/// The highest sample rate whose finest units a stream header can count in its 32 bits.
inline constexpr uint32_t kAviMaxSampleRate = UINT32_MAX / kG726Fineness;

/// The first stream of a file.
AviStream AviVideoStream(const VideoFormat& video);
/// The second stream of a file. A block of IMA ADPCM is a whole frame of `imaBlockBytes`, its starting state included.
AviStream AviAudioStream(const AudioFormat& audio, uint32_t imaBlockBytes);
/// The bytes of a frame of IMA ADPCM that the input says it sends, its starting state included.
uint32_t ImaBlockBytes(const AudioFormat& audio);

/// A file up to its first sample. `audio` may be null. The sizes are those of all sample chunks and of the index chunk.
Bytes AviHeaders(const AviStream& video, const AviStream* audio, uint64_t samplesSize, uint64_t indexSize);

}  // namespace hx
