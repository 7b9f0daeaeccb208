#pragma once

#include <map>
#include <span>
#include <vector>

#include "core/event_sink.h"
#include "model/devices/device_listener.h"

// The video inputs and encoders under a `Device` element and under each of its `Context` children.

namespace hx {

class Cameras;

/// The `extra` of an event for which the server gave no status code.
inline constexpr uint32_t kNoStatus = 0xFFFFFFFF;

/// The device, or context of a device, whose inputs are being read.
struct InputOwner {
  uint32_t pluginId;
  uint32_t deviceNumber;
  uint32_t context = 0;

  SourceId key() const { return SourceId::Make(pluginId, deviceNumber); }
  SourceId Camera(uint32_t input) const { return SourceId::Make(pluginId, deviceNumber, input, context); }
  /// Audio belongs to the device, whatever the context.
  SourceId Audio(uint32_t input) const { return {key().value | SourceId::kAudioBit | input}; }
};

/// Makes the cameras and audio streams of one device of a configuration. What a context says of PTZ and deblocking
/// holds for the contexts after it too.
class CameraConfigParser {
 public:
  CameraConfigParser(Cameras& cameras, std::span<DeviceListener* const> listeners, InputOwner owner,
                     IpDeviceRecord& device)
      : cameras_(cameras), listeners_(listeners), owner_(owner), device_(device) {}

  // Both take the `Device` element, in this order.
  void ParseDevice(XmlElement device);
  void ParseContexts(XmlElement device);

 private:
  struct Sequence;

  void TakePtz(XmlElement ptz);
  void ParseCamera(XmlElement element);
  void ParseInput(XmlElement input, uint32_t number);
  /// `input` is the channel's, or the sequence's, and kNoInput when the sequence has none for it.
  void ParseChannel(XmlElement channel, int32_t encoder, int32_t number, uint32_t input, const Sequence* sequence);
  void ParseAudioChannel(XmlElement channel, uint32_t input);

  Cameras& cameras_;
  std::span<DeviceListener* const> listeners_;
  InputOwner owner_;
  IpDeviceRecord& device_;

  bool deblock_ = false;
  bool contextPtz_ = false;
  int32_t ptzEnabled_ = 0;
  uint32_t ptzSupported_ = 0;
  std::map<uint32_t, XmlElement> presetsByInput_;
  // Presets are read last, once for each camera, however often the document repeats its input.
  std::map<SourceId, XmlElement> presetsToRead_;
};

/// Raises the events of the known cameras and audio inputs under a `Device` or `Context` element of a status.
void ParseCameraStatus(XmlElement element, const InputOwner& owner, const IpDeviceRecord& device,
                       const Cameras& cameras, const EventSink& events);

}  // namespace hx
