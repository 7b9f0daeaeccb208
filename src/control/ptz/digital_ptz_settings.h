#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/id_map.h"
#include "core/xml_document.h"
#include "decode/ptz/digital_ptz_holder.h"
#include "model/devices/devices_parser.h"

namespace hx {

/// A stored position of a digital-PTZ camera. Its sub-mode decides whether the rectangle or the angles count.
struct DigitalPTZPreset {
  static constexpr int32_t kUnknownSubMode = -1;

  std::string name;
  Rect rect;
  PanTiltZoom angles;
  int32_t subMode = kUnknownSubMode;
  /// The element that the server sent, which the list goes back over; none for a preset that the host makes. It lives
  /// in the camera's `sentPresets`, and does not count in a comparison.
  XmlElement sent = {};

  bool operator==(const DigitalPTZPreset& other) const {
    return name == other.name && rect == other.rect && angles == other.angles && subMode == other.subMode;
  }
};

/// Reads all but the name.
void ReadDigitalPTZPreset(DigitalPTZPreset& preset, XmlElement element);

/// Writes the mode and the lens of a dewarping holder as attributes of a `DigPTZ` element; nothing for a crop.
void WriteDewarpMode(const DigitalPTZHolder& holder, XmlNode digPtz);

/// What the server says of one camera's digital PTZ.
struct CameraDigitalPtz {
  /// The pattern for the camera's digital-PTZ cameras. Nothing while it may have none.
  std::optional<DigitalPTZHolder> holder;
  std::map<int32_t, DigitalPTZPreset> presets;
  int32_t maxPresets = 0;
  /// A copy of the `Presets` element, which the presets' `sent` elements belong to, and the `Preset` elements of it
  /// that the list lacks, without a name or a number: the list goes back with them as they came.
  std::shared_ptr<const XmlDocument> sentPresets;
  std::vector<XmlElement> unlistedPresets;
};

/// The digital-PTZ settings of the server's cameras. Every configuration replaces them.
class DigitalPTZSettings final : private DeviceListener {
 public:
  /// `parser` must outlive this object, which listens to it.
  explicit DigitalPTZSettings(DevicesParser& parser) { parser.AddListener(*this); }
  DigitalPTZSettings(const DigitalPTZSettings&) = delete;
  DigitalPTZSettings& operator=(const DigitalPTZSettings&) = delete;

  /// Null unless the camera with exactly this id has digital PTZ.
  const DigitalPTZHolder* FindHolder(SourceId camera) const;
  /// Empty for a camera of which the server said nothing. Valid until the next call.
  CameraDigitalPtz& Of(SourceId camera) { return cameras_.FindOrAdd(camera.value); }

 private:
  void OnDevicesCleared() override { cameras_.Clear(); }
  void OnVideoInput(XmlElement input, SourceId camera, const IpDeviceRecord& device) override {
    ParseDigitalPTZ(input.Child("DigPTZ"), camera, device);
  }
  void ParseDigitalPTZ(XmlElement digPtz, SourceId camera, const IpDeviceRecord& device);

  IdMap<CameraDigitalPtz> cameras_;
};

}  // namespace hx
