#include "decode/audio/audio_decoder.h"

#include <hxapi/audio_codecs.h>

#include <algorithm>

#include "decode/audio/aac_decoder.h"

namespace hx {
namespace {

constexpr size_t kMinFrameSize = 4;
/// Beyond any packet. It keeps every count within the 32 bits of the exported codecs.
constexpr size_t kMaxFrameSize = size_t{1} << 28;

std::optional<size_t> DecodeULaw(std::span<int16_t> pcm, ByteView frame) {
  if (pcm.size() < frame.size()) return std::nullopt;
  G711::ULawDecode(pcm.data(), frame.data(), static_cast<unsigned>(frame.size()));
  return frame.size();
}

std::optional<size_t> DecodeImaAdpcm(std::span<int16_t> pcm, ByteView frame) {
  ByteReader reader(frame);
  const auto header = reader.Le<ImaFrameHeader>();
  const ByteView codes = reader.rest();
  const size_t count = 2 * codes.size();
  if (!reader.ok() || header.stepIndex > IMA_ADPCM::kMaxStepIndex || pcm.size() < count) return std::nullopt;
  IMA_ADPCM state{header.predictor, header.stepIndex};
  state.Decode(pcm.data(), codes.data(), 0, static_cast<unsigned>(8 * codes.size()));
  return count;
}

std::optional<size_t> DecodeAac(AacDecoder& decoder, std::span<int16_t> pcm, ByteView frame) {
  // Exactly one AU header: 13 bits of size, then 3 of index.
  constexpr uint16_t kAuHeaderBits = 16;
  ByteReader reader(frame);
  if (reader.Be<uint16_t>() != kAuHeaderBits) return std::nullopt;
  const ByteView accessUnit = reader.Take(reader.Be<uint16_t>() >> 3);
  return reader.ok() ? decoder.Decode(pcm, accessUnit) : std::nullopt;
}

std::optional<size_t> DecodeG726(G726Codec& codec, std::span<int16_t> pcm, ByteView frame) {
  const size_t bits = 8 * frame.size();
  if (pcm.size() < bits / codec.codeSize()) return std::nullopt;
  return codec.Decode({reinterpret_cast<uint8_t*>(pcm.data()), pcm.size_bytes()}, frame, 0, bits) / sizeof(int16_t);
}

}  // namespace

AudioDecoder::AudioDecoder() = default;
AudioDecoder::AudioDecoder(AudioDecoder&&) noexcept = default;
AudioDecoder& AudioDecoder::operator=(AudioDecoder&&) noexcept = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::Open(AudioCodec codec, uint32_t sampleRate, uint32_t bitRate) {
  Close();
  switch (codec) {
    case AudioCodec::kULaw:
    case AudioCodec::kImaAdpcm: break;
    case AudioCodec::kAac:
      aac_ = AacDecoder::Open(sampleRate);
      if (!aac_) return false;
      break;
    case AudioCodec::kG726: g726_.SetCodeSize(G726CodeSize(bitRate)); break;
    default: return false;
  }
  format_ = Format{codec, sampleRate, bitRate};
  return true;
}

bool AudioDecoder::Reopen(AudioCodec codec, uint32_t sampleRate, uint32_t bitRate) {
  return format_ == Format{codec, sampleRate, bitRate} || Open(codec, sampleRate, bitRate);
}

void AudioDecoder::Close() {
  format_.reset();
  aac_.reset();
  g726_.Reset();
}

std::optional<size_t> AudioDecoder::Decode(std::span<int16_t> pcm, ByteView frame) {
  if (!format_ || frame.size() < kMinFrameSize || frame.size() > kMaxFrameSize) return std::nullopt;
  switch (format_->codec) {
    case AudioCodec::kULaw: return DecodeULaw(pcm, frame);
    case AudioCodec::kImaAdpcm: return DecodeImaAdpcm(pcm, frame);
    case AudioCodec::kAac: return DecodeAac(*aac_, pcm, frame);
    case AudioCodec::kG726: return DecodeG726(g726_, pcm, frame);
  }
  return std::nullopt;
}

}  // namespace hx
