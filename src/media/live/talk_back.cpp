/*
 * Sends the host's sound to a device. SendAudio finds the input's record, encodes PCM unless the
 * data is raw, and hands the frame to SendAudioFrame, which puts a time-stamped header before it
 * and queues both as one packet. Encoders are kept between calls, one per input.
 */
#include "media/live/talk_back.h"

#include "connection/request_sender.h"
#include "media/media_frame.h"
#include "model/devices/devices.h"
#include "platform/clock.h"

namespace hx {

bool TalkBack::SendAudio(SourceId input, bool raw, ByteView data) {
  const AudioInputRecord* record = devices_.FindDeviceInput(input);
  if (!record || !record->output) return false;
  if (raw) return SendAudioFrame(HXAPI_FRAME_AUDIO, record->streamId, data);

  // Samples are 16 bits wide: 5 bytes would end in half a sample and are refused.
  if (data.size() % sizeof(int16_t) != 0) return false;
  AudioEncoder* encoder = FindEncoder(input, AudioCodec{record->codec}, record->bitRate);
  const Bytes frame = encoder ? encoder->Encode(data) : Bytes();
  return !frame.empty() && SendAudioFrame(HXAPI_FRAME_AUDIO, record->streamId, frame);
}

AudioEncoder* TalkBack::FindEncoder(SourceId input, AudioCodec codec, uint32_t bitRate) {
  const auto found = encoders_.find(input);
  if (found != encoders_.end() && !found->second.Differs(codec, bitRate)) return &found->second;
  // The outdated encoder must go first, since emplace keeps an existing entry. If the new codec is
  // then refused, the input has no encoder and the next call tries again.
  if (found != encoders_.end()) encoders_.erase(found);
  AudioEncoder encoder;
  return encoder.SetCodec(codec, bitRate) ? &encoders_.emplace(input, encoder).first->second : nullptr;
}

bool TalkBack::SendAudioFrame(uint8_t frameType, uint32_t streamId, ByteView data) {
  const int64_t nowMs = UtcMilliseconds();
  // One clock reading gives both parts: 1700000000123 ms becomes 1700000000 s and 123 ms.
  const MediaFrameHeader header{.streamId = streamId,
                                .seconds = static_cast<uint32_t>(nowMs / 1000),
                                .milliseconds = static_cast<uint16_t>(nowMs % 1000),
                                .frameType = frameType};
  // In this direction the header is sealed with the sound.
  Bytes payload;
  ByteWriter(payload).Le(header).Put(data);
  return requests_.Send(packet::kLiveFrame, payload);
}

}  // namespace hx
