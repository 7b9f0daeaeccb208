#pragma once

#include <map>

#include "decode/audio/audio_encoder.h"
#include "model/devices/device_listener.h"

namespace hx {

class Devices;
class RequestSender;

/// Sends the host's sound to the loudspeaker of a device.
class TalkBack final : public DeviceListener {
 public:
  /// Both must outlive this object.
  TalkBack(const Devices& devices, RequestSender& requests) : devices_(devices), requests_(requests) {}

  /// `data` is PCM, or when `raw` a frame in the input's codec. Returns whether one frame was queued.
  bool SendAudio(SourceId input, bool raw, ByteView data);
  /// Sends one frame of any type, stamped with the present time. Returns whether it was queued.
  bool SendAudioFrame(uint8_t frameType, uint32_t streamId, ByteView data);

 private:
  void OnDevicesCleared() override { encoders_.clear(); }
  /// The input's encoder, started afresh when its codec or bit rate changed. Null for a codec that cannot be encoded.
  AudioEncoder* FindEncoder(SourceId input, AudioCodec codec, uint32_t bitRate);

  const Devices& devices_;
  RequestSender& requests_;
  std::map<SourceId, AudioEncoder> encoders_;
};

}  // namespace hx
