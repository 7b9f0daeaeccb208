#include "control/ptz/ptz_config_request.h"

namespace hx {
namespace {

/// Returns the `Device` element or, `inContext`, the `Context` in it.
XmlNode AppendDevice(XmlNode parent, const CameraRecord& camera, bool inContext) {
  const XmlNode devices = XmlAppendChild(parent, "Devices").Set("ID", static_cast<int32_t>(camera.pluginId));
  const XmlNode device = XmlAppendChild(devices, "Device").Set("Number", static_cast<int32_t>(camera.deviceNumber));
  return inContext ? XmlAppendChild(device, "Context").Set("Number", static_cast<int32_t>(camera.context)) : device;
}

XmlNode AppendPreset(XmlNode parent, int32_t number, const std::string& name) {
  return XmlAppendChild(parent, "Preset").Set("Number", number).Set("Name", name);
}

/// Returns the element that takes the camera's mechanical presets.
XmlNode AppendPresetOwner(XmlNode root, const CameraRecord& camera) {
  const CameraPtz& ptz = camera.ptz;
  if (ptz.moduleId == 0) {
    const XmlNode owner = XmlAppendChild(AppendDevice(root, camera, ptz.inContext), "PTZ").Set("Enabled", true);
    return XmlAppendChild(owner, "Presets").Set("Input", camera.input);
  }
  const XmlNode section = XmlAppendChild(root, "PTZ").Set("ID", static_cast<int32_t>(ptz.moduleId));
  return XmlAppendChild(AppendDevice(section, camera, false), "Input")
      .Set("Number", camera.input)
      .Set("Protocol", ptz.protocol)
      .Set("SerialPort", ptz.serialPort)
      .Set("Address", ptz.address);
}

/// A preset that the server sent goes back over its element, so that what the host left alone keeps all that the
/// server wrote of it; only a changed name or tour is written anew.
void WritePtzPreset(XmlNode owner, int32_t number, const PtzPreset& preset) {
  if (!preset.sent) {
    const XmlNode element = AppendPreset(owner, number, preset.name);
    for (const int32_t position : preset.tourPositions) XmlAppendChild(element, "Tour").Set("Position", position);
    return;
  }
  PtzPreset read;
  ReadPtzPreset(preset.sent, read);
  const XmlNode element = XmlAppendCopy(owner, preset.sent);
  if (preset.name != read.name) element.Set("Name", preset.name);
  if (preset.tourPositions != read.tourPositions) {
    XmlRemoveChildren(element, "Tour");
    for (const int32_t position : preset.tourPositions) XmlAppendChild(element, "Tour").Set("Position", position);
  }
}

constexpr const char* kPositionAttributes[] = {"Left", "Top", "Width", "Height", "Pan", "Tilt", "Zoom"};

void WriteDigitalPosition(XmlNode element, const DigitalPTZPreset& preset, const DigitalPTZHolder& view) {
  if (view->CheckSetting(preset.subMode)) {
    const Rect rect = preset.rect;
    element.Set("Left", rect.x).Set("Top", rect.y).Set("Width", rect.width).Set("Height", rect.height);
  } else {
    element.Set("Pan", preset.angles.pan).Set("Tilt", preset.angles.tilt).Set("Zoom", preset.angles.zoom);
  }
}

/// As WritePtzPreset. A changed position replaces all of the old one, rectangle or angles.
void WriteDigitalPreset(XmlNode owner, int32_t number, const DigitalPTZPreset& preset, const DigitalPTZHolder& view) {
  if (!preset.sent) {
    WriteDigitalPosition(AppendPreset(owner, number, preset.name).Set("SubMode", preset.subMode), preset, view);
    return;
  }
  DigitalPTZPreset read;
  ReadAttribute(preset.sent, "Name", read.name);
  ReadDigitalPTZPreset(read, preset.sent);
  const XmlNode element = XmlAppendCopy(owner, preset.sent);
  if (preset.name != read.name) element.Set("Name", preset.name);
  if (preset.subMode != read.subMode || preset.rect != read.rect || preset.angles != read.angles) {
    for (const char* attribute : kPositionAttributes) element.Unset(attribute);
    WriteDigitalPosition(element.Set("SubMode", preset.subMode), preset, view);
  }
}

/// The server's presets that a list lacks go back as they came, unless the host has made one of that number.
template <typename Presets>
void AppendUnlisted(XmlNode owner, const std::vector<XmlElement>& unlisted, const Presets& presets) {
  for (const XmlElement element : unlisted) {
    const auto number = element.Int("Number");
    if (!number || !presets.contains(*number)) XmlAppendCopy(owner, element);
  }
}

bool Send(RequestSender& requests, const Request& request) {
  return requests.SendRequest(packet::kConfigChange, request, "PTZ-config");
}

}  // namespace

bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera, const std::map<int32_t, PtzPreset>& presets) {
  const Request request = requests.BuildRequestEnvelope();
  const XmlNode owner = AppendPresetOwner(request.body, camera);
  for (const auto& [number, preset] : presets) WritePtzPreset(owner, number, preset);
  AppendUnlisted(owner, camera.ptz.unlistedPresets, presets);
  return Send(requests, request);
}

bool SendPTZConfig(RequestSender& requests, const CameraRecord& camera, const CameraDigitalPtz& settings,
                   const std::map<int32_t, DigitalPTZPreset>& presets, const DigitalPTZHolder& view) {
  const Request request = requests.BuildRequestEnvelope();
  const XmlNode device = AppendDevice(request.body, camera, static_cast<int32_t>(camera.context) > 0);
  const XmlNode input = XmlAppendChild(XmlAppendChild(device, "Video"), "Input").Set("Number", camera.input);
  const XmlNode digPtz = XmlAppendChild(input, "DigPTZ").Set("Enabled", true);
  WriteDewarpMode(view, digPtz);

  const XmlNode owner = XmlAppendChild(digPtz, "Presets").Set("MaxPresets", settings.maxPresets);
  for (const auto& [number, preset] : presets) WriteDigitalPreset(owner, number, preset, view);
  AppendUnlisted(owner, settings.unlistedPresets, presets);
  return Send(requests, request);
}

}  // namespace hx
