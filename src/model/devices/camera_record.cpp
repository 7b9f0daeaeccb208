/*
 * Reads stream numbers and PTZ presets from XML and copies caption settings out to the host's
 * structure. ReadPtzPresets keeps its own copy of the XML, which the elements stored in the
 * presets point into.
 */
#include "model/devices/camera_record.h"

#include <cstdint>

#include "core/copy_out.h"
#include "core/source_id.h"

namespace hx {

std::optional<uint32_t> ReadStreamNumber(XmlElement element, const char* attribute) {
  constexpr NumberField kStreamField{"signed stream number", INT32_MIN, INT32_MAX};
  const auto number = element.Field(attribute, kStreamField);
  if (!number) return std::nullopt;
  // Widened to 64 bits so that -2147483648 can be negated; -5 gives 5.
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

// Positions are appended, so `preset` must come in without any. A tour without a position is
// passed over.
bool ReadPtzPreset(XmlElement element, PtzPreset& preset) {
  if (!ReadAttribute(element, "Name", preset.name)) return false;
  for (const XmlElement tour : element.Children("Tour")) {
    if (const auto position = tour.Int("Position")) preset.tourPositions.push_back(*position);
  }
  return true;
}

void ReadPtzPresets(XmlElement owner, CameraPtz& ptz) {
  ptz.presets.clear();
  ptz.unlistedPresets.clear();
  // The old elements are gone by now, as they belong to the document that this replaces. The loop
  // walks the copy and not `owner`, so that the stored elements live as long as it does.
  ptz.sentPresets = std::make_shared<const XmlDocument>(XmlDocument::Copy(owner));
  for (const XmlElement element : ptz.sentPresets->root().Children("Preset")) {
    const auto number = element.Int("Number");
    PtzPreset preset{.sent = element};
    if (!number || !ReadPtzPreset(element, preset)) {
      ptz.unlistedPresets.push_back(element);
      continue;
    }
    // Of two presets with the same number the later one stays.
    ptz.presets[*number] = std::move(preset);
  }
}

}  // namespace hx
