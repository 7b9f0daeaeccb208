#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "model/devices/devices_parser.h"

namespace hx {

struct AnalyticsRule {
  int32_t id;
  std::string name;
};

/// The rules by which devices analyse their video, and the alarms that these raise.
class Analytics final : private DeviceListener {
 public:
  /// Listens to `parser`, which must not run after this object is gone. Marks the `devices` that have rules.
  Analytics(DevicesParser& parser, Devices& devices, const EventSink& events) : devices_(devices), events_(events) {
    parser.AddListener(*this);
  }

  /// Reads the `Analytics` sections of a document, up to the first without an id.
  void ParseAnalytics(DocumentKind kind, XmlElement root);

  /// The rules of all its inputs. Valid until the next configuration.
  std::span<const AnalyticsRule> RulesOf(SourceId device) const;
  /// The first of them with that id, or null.
  const AnalyticsRule* FindRule(SourceId device, int32_t id) const;

  /// Returns the result of the export of the same name.
  int32_t GetAnalyticsRuleName(SourceId device, int32_t id, char* buffer, uint32_t& size) const;

 private:
  void OnDevicesCleared() override { rules_.clear(); }
  void ParseRules(DocumentKind kind, SourceId source, XmlElement input);

  Devices& devices_;
  const EventSink& events_;
  std::map<SourceId, std::vector<AnalyticsRule>> rules_;
};

}  // namespace hx
