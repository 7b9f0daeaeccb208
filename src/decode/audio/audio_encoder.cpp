#include "decode/audio/audio_encoder.h"

#include <hxapi/audio_codecs.h>

namespace hx {
namespace {

int16_t SampleAt(ByteView pcm, size_t index) { return LoadLe<int16_t>(&pcm[index * sizeof(int16_t)]); }

Bytes EncodeULaw(ByteView pcm, size_t count) {
  Bytes frame(count);
  for (size_t i = 0; i < count; ++i) frame[i] = G711::ULawEncode(SampleAt(pcm, i));
  return frame;
}

Bytes EncodeImaAdpcm(ByteView pcm, size_t count) {
  IMA_ADPCM coder{};
  coder.EncodeInit(SampleAt(pcm, 0), SampleAt(pcm, count > 1 ? 1 : 0));
  Bytes frame(sizeof(ImaFrameHeader) + (count + 1) / 2);
  StoreLe(frame.data(), ImaFrameHeader{.predictor = coder.predictor, .stepIndex = coder.stepIndex});
  for (size_t i = 0; i < count; ++i) {
    frame[sizeof(ImaFrameHeader) + i / 2] |= static_cast<uint8_t>(coder.Encode(SampleAt(pcm, i)) << (i % 2 * 4));
  }
  return frame;
}

}  // namespace

bool AudioEncoder::SetCodec(AudioCodec codec, uint32_t bitRate) {
  codec_ = codec;
  bitRate_ = bitRate;
  g726_.Reset();
  g726_.SetCodeSize(G726CodeSize(bitRate));
  return codec == AudioCodec::kULaw || codec == AudioCodec::kImaAdpcm || codec == AudioCodec::kG726;
}

Bytes AudioEncoder::Encode(ByteView pcm) {
  const size_t count = pcm.size() / sizeof(int16_t);
  if (count == 0) return {};
  switch (codec_) {
    case AudioCodec::kULaw: return EncodeULaw(pcm, count);
    case AudioCodec::kImaAdpcm: return EncodeImaAdpcm(pcm, count);
    case AudioCodec::kG726: {
      Bytes frame((count * g726_.codeSize() + 7) / 8);
      g726_.Encode(frame, 0, pcm);
      return frame;
    }
    default: return {};
  }
}

}  // namespace hx
