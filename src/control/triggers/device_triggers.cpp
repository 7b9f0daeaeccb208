#include "control/triggers/device_triggers.h"

#include <algorithm>

#include "core/copy_out.h"
#include "model/devices/device_record.h"
#include "platform/clock.h"

namespace hx {
namespace {

/// Inputs and outputs take all the bits below the device number.
constexpr uint32_t kPortMask = kPortField.last;
constexpr int64_t kMillisecondsPerSecond = 1000;

SourceId DeviceOf(SourceId port) { return {port.value & ~kPortMask}; }
uint32_t PositionOf(SourceId input) { return input.value & kPortMask; }

}  // namespace

DeviceTriggers::DeviceTriggers(DevicesParser& parser, Sources& sources, RequestSender& requests,
                               const EventSink& events)
    : requests_(requests), events_(events) {
  parser.AddListener(*this);
  sources.Register(SourceKind::kDeviceTrigger, [this](SourceId id) { return IsInputTriggerValid(id); });
}

void DeviceTriggers::ParseDeviceTriggers(DocumentKind kind, XmlElement element, SourceId key,
                                         const IpDeviceRecord& device) {
  const XmlElement trigger = element.Child("Trigger");
  if (kind == DocumentKind::kConfig) {
    // A device that a configuration lists twice has what its last listing says, and nothing of an earlier one.
    if (Ports* ports = ports_.Find(key.value)) *ports = {};
    if (trigger) ParseConfig(trigger, key);
  } else if (trigger && device.enabled) {
    ParseStatus(trigger, key);
  }
}

void DeviceTriggers::ParseConfig(XmlElement trigger, SourceId key) {
  Ports& ports = ports_.FindOrAdd(key.value);
  // An input's id is its position, so only as many as the port bits can tell apart have one.
  int32_t remaining = std::min(IntAttributeOrZero(trigger, "Inputs"), static_cast<int32_t>(kPortMask + 1));
  for (XmlElement input = trigger.Child("Input"); input && remaining > 0; input = input.NextSibling("Input")) {
    ports.inputNames.emplace_back(input.Text("Name"));
    --remaining;
  }
  for (const XmlElement output : trigger.Children("Output")) {
    if (output.Misfits("Number", kPortField)) continue;
    TriggerPort port = RecordRead<TriggerPort>(output);
    const SourceId id{key.value | port.number};
    ports.outputs[id] = std::move(port);
  }
}

void DeviceTriggers::ParseStatus(XmlElement trigger, SourceId key) const {
  for (const XmlElement input : trigger.Children("Input")) {
    const auto number = input.Field("Number", kPortField);
    if (!number) continue;
    events_.NotifyTimedAlarm(HXAPI_EVENT_INPUT_TRIGGER, input, {.sourceId = key.value, .extra = *number + 1});
  }
  for (const XmlElement output : trigger.Children("Output")) {
    const auto number = output.Field("Number", kPortField);
    // With an `Action` it is a client's request, not yet the output's state.
    if (!number || output.Has("Action")) continue;
    events_.NotifyTimedAlarm(HXAPI_EVENT_OUTPUT_TRIGGER, output, {.sourceId = key.value, .extra = *number});
  }
}

const DeviceTriggers::Ports& DeviceTriggers::PortsOf(SourceId device) const {
  static const Ports kNone;
  const Ports* ports = ports_.Find(device.value);
  return ports ? *ports : kNone;
}

bool DeviceTriggers::IsInputTriggerValid(SourceId id) const {
  return PositionOf(id) < PortsOf(DeviceOf(id)).inputNames.size();
}

bool DeviceTriggers::GetInputTriggerName(SourceId device, uint32_t number, char* buffer, uint32_t size) const {
  const std::vector<std::string>& names = PortsOf(device).inputNames;
  if (number == 0 || number > names.size()) return false;
  CopyTextCut(names[number - 1], buffer, size);
  return true;
}

bool DeviceTriggers::GetInputTriggerNameEx(SourceId id, char* buffer, uint32_t size) const {
  return GetInputTriggerName(DeviceOf(id), PositionOf(id) + 1, buffer, size);
}

SourceId DeviceTriggers::GetOutputTriggerId(SourceId device, uint32_t index) const {
  const auto& outputs = PortsOf(device).outputs;
  return index < outputs.size() ? std::next(outputs.begin(), index)->first : SourceId{};
}

bool DeviceTriggers::GetOutputTriggerInfo(SourceId id, HXAPI_OutputTriggerInfo& info) const {
  const auto& outputs = PortsOf(DeviceOf(id)).outputs;
  const auto found = outputs.find(id);
  if (found == outputs.end() || info.size < sizeof info) return false;
  const TriggerPort& port = found->second;
  info.name = port.name.c_str();
  info.flags = 0;
  if (!port.normallyLow) info.flags |= HXAPI_OUTPUT_NORMALLY_HIGH;
  if (port.relay) info.flags |= HXAPI_OUTPUT_RELAY;
  return true;
}

bool DeviceTriggers::SetOutputTrigger(SourceId id, bool on) {
  const Request request = requests_.BuildRequestEnvelope();
  const XmlNode devices = XmlAppendChild(request.body, "Devices").Set("ID", id.moduleId());
  const XmlNode device = XmlAppendChild(devices, "Device").Set("Number", id.deviceNumber());
  const int64_t now = UtcMilliseconds();
  XmlAppendChild(XmlAppendChild(device, "Trigger"), "Output")
      .Set("Number", PositionOf(id))
      .Set("Time", static_cast<uint32_t>(now / kMillisecondsPerSecond))
      .Set("Milliseconds", now % kMillisecondsPerSecond)
      .Set("Action", -1)
      .Set("Alarm", on);
  return requests_.SendRequest(packet::kImmediateAction, request, "otrig-set");
}

}  // namespace hx
