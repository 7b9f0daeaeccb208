#include "export/avi/avi_headers.h"

#include <algorithm>
#include <numeric>

#include "export/avi/riff_writer.h"

namespace hx {
namespace {

constexpr uint32_t kVideoQuality = 7500;
constexpr uint32_t kHasIndexFlag = 0x10;
constexpr float kMaxFramesPerSecond = 1e9f;
/// An IMA ADPCM block begins with the predictor and the step index.
constexpr uint32_t kImaStateSize = 4;
/// The wave format counts a block's samples, its state and two for each further byte, in 16 bits.
constexpr uint32_t kImaMaxBlockBytes = kImaStateSize + (UINT16_MAX - 1) / 2;

/// The chunk "avih".
struct MainHeader {
  uint32_t microsecondsPerFrame = 0;
  uint32_t maxBytesPerSecond = 0;
  uint32_t paddingGranularity = 0;
  uint32_t flags = 0;
  uint32_t totalFrames = 0;
  uint32_t initialFrames = 0;
  uint32_t streams = 0;
  uint32_t suggestedBufferSize = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::array<uint32_t, 4> reserved{};
};

struct BitmapInfoHeader {
  uint32_t size = sizeof(BitmapInfoHeader);
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  FourCc compression;
  uint32_t imageSize = 0;
  std::array<uint32_t, 4> unused{};
};

/// The block that the stream header's sample size and the wave format's block align name, and what it holds.
struct AudioBlock {
  uint16_t formatTag;
  uint16_t bitsPerSample;
  uint32_t bytes;
  uint32_t bytesPerSecond;
  /// How long a block plays, in samples times `fineness`.
  uint32_t scale;
  uint32_t fineness = 1;
};

/// The sound is timed by its bytes, at the input's own rate: a byte of G.711, a frame of IMA ADPCM (as long as the
/// first one that was written), the fewest bytes of G.726 that end with a whole code word.
AudioBlock AudioBlockOf(const AudioFormat& audio, uint32_t rate, uint32_t imaBlockBytes) {
  switch (audio.codec) {
    case AudioCodec::kImaAdpcm: {
      // A longer frame is more than the wave format can state, and plays as blocks of the longest it can.
      const uint32_t bytes = std::clamp(imaBlockBytes, kImaStateSize + 1, kImaMaxBlockBytes);
      const uint32_t samples = (bytes - kImaStateSize) * 2;
      return {0x0011, 4, bytes, static_cast<uint32_t>(uint64_t{rate} * bytes / samples), samples};
    }
    case AudioCodec::kG726: {
      // Players cut a frame into blocks and decode each alone, so a block is the fewest bytes that end with a whole
      // code word: 1, 3, 1 and 5 bytes for 2 to 5 bits.
      const unsigned bits = G726CodeSize(audio.bitRate);
      const unsigned bytes = std::lcm(bits, 8u) / 8;
      // Such a block plays a few samples only; finer units keep its length exact.
      constexpr uint32_t kFineness = kG726Fineness;
      return {0x0045, static_cast<uint16_t>(bits), bytes, rate * bits / 8, 8 * bytes / bits * kFineness, kFineness};
    }
    case AudioCodec::kAac: return {0x706D, 8, kAacFrameSamples, rate, kAacFrameSamples};
    default: return {0x0007, 8, 1, rate, 1};
  }
}

void AddStreamList(RiffWriter& riff, const AviStream& stream) {
  riff.BeginList("strl");
  riff.Chunk("strh", BytesOf(stream.header));
  riff.Chunk("strf", stream.format);
  riff.EndList();
}

}  // namespace

AviStream AviVideoStream(const VideoFormat& video) {
  // The comparison also keeps out a rate that is not a number.
  const float rate = video.framesPerSecond >= 1 ? std::min(video.framesPerSecond, kMaxFramesPerSecond) : 1;
  AviStream stream{"00dc",
                   {.type = "vids",
                    .handler = video.fourCc,
                    .scale = 1,
                    .rate = static_cast<uint32_t>(rate),
                    .quality = kVideoQuality,
                    .right = static_cast<uint16_t>(video.width),
                    .bottom = static_cast<uint16_t>(video.height)}};
  ByteWriter(stream.format)
      .Le(BitmapInfoHeader{.width = video.width,
                           .height = video.height,
                           .compression = video.fourCc,
                           .imageSize = static_cast<uint32_t>(video.width) * static_cast<uint32_t>(video.height) * 3});
  return stream;
}

uint32_t ImaBlockBytes(const AudioFormat& audio) { return audio.samplesPerFrame / 2 + kImaStateSize; }

AviStream AviAudioStream(const AudioFormat& audio, uint32_t imaBlockBytes) {
  const uint32_t rate = audio.sampleRate ? audio.sampleRate : AudioFormat::kUsualRate;
  const AudioBlock block = AudioBlockOf(audio, rate, imaBlockBytes);
  AviStream stream{"01wb",
                   {.type = "auds", .scale = block.scale, .rate = rate * block.fineness, .sampleSize = block.bytes}};

  const bool ima = audio.codec == AudioCodec::kImaAdpcm;
  const uint16_t channels = 1;
  const uint16_t extraSize = ima ? sizeof(uint16_t) : 0;
  ByteWriter format(stream.format);
  format.Le(block.formatTag).Le(channels).Le(rate).Le(block.bytesPerSecond);
  format.Le(static_cast<uint16_t>(block.bytes)).Le(block.bitsPerSample).Le(extraSize);
  // The block's starting state is its first sample, and each further byte holds two.
  if (ima) format.Le(static_cast<uint16_t>((block.bytes - kImaStateSize) * 2 + 1));
  return stream;
}

Bytes AviHeaders(const AviStream& video, const AviStream* audio, uint64_t samplesSize, uint64_t indexSize) {
  const uint64_t microseconds = uint64_t{1'000'000} * video.header.scale / video.header.rate;
  const MainHeader main{
      .microsecondsPerFrame = static_cast<uint32_t>(std::min<uint64_t>(microseconds, UINT32_MAX)),
      .flags = indexSize ? kHasIndexFlag : 0,
      .totalFrames = video.header.length,
      .streams = audio ? 2u : 1u,
      .suggestedBufferSize = std::max(video.header.suggestedBufferSize, audio ? audio->header.suggestedBufferSize : 0),
      .width = video.header.right,
      .height = video.header.bottom};

  RiffWriter riff("AVI ");
  riff.BeginList("hdrl");
  riff.Chunk("avih", BytesOf(main));
  AddStreamList(riff, video);
  if (audio) AddStreamList(riff, *audio);
  riff.EndList();
  riff.BeginList("movi");
  riff.Skip(samplesSize);
  riff.EndList();
  riff.Skip(indexSize);
  return std::move(riff).Finish();
}

}  // namespace hx
