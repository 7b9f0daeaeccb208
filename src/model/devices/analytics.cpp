#include "model/devices/analytics.h"

#include <algorithm>

#include "core/copy_out.h"
#include "model/devices/devices.h"

namespace hx {

void Analytics::ParseAnalytics(DocumentKind kind, XmlElement root) {
  for (const XmlElement section : root.Children("Analytics")) {
    if (section.Misfits("ID", kModuleField)) continue;
    const auto pluginId = section.UInt("ID");
    if (!pluginId) return;
    for (const XmlElement device : section.Children("Device")) {
      const auto deviceNumber = device.Field("Number", kDeviceNumberField);
      if (!deviceNumber) continue;
      for (const XmlElement input : device.Children("Input")) {
        const auto number = input.Field("Number", kInputField);
        if (number) ParseRules(kind, SourceId::Make(*pluginId, *deviceNumber, *number), input);
      }
    }
  }
}

void Analytics::ParseRules(DocumentKind kind, SourceId source, XmlElement input) {
  const SourceId key{source.deviceKey()};
  IpDeviceRecord* device = devices_.Find(key);
  if (!device) return;
  for (const XmlElement rule : input.Children("Rule")) {
    const auto id = rule.Int("ID");
    if (!id) continue;
    if (kind == DocumentKind::kConfig) {
      rules_[key].push_back({*id, std::string(rule.Text("Name"))});
      device->capabilities |= HXAPI_DEVICE_ANALYTICS;
    } else {
      events_.NotifyTimedAlarm(HXAPI_EVENT_ANALYTICS, rule,
                               {.sourceId = source.value, .extra = static_cast<uint32_t>(*id)});
    }
  }
}

std::span<const AnalyticsRule> Analytics::RulesOf(SourceId device) const {
  const auto found = rules_.find(device);
  return found == rules_.end() ? std::span<const AnalyticsRule>() : found->second;
}

const AnalyticsRule* Analytics::FindRule(SourceId device, int32_t id) const {
  const auto rules = RulesOf(device);
  const auto found = std::ranges::find(rules, id, &AnalyticsRule::id);
  return found == rules.end() ? nullptr : &*found;
}

int32_t Analytics::GetAnalyticsRuleName(SourceId device, int32_t id, char* buffer, uint32_t& size) const {
  const AnalyticsRule* rule = FindRule(device, id);
  if (!rule) return HXAPI_FAILED;
  if (NeededSize(rule->name) > size) return static_cast<int32_t>(NeededSize(rule->name));
  CopyTextWhole(rule->name, buffer, size);
  return HXAPI_OK;
}

}  // namespace hx
