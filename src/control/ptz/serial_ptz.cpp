#include "control/ptz/serial_ptz.h"

#include "core/copy_out.h"

namespace hx {
namespace {

using Info = HXAPI_SerialPTZProtocolInfo;

constexpr std::pair<const char*, int32_t Info::*> kLimits[] = {
    {"Presets", &Info::presets},
    {"MinAddress", &Info::minAddress},
    {"MaxAddress", &Info::maxAddress},
    {"AutoFocus", &Info::autoFocus},
    {"AutoIris", &Info::autoIris},
    {"ArbCmd", &Info::arbCmd},
    {"Menu", &Info::menu},
    {"Flip", &Info::flip},
    {"ApplePeel", &Info::applePeel},
    {"Delay", &Info::delay},
    {"Pattern", &Info::pattern},
};

void ReadInput(XmlElement input, uint32_t moduleId, CameraPtz& ptz) {
  const auto maxPresets = input.Int("Presets");
  if (!maxPresets) return;
  ptz.protocol = input.Text("Protocol");
  ptz.serialPort = input.Text("SerialPort");
  if (!ReadAttribute(input, "Address", ptz.address)) return;
  ptz.enabled = true;
  ptz.moduleId = moduleId;
  ptz.maxPresets = *maxPresets;
  ReadPtzPresets(input, ptz);
}

}  // namespace

void SerialPtz::ParsePTZ(XmlElement section) {
  // A protocol's id is its position in the bits below the module id.
  const auto moduleId = section.Field("ID", kModuleField);
  if (!moduleId) return;
  for (const XmlElement devices : section.Children("Devices")) ParseDevices(devices, *moduleId);

  constexpr NumberField kPositionField{"protocol position", 0, 0xFFFF};
  std::map<uint32_t, SerialPtzProtocol> protocols;
  uint32_t position = 0;
  for (const XmlElement element : section.Children("Protocol")) {
    // Those after it lie further out still.
    if (!FitsField(element, "position", kPositionField, position)) break;
    const uint32_t id = position++ | *moduleId;
    if (!element.Has("Name")) continue;
    SerialPtzProtocol& protocol = protocols[id];
    protocol.name = element.Text("Name");
    for (const auto& [name, field] : kLimits) ReadAttribute(element, name, protocol.limits.*field);
  }
  protocols_ = SerialPtzProtocols(std::move(protocols));
}

void SerialPtz::ParseDevices(XmlElement devices, uint32_t moduleId) {
  const auto pluginId = devices.Field("ID", kModuleField);
  if (!pluginId) return;
  for (const XmlElement device : devices.Children("Device")) {
    const auto deviceNumber = device.Field("Number", kDeviceNumberField);
    if (!deviceNumber) continue;
    for (const XmlElement input : device.Children("Input")) {
      const auto number = input.Field("Number", kInputField);
      CameraRecord* camera = number ? cameras_.Find(SourceId::Make(*pluginId, *deviceNumber, *number)) : nullptr;
      if (camera) ReadInput(input, moduleId, camera->ptz);
    }
  }
}

int32_t SerialPtz::GetSerialPTZProtocolInfo(uint32_t id, Info& info) const {
  const SerialPtzProtocol* protocol = protocols_.Find(id);
  if (!protocol) return HXAPI_PTZ_PROTOCOL_UNKNOWN;
  if (info.size != sizeof info) return HXAPI_PTZ_PROTOCOL_BAD_SIZE;
  for (const auto& [name, field] : kLimits) info.*field = protocol->limits.*field;
  return TextFields().Copy(protocol->name, info.name, info.nameSize).result();
}

}  // namespace hx
