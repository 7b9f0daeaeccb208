#include "model/devices/camera_record.h"

#include <cstdint>

#include "core/copy_out.h"
#include "core/source_id.h"

namespace hx {

std::optional<uint32_t> ReadStreamNumber(XmlElement element, const char* attribute) {
  constexpr NumberField kStreamField{"signed stream number", INT32_MIN, INT32_MAX};
  const auto number = element.Field(attribute, kStreamField);
  if (!number) return std::nullopt;
  const int64_t value = static_cast<int32_t>(*number);
  return static_cast<uint32_t>(value < 0 ? -value : value);
}

bool OnScreenDisplay::CopyOut(HXAPI_CameraOSDInfo& info) const {
  if (info.size != sizeof info) return false;
  CopyTextCutAndMeasure(fontFace, info.fontFace, info.fontFaceSize);
  info.fontColor = info.color = color;
  info.fontSize = fontSize;
  info.flags = flags;
  info.position = position;
  info.fontFamily = fontFamily;
  info.fontStyle = fontStyle;
  info.fontWeight = fontWeight;
  return true;
}

std::map<int32_t, PtzPreset> ReadPtzPresets(XmlElement owner) {
  std::map<int32_t, PtzPreset> presets;
  for (const XmlElement element : owner.Children("Preset")) {
    const auto number = element.Int("Number");
    PtzPreset preset;
    if (!number || !ReadAttribute(element, "Name", preset.name)) continue;
    for (const XmlElement tour : element.Children("Tour")) {
      if (const auto position = tour.Int("Position")) preset.tourPositions.push_back(*position);
    }
    presets[*number] = std::move(preset);
  }
  return presets;
}

}  // namespace hx
