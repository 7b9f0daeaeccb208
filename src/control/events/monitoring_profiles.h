#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "control/events/client_events.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/xml_document.h"

namespace hx {

struct MonitoringProfileEntry {
  EventMonitoringProfile profile;
  /// The element that the server sent; its copy lives as long as the profile.
  XmlElement sent = {};
  /// In the document's order.
  std::vector<ClientEventEntry> events = {};
  /// The position of the first event with each GUID.
  std::map<Guid, size_t> positions = {};

  const ClientEventEntry* Find(const Guid& id) const {
    const auto found = positions.find(id);
    return found == positions.end() ? nullptr : &events[found->second];
  }
};

// Between a profile's `Type` and HXAPI_MONITORING_VIDEO, _VIEW or _OTHER.
int32_t ProfileTypeToApi(std::string_view type);
const char* ProfileTypeFromApi(int32_t type);

/// The mirror of the profiles that tell monitoring clients how to react to events.
class MonitoringProfiles {
 public:
  /// All three must outlive this object.
  MonitoringProfiles(const hxPlugin& modules, const DocumentState& documents, const EventSink& events)
      : modules_(modules), documents_(documents), events_(events) {}

  /// Takes the new profiles, then reports how they differ from the old.
  void ParseConfig(XmlElement section);

  size_t size() const { return list_.entries.size(); }
  /// The first of that name, or null. Valid until the next configuration.
  const MonitoringProfileEntry* Find(const char* name) const { return name ? list_.Find(name) : nullptr; }

  int32_t GetEventMonitoringProfileName(uint32_t index, char* buffer, uint32_t* size) const;
  int32_t GetEventMonitoringProfile(HXAPI_EventMonitoringProfileInfo& info) const;
  int32_t GetEventMonitoringGuids(const char* name, char* buffer, uint32_t* count) const;
  int32_t GetEventMonitoringProfileEvent(HXAPI_ClientEventInfo& info, const char* name) const;

 private:
  struct List {
    /// The copy of the section that the entries' elements belong to.
    std::shared_ptr<const XmlDocument> section;
    std::vector<MonitoringProfileEntry> entries;
    std::map<std::string, size_t, std::less<>> positions;

    const MonitoringProfileEntry* Find(std::string_view name) const;
  };

  MonitoringProfileEntry ReadProfile(XmlElement element) const;
  void ReportChanges(const MonitoringProfileEntry& old, const MonitoringProfileEntry& entry) const;
  /// About one client event, or else the profile itself.
  void Report(int32_t change, const MonitoringProfileEntry& entry, const ClientEventEntry* event = nullptr) const;

  const hxPlugin& modules_;
  const DocumentState& documents_;
  const EventSink& events_;
  List list_;
};

}  // namespace hx
