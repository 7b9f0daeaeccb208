#include "model/devices/camera_record.h"

#include "core/copy_out.h"

namespace hx {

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
