#include "control/events/monitoring_requests.h"

#include <span>

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

// An update reads every field of the structures that it is given, so their sizes must reach the last one.
constexpr uint32_t kProfileSize = HX_END_OF(HXAPI_EventMonitoringProfileInfo, showNewest);
constexpr uint32_t kEventSize = HX_END_OF(HXAPI_ClientEventInfo, actionText);

EventMonitoringProfile ProfileFromApi(const HXAPI_EventMonitoringProfileInfo& info) {
  return {info.name, std::string(TextOrEmpty(info.description)), info.showEvents != 0, info.showNewest != 0,
          ProfileTypeFromApi(info.type)};
}

/// `stored` is the profile that the event goes into, where that exists.
ClientEventEntry Replacement(const HXAPI_ClientEventInfo& info, const Guid& id, const MonitoringProfileEntry* stored) {
  ClientEventEntry entry = ClientEventFromApi(info, id);
  if (const ClientEventEntry* old = stored ? stored->Find(id) : nullptr) entry.source.KeepHiddenParts(old->source);
  return entry;
}

}  // namespace

int32_t MonitoringRequests::UpdateEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info,
                                                         HXAPI_ClientEventInfo* events, uint32_t count) {
  if (!rights_.MayConfigure()) return HXAPI_MONITORING_NO_RIGHTS;
  if (!info || !events) return HXAPI_MONITORING_NULL_ARGUMENT;
  if (info->size < kProfileSize) return HXAPI_MONITORING_BAD_SIZE;
  if (TextOrEmpty(info->name).empty()) return HXAPI_MONITORING_NO_KEY;

  const MonitoringProfileEntry* stored = profiles_.Find(info->name);
  std::vector<ClientEventEntry> entries;
  for (HXAPI_ClientEventInfo& event : std::span(events, count)) {
    if (event.size < kEventSize) return HXAPI_MONITORING_BAD_EVENT;
    if (!IsActionAllowed(event, info->type)) return HXAPI_MONITORING_ACTION_REFUSED;
    if (event.guid[0] == '\0') GuidToString(NewGuid(), event.guid);
    const auto id = GuidOf(event);
    if (!id) return HXAPI_MONITORING_BAD_EVENT;
    entries.push_back(Replacement(event, *id, stored));
  }
  return UpdateEventMonitoring(ProfileFromApi(*info), std::move(entries));
}

int32_t MonitoringRequests::DeleteEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info) {
  HXAPI_ClientEventInfo unused{};
  return UpdateEventMonitoringProfile(info, &unused, 0);
}

int32_t MonitoringRequests::UpdateEventMonitoringEventByGuid(const HXAPI_ClientEventInfo* info, const char* name) {
  if (!rights_.MayConfigure()) return HXAPI_MONITORING_NO_RIGHTS;
  if (!info || !name) return HXAPI_MONITORING_NULL_ARGUMENT;
  if (info->size < kEventSize) return HXAPI_MONITORING_BAD_SIZE;
  if (info->guid[0] == '\0') return HXAPI_MONITORING_NO_KEY;

  const auto id = GuidOf(*info);
  const MonitoringProfileEntry* stored = profiles_.Find(name);
  if (!id || !stored || !stored->Find(*id)) return HXAPI_MONITORING_BAD_EVENT;
  if (!IsActionAllowed(*info, ProfileTypeToApi(stored->profile.type))) return HXAPI_MONITORING_ACTION_REFUSED;

  std::vector<ClientEventEntry> entries = stored->events;
  entries[stored->positions.at(*id)] = Replacement(*info, *id, stored);
  return UpdateEventMonitoring(stored->profile, std::move(entries));
}

int32_t MonitoringRequests::UpdateEventMonitoring(const EventMonitoringProfile& profile,
                                                  std::vector<ClientEventEntry> events) {
  const Request request = requests_.BuildRequestEnvelope("Events", kEventModule);
  const XmlNode parent = RecordWrite(profile, request.body);
  for (ClientEventEntry& entry : events) {
    if (ShowsViews(entry.action.monitoringKind)) entry.action.extra = modules_.GetPluginId(kGroupsModule);
    const XmlNode element = RecordWrite(entry.event, parent);
    const bool hasSource = EventSourceFromApi(entry.source, element);
    const bool hasAction = MonitoringActionFromApi(entry.action, element);
    if (!hasSource && !hasAction) return HXAPI_MONITORING_EMPTY_EVENT;
  }
  return requests_.SendRequest(packet::kConfigChange, request, "evt-monitoring-update") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
