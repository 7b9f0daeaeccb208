/*
 * Lends the frame of the running audio event to the host, and keeps its samples once they are
 * decoded, so that asking again costs nothing. The delivery lives on the stack of
 * DeliverLiveAudio, so decoded samples are gone once the event returns.
 */
#include "media/current_audio.h"

#include <memory>
#include <utility>

#include "model/devices/devices.h"

namespace hx {

struct CurrentAudio::AudioDelivery {
  SourceId source;
  ByteView data;
  std::unique_ptr<int16_t[]> samples = nullptr;  ///< Null until the frame is decoded.
  size_t sampleCount = 0;
};

bool CurrentAudio::DeliverLiveAudio(const FrameInfo& info, ByteView data) {
  AudioDelivery delivery{SourceId{info.sourceId}, data};
  if (!devices_.FindDeviceInput(delivery.source)) return false;
  AudioDelivery* const outer = std::exchange(delivery_, &delivery);
  events_.NotifyRecord(HXAPI_EVENT_AUDIO_FRAME, info.sourceId, info);
  delivery_ = outer;
  return true;
}

std::optional<ByteView> CurrentAudio::GetAudioData(bool decoded) {
  if (!delivery_) return std::nullopt;
  if (!decoded) return delivery_->data;
  if (!delivery_->samples && !Decode(*delivery_)) return std::nullopt;
  return AsBytes(delivery_->samples.get(), delivery_->sampleCount * sizeof(int16_t));
}

bool CurrentAudio::Decode(AudioDelivery& delivery) {
  const AudioInputRecord* input = devices_.FindDeviceInput(delivery.source);
  // The count comes from the server, so it is widened before the product and held to 8388608
  // samples before memory is taken.
  if (!input || uint64_t{input->bufferSamples} * sizeof(int16_t) > kMaxDecodedSize) return false;
  AudioDecoder& decoder = decoders_[delivery.source];
  if (!decoder.Reopen(AudioCodec{input->codec}, input->sampleRate, input->bitRate)) return false;

  auto samples = std::make_unique_for_overwrite<int16_t[]>(input->bufferSamples);
  const std::optional<size_t> count = decoder.Decode({samples.get(), input->bufferSamples}, delivery.data);
  // The delivery changes only on success, so a later request tries again.
  if (!count) return false;
  delivery.samples = std::move(samples);
  delivery.sampleCount = *count;
  return true;
}

}  // namespace hx
