#include "control/ptz/digital_ptz_settings.h"

#include <utility>

#include "model/devices/device_record.h"

namespace hx {
namespace {

constexpr std::pair<const char*, int32_t DewarpParameters::*> kLensAttributes[] = {
    {"Lens", &DewarpParameters::lens},     {"Position", &DewarpParameters::position},
    {"Scroll", &DewarpParameters::scroll}, {"X", &DewarpParameters::x},
    {"Y", &DewarpParameters::y},           {"R", &DewarpParameters::r},
};

/// The dewarp mode that the element names, if the plug-in lets the device use it; else the normal mode.
int32_t AllowedMode(XmlElement digPtz, const IpDeviceRecord& device) {
  constexpr int32_t kNone = CDigitalPTZ::kNormalMode;
  if (DewarpLibrary::GetLoadState() == DewarpLibrary::kNotLoaded) DewarpLibrary::EnsureLoaded();
  const int32_t mode = DewarpLibrary::GetModeFromName(std::string(digPtz.Text("Mode")));
  if (mode == kNone) return kNone;
  const int32_t ownMode = DewarpLibrary::GetModeForCamera(device.vendor(), device.name, device.address);
  const bool allowed = mode == ownMode || (ownMode == kNone && !DewarpLibrary::IsCameraSpecificMode(mode));
  return allowed && DewarpLibrary::IsDewarpMode(mode) ? mode : kNone;
}

}  // namespace

void ReadDigitalPTZPreset(DigitalPTZPreset& preset, XmlElement element) {
  ReadAttribute(element, "Left", preset.rect.x);
  ReadAttribute(element, "Top", preset.rect.y);
  ReadAttribute(element, "Width", preset.rect.width);
  ReadAttribute(element, "Height", preset.rect.height);
  ReadAttribute(element, "Pan", preset.angles.pan);
  ReadAttribute(element, "Tilt", preset.angles.tilt);
  ReadAttribute(element, "Zoom", preset.angles.zoom);
  preset.subMode = IntAttributeOrZero(element, "SubMode");
  // Only a dewarped view has angles.
  if (preset.subMode == 0 && preset.angles != PanTiltZoom{}) preset.subMode = 1;
}

void WriteDewarpMode(const DigitalPTZHolder& holder, XmlNode digPtz) {
  const int32_t mode = holder->GetMode();
  if (mode == CDigitalPTZ::kNormalMode || !DewarpLibrary::IsDewarpMode(mode)) return;
  digPtz.Set("Mode", DewarpLibrary::GetModeName(mode));
  const DewarpParameters parameters = holder.GetParameters().value_or(DewarpParameters{});
  for (const auto& [name, field] : kLensAttributes) {
    if (parameters.*field != 0) digPtz.Set(name, parameters.*field);
  }
}

const DigitalPTZHolder* DigitalPTZSettings::FindHolder(SourceId camera) const {
  const CameraDigitalPtz* settings = cameras_.Find(camera.value);
  return settings && settings->holder ? &*settings->holder : nullptr;
}

void DigitalPTZSettings::ParseDigitalPTZ(XmlElement digPtz, SourceId camera, const IpDeviceRecord& device) {
  if (!digPtz || digPtz.Int("Enabled") == 0) {
    if (CameraDigitalPtz* earlier = cameras_.Find(camera.value)) earlier->holder.reset();
    return;
  }

  CameraDigitalPtz& settings = Of(camera) = CameraDigitalPtz();
  DewarpParameters parameters;
  for (const auto& [name, field] : kLensAttributes) ReadAttribute(digPtz, name, parameters.*field);
  settings.holder.emplace().SetDewarp(AllowedMode(digPtz, device), parameters);

  settings.sentPresets = std::make_shared<const XmlDocument>(XmlDocument::Copy(digPtz.Child("Presets")));
  const XmlElement presets = settings.sentPresets->root();
  ReadAttribute(presets, "MaxPresets", settings.maxPresets);
  for (const XmlElement element : presets.Children("Preset")) {
    const auto number = element.Int("Number");
    DigitalPTZPreset preset{.sent = element};
    if (!number || !ReadAttribute(element, "Name", preset.name)) {
      settings.unlistedPresets.push_back(element);
      continue;
    }
    ReadDigitalPTZPreset(preset, element);
    settings.presets[*number] = std::move(preset);
  }
}

}  // namespace hx
