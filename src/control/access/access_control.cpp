#include "control/access/access_control.h"

#include <bitset>

#include "core/copy_out.h"
#include "model/devices/device_plugins.h"

namespace hx {
namespace {

HXAPI_EventRecord TimedRecord(SourceId panel, XmlElement element) {
  HXAPI_EventRecord record{.sourceId = panel.value};
  ReadAttribute(element, "Time", record.time);
  ReadAttribute(element, "Milliseconds", record.milliseconds);
  return record;
}

/// Cut toward zero; 0 when it is missing or does not fit.
int32_t ReadState(XmlElement input) {
  const double state = input.Real("State").value_or(0);
  return state > INT32_MIN - 1.0 && state < INT32_MAX + 1.0 ? static_cast<int32_t>(state) : 0;
}

}  // namespace

void AccessControl::ParseAccessDevicesSection(DocumentKind kind, XmlElement root) {
  std::map<SourceId, AccessControlDevice> panels;
  for (const XmlElement section : root.Children("AccessDevices")) {
    // One without an id ends the sections; one whose id lies outside the field is skipped alone.
    if (section.Misfits("ID", kModuleField)) continue;
    const auto pluginId = section.UInt("ID");
    if (!pluginId) break;
    if (kind == DocumentKind::kConfig) {
      ParseConfig(*pluginId, section, panels);
    } else {
      ParseStatus(*pluginId, section);
    }
  }
  if (kind == DocumentKind::kConfig) panels_ = SortedTable(std::move(panels));
}

void AccessControl::ParseConfig(uint32_t pluginId, XmlElement section,
                                std::map<SourceId, AccessControlDevice>& panels) {
  const auto description = std::make_shared<const std::string>(section.Text("Description"));
  if (section.Has("Description")) {
    plugins_.Append({.id = pluginId,
                     .description = *description,
                     .accessControl = true,
                     .templates = std::make_shared<DeviceTemplates>(ReadDeviceTemplates(section))});
  }

  // The section speaks for the panels that do not say.
  const int32_t secondLogin = IntAttributeOrZero(section, "RequireSecondLogin");
  const int32_t accessCode = IntAttributeOrZero(section, "RequireAccessCode");
  for (const XmlElement element : section.Children("Device")) {
    const auto number = element.Field("Number", kDeviceNumberField);
    if (!number) continue;
    AccessControlDevice& panel = panels[SourceId::Make(pluginId, *number)];
    panel.ParseAccessControlDevice(element);
    panel.pluginId = pluginId;
    panel.pluginDescription = description;
    panel.requireSecondLogin = element.Int("RequireSecondLogin").value_or(secondLogin) != 0;
    panel.requireAccessCode = element.Int("RequireAccessCode").value_or(accessCode) != 0;
  }
}

// Only a configuration adds or removes records, so they stay where they are while the host's callback runs.
void AccessControl::ParseStatus(uint32_t pluginId, XmlElement section) {
  for (const XmlElement device : section.Children("Device")) {
    const auto number = device.Field("Number", kDeviceNumberField);
    if (!number) continue;
    const SourceId key = SourceId::Make(pluginId, *number);
    const AccessControlDevice* panel = panels_.Find(key);
    if (!panel) continue;

    if (device.Has("Connected")) {
      events_.NotifyRecord(HXAPI_EVENT_ACCESS_CONNECTION, IntAttributeOrZero(device, "Connected"),
                           TimedRecord(key, device));
    }
    for (const XmlElement input : device.Children("Input")) RaiseInputAlarm(key, input);
    for (const XmlElement element : device.Children("Operator")) {
      if (!panel->operatorId.empty() && element.Text("ID") == panel->operatorId) RaiseOperatorStatus(key, element);
    }
  }
}

void AccessControl::RaiseInputAlarm(SourceId key, XmlElement input) {
  const auto number = input.Field("ID", kPortField);
  const auto alarm = input.UInt("Alarm");
  if (!number || !alarm) return;
  const std::string_view user = input.Text("User");

  HXAPI_EventRecord record = TimedRecord(key, input);
  record.kind = user.empty() ? 0 : HXAPI_ACCESS_NAMES_USER;
  record.flags = static_cast<uint8_t>(input.UInt("Alert").value_or(0) | *alarm * HXAPI_ACCESS_ALARM);
  record.extra = key.value | *number;
  ReadAttribute(input, "Delay", record.endTime);

  userText_ = user.data();
  events_.NotifyRecord(HXAPI_EVENT_ACCESS_ALARM, ReadState(input), record);
  userText_ = "";
}

void AccessControl::RaiseOperatorStatus(SourceId key, XmlElement element) const {
  const auto connected = element.Int("Connected");
  if (!connected) return;
  std::vector<HXAPI_AccessInputResult> results;
  for (const XmlElement input : element.Children("Input")) {
    if (const auto id = input.Field("ID", kPortField))
      results.push_back({key.value | *id, IntAttributeOrZero(input, "Error")});
  }
  const HXAPI_AccessOperatorStatus status{key.value, results.empty() ? nullptr : results.data(),
                                          static_cast<uint32_t>(results.size())};
  events_.NotifyRecord(HXAPI_EVENT_ACCESS_OPERATOR, *connected, status);
}

const AccessControlInput* AccessControl::FindInput(SourceId id) const {
  const AccessControlDevice* panel = FindPanel({id.deviceKey()});
  return panel ? panel->FindInput(id) : nullptr;
}

std::optional<uint32_t> AccessControl::NextFreeDeviceNumber(uint32_t pluginId,
                                                            const DeviceConnection& connection) const {
  std::bitset<SourceId::kDeviceNumbers> used;
  for (const auto& [key, panel] : panels_) {
    if (panel.pluginId != pluginId) continue;
    if (panel.address == connection.address && panel.port == connection.port) return std::nullopt;
    used.set(key.deviceNumber());
  }
  for (uint32_t number = 1; number < used.size(); ++number) {
    if (!used[number]) return number;
  }
  return std::nullopt;
}

SourceId AccessControl::GetAccessControlSensorId(SourceId key, uint32_t index) const {
  const AccessControlDevice* panel = FindPanel(key);
  const auto number = panel ? panel->inputs.KeyAt(index) : std::nullopt;
  return {number ? key.value | static_cast<uint32_t>(*number) : 0};
}

int32_t AccessControl::GetAccessControlSensorInfo(HXAPI_AccessControlSensorInfo& info) const {
  if (info.size < HX_END_OF(HXAPI_AccessControlSensorInfo, memberCount)) return HXAPI_ACCESS_GET_TOO_SMALL;
  const SourceId id{info.id};
  const AccessControlInput* input = FindInput(id);
  return input ? input->CopyOut({id.deviceKey()}, info) : HXAPI_ACCESS_GET_UNKNOWN;
}

int32_t AccessControl::GetTemplateDeviceProperty(SourceId key, HXAPI_TemplateValue& info, uint32_t index) const {
  if (!rights_.MayConfigure()) return HXAPI_TEMPLATE_NO_RIGHTS;
  const AccessControlDevice* panel = FindPanel(key);
  return panel ? panel->CopyTemplateProperty(info, index) : HXAPI_TEMPLATE_UNKNOWN;
}

}  // namespace hx
