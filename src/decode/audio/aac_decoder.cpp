#include "decode/audio/aac_decoder.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/audio_frame.h"

namespace hx {
namespace {

/// A damaged stream can decode to any value, infinities and NaN included.
int16_t ToSample(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::rint(std::clamp(value * 32768.f, -32768.f, 32767.f)));
}

std::optional<size_t> CopyFirstChannel(std::span<int16_t> pcm, const AVFrame& frame) {
  const auto count = static_cast<size_t>(frame.nb_samples);
  if (frame.format != AV_SAMPLE_FMT_FLTP || count > pcm.size()) return std::nullopt;
  const auto* values = reinterpret_cast<const float*>(frame.data[0]);
  std::transform(values, values + count, pcm.begin(), ToSample);
  return count;
}

}  // namespace

std::unique_ptr<AacDecoder> AacDecoder::Open(uint32_t sampleRate) {
  const AvcodecLibrary* av = AvcodecLibrary::Get();
  const AVCodec* codec = av ? av->avcodec_find_decoder(AV_CODEC_ID_AAC) : nullptr;
  if (!codec) return nullptr;

  AvPtr<AVCodecContext> context = MakeAvContext(*codec);
  const uint16_t config = AacStreamConfig(sampleRate);
  context->extradata = static_cast<uint8_t*>(av->av_mallocz(sizeof config + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!context->extradata) throw std::bad_alloc();
  context->extradata_size = sizeof config;
  StoreBe(context->extradata, config);
  if (av->avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return std::unique_ptr<AacDecoder>(new AacDecoder(std::move(context)));
}

std::optional<size_t> AacDecoder::Decode(std::span<int16_t> pcm, ByteView accessUnit) {
  // An empty packet could be taken for the end of the stream.
  if (accessUnit.empty()) return std::nullopt;
  const AvcodecLibrary& av = *AvcodecLibrary::Get();
  FillAvPacket(*packet_, accessUnit);
  const auto receive = [&] { return av.avcodec_receive_frame(context_.get(), frame_.get()) == 0; };
  if (av.avcodec_send_packet(context_.get(), packet_.get()) < 0 || !receive()) return std::nullopt;

  const std::optional<size_t> count = CopyFirstChannel(pcm, *frame_);
  // Whatever else hides in the unit must not come out in place of the next one.
  while (receive()) continue;
  return count;
}

}  // namespace hx
