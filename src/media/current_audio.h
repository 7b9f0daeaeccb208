#pragma once

#include <map>
#include <optional>

#include "core/event_sink.h"
#include "decode/audio/audio_decoder.h"
#include "media/media_frame.h"
#include "model/devices/device_listener.h"

namespace hx {

class Devices;

/// Raises the audio event, and holds its frame for the host to fetch meanwhile. A frame is decoded only when the host
/// asks for that. Deliveries may nest.
class CurrentAudio final : public DeviceListener {
 public:
  /// The most bytes of samples in one frame. The server states how many to expect.
  static constexpr uint64_t kMaxDecodedSize = 16 << 20;

  CurrentAudio(const Devices& devices, const EventSink& events) : devices_(devices), events_(events) {}

  /// Returns false, without an event, when the source is no audio input.
  bool DeliverLiveAudio(const FrameInfo& info, ByteView data);

  /// The frame as received, or its samples. Nothing outside a delivery, and when it cannot be decoded.
  std::optional<ByteView> GetAudioData(bool decoded);

 private:
  struct AudioDelivery;

  void OnDevicesCleared() override { decoders_.clear(); }
  bool Decode(AudioDelivery& delivery);

  const Devices& devices_;
  const EventSink& events_;
  std::map<SourceId, AudioDecoder> decoders_;
  AudioDelivery* delivery_ = nullptr;
};

}  // namespace hx
