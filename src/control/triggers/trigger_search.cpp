#include "control/triggers/trigger_search.h"

#include <set>

#include "model/sources/source_ids.h"

namespace hx {

XmlNode TriggerSearch::AppendSection(XmlNode parent, const char* name, std::string_view module) const {
  return XmlAppendChild(parent, name).Set("ID", static_cast<int32_t>(modules_.GetPluginId(module)));
}

Request TriggerSearch::BeginSearch(int64_t start, int64_t end) const {
  XmlDocument document(kRootElement);
  document.root().Set("Type", 0).Set("Start", static_cast<int32_t>(start)).Set("End", static_cast<int32_t>(end));
  const XmlNode events = AppendSection(document.root(), "Events", kEventModule);
  return {std::move(document), events};
}

bool TriggerSearch::SearchSoftTriggers(int64_t start, int64_t end, std::span<const SourceId> ids) {
  const Request request = BeginSearch(start, end);
  const XmlNode section = AppendSection(request.body, "SoftTriggers", kSoftTriggerModule);
  for (const SourceId id : ids) XmlAppendChild(section, "Input").Set("Number", TriggerNumber(id));
  return requests_.SendRequest(packet::kQuery, request, "search-soft");
}

bool TriggerSearch::SearchInputTriggers(int64_t start, int64_t end, std::span<const SourceId> ids) {
  const Request request = BeginSearch(start, end);
  XmlNode devices;
  XmlNode trigger;
  SourceId previous;
  for (const SourceId id : std::set(ids.begin(), ids.end())) {
    if (id.moduleId() == 0) continue;
    if (id.moduleId() != previous.moduleId())
      devices = XmlAppendChild(request.body, "Devices").Set("ID", id.moduleId());
    if (id.deviceKey() != previous.deviceKey()) {
      trigger = XmlAppendChild(XmlAppendChild(devices, "Device").Set("Number", id.deviceNumber()), "Trigger");
    }
    XmlAppendChild(trigger, "Input").Set("Number", id.value & kPortField.last).Set("Alarm", 1);
    previous = id;
  }
  return requests_.SendRequest(packet::kQuery, request, "search-input");
}

void TriggerSearch::ParseInputTriggerSearchResults(XmlElement events) const {
  for (const XmlElement devices : events.Children("Devices")) {
    const auto module = devices.Field("ID", kModuleField);
    for (const XmlElement device : devices.Children("Device")) {
      const auto deviceNumber = module ? device.Field("Number", kDeviceNumberField) : std::nullopt;
      if (!deviceNumber) continue;
      const SourceId key = SourceId::Make(*module, *deviceNumber);
      for (const XmlElement input : device.Child("Trigger").Children("Input")) {
        const auto number = input.Field("Number", kPortField);
        if (!number || !input.Int("Alarm")) continue;
        for (const XmlElement result : input.Children("Result")) {
          events_.NotifyTimeRange(result, key, *number, HXAPI_EVENT_INPUT_TRIGGER_FOUND);
        }
      }
    }
  }
}

void TriggerSearch::ParseSoftTriggerSearchResults(XmlElement events) const {
  for (const XmlElement section : events.Children("SoftTriggers")) {
    if (!section.Int("ID")) continue;
    for (const XmlElement input : section.Children("Input")) {
      const auto number = input.Field("Number", kTriggerNumberField);
      if (!number) continue;
      const SourceId id = MakeSoftTriggerId(*number, modules_);
      for (const XmlElement result : input.Children("Result")) {
        events_.NotifyTimeRange(result, {}, id.value, HXAPI_EVENT_SOFT_TRIGGER_FOUND);
      }
    }
  }
}

}  // namespace hx
