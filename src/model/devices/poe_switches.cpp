#include "model/devices/poe_switches.h"

#include <array>
#include <set>

#include "core/copy_out.h"
#include "model/devices/devices.h"

namespace hx {
namespace {

constexpr int16_t kNotReported = -1;

/// What a port may draw, in watts.
int16_t PowerBudget(int16_t powered, int16_t powerClass) {
  constexpr std::array<int16_t, 5> kWattsByClass{15, 4, 7, 15, 30};
  if (powered <= 0 || powerClass < 0) return kNotReported;
  const auto index = static_cast<size_t>(powerClass);
  return index < kWattsByClass.size() ? kWattsByClass[index] : int16_t{0};
}

/// Completes `status`, which holds what the switch says for all its ports.
HXAPI_PoePortStatus ReadPortStatus(XmlElement port, HXAPI_PoePortStatus status) {
  const auto read = [&](const char* attribute, auto& field) {
    if (!ReadAttribute(port, attribute, field)) field = kNotReported;
  };
  ReadAttribute(port, "Time", status.time);
  ReadAttribute(port, "Milliseconds", status.milliseconds);
  read("Number", status.port);
  read("Present", status.present);
  read("Powered", status.powered);
  read("Fault", status.fault);
  read("Class", status.powerClass);
  read("OverPower", status.overPower);
  read("OverCurrent", status.overCurrent);
  read("UnderVoltage", status.underVoltage);
  read("Current", status.current);
  read("Voltage", status.voltage);
  read("Power", status.power);
  status.powerBudget = PowerBudget(status.powered, status.powerClass);
  return status;
}

}  // namespace

PoeSwitch PoeSwitch::Read(XmlElement element) {
  std::map<int32_t, Port> ports;
  for (const XmlElement port : element.Children("Port")) {
    const auto number = port.Int("Number");
    if (number) ports[*number] = {std::string(port.Text("Name")), std::string(port.Text("MACAddress"))};
  }
  return {.maxPower = IntAttributeOrZero(element, "MaxPower"),
          .rows = IntAttributeOrZero(element, "Rows"),
          .columns = IntAttributeOrZero(element, "Cols"),
          .ports = SortedTable(std::move(ports))};
}

void PoeSwitches::OnDevice(DocumentKind kind, XmlElement element, SourceId key, const IpDeviceRecord& /*device*/) {
  if (kind != DocumentKind::kConfig) return;
  // The last listing of a device that a configuration lists twice holds.
  const XmlElement description = element.Child("PoE");
  if (!description) {
    switches_.erase(key);
    return;
  }
  switches_[key] = PoeSwitch::Read(description);
  if (switches_[key].ports.empty()) switches_.erase(key);
}

void PoeSwitches::OnDeviceStatus(XmlElement element, const IpDeviceRecord& device, const HXAPI_EventRecord& record) {
  const PoeSwitch* poe = Find({record.sourceId});
  if (!poe) return;
  for (const XmlElement report : element.Children("PoE")) {
    HXAPI_PoePortStatus common{.time = record.time, .milliseconds = record.milliseconds, .deviceId = record.sourceId};
    if (ReadAttribute(report, "Temperature", common.temperature) && device.temperatureLimit > 0) {
      events_.NotifyRecord(HXAPI_EVENT_DEVICE_TEMPERATURE, common.temperature > device.temperatureLimit, record);
    }
    for (const XmlElement port : report.Children("Port")) {
      const auto number = port.Int("Number");
      if (number && poe->ports.Find(*number))
        events_.NotifyRecord(HXAPI_EVENT_POE_PORT, 0, ReadPortStatus(port, common));
    }
  }
}

const PoeSwitch* PoeSwitches::Find(SourceId device) const {
  const auto found = switches_.find(device);
  return found == switches_.end() ? nullptr : &found->second;
}

int32_t PoeSwitches::WhyNoSwitch(SourceId device) const {
  return devices_.Find(device) ? HXAPI_POE_NO_SWITCH : HXAPI_POE_UNKNOWN_DEVICE;
}

int32_t PoeSwitches::GetPoeDeviceInfo(SourceId device, HXAPI_PoeDeviceInfo& info) const {
  if (info.size != sizeof info) return HXAPI_POE_BAD_SIZE;
  const PoeSwitch* poe = Find(device);
  if (!poe) return WhyNoSwitch(device);
  info.portCount = static_cast<uint32_t>(poe->ports.size());
  info.maxPower = poe->maxPower;
  info.rows = poe->rows;
  info.columns = poe->columns;
  return HXAPI_OK;
}

int32_t PoeSwitches::GetPoePortInfo(SourceId device, uint32_t index, HXAPI_PoePortInfo& info) const {
  if (info.size != sizeof info) return HXAPI_POE_BAD_SIZE;
  const PoeSwitch* poe = Find(device);
  if (!poe) return WhyNoSwitch(device);
  if (index >= poe->ports.size()) return HXAPI_POE_BAD_INDEX;
  const auto& [number, port] = *poe->ports.At(index);
  info.number = number;
  return TextFields()
      .Copy(port.name, info.name, info.nameSize)
      .Copy(port.macAddress, info.macAddress, info.macAddressSize)
      .result();
}

int32_t PoeSwitches::PoePollRequest() {
  if (switches_.empty()) return HXAPI_POE_NOTHING_TO_POLL;
  std::set<uint32_t> plugins;
  for (const auto& [key, poe] : switches_) plugins.insert(key.moduleId());
  const Request request = requests_.BuildRequestEnvelope();
  for (const uint32_t plugin : plugins) XmlAppendChild(request.body, "Devices").Set("ID", plugin).Set("Poll", true);
  return requests_.SendRequest(packet::kImmediateAction, request, "PoE poll") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t PoeSwitches::PowerCyclePoePort(SourceId device, int32_t port) {
  if (!devices_.Find(device)) return HXAPI_POE_CYCLE_UNKNOWN_DEVICE;
  const PoeSwitch* poe = Find(device);
  if (!poe) return HXAPI_POE_CYCLE_NO_SWITCH;
  if (!poe->ports.Find(port)) return HXAPI_POE_CYCLE_UNKNOWN_PORT;
  const Request request = requests_.BuildRequestEnvelope("Devices");
  request.body.Set("ID", device.moduleId());
  const XmlNode element = XmlAppendChild(request.body, "Device").Set("Number", device.deviceNumber());
  XmlAppendChild(XmlAppendChild(element, "PoE"), "Port").Set("Number", port).Set("Reset", true);
  return requests_.SendRequest(packet::kImmediateAction, request, "PoE reset") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
