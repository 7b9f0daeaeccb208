/*
 * Checks a host's changes to monitoring profiles and sends them to the server as configuration
 * requests. Both ways in, a whole profile or one event by GUID, build a list that pairs each event
 * with the one read from the server, and then send the profile with that list in a single request.
 * Deleting is an update without events. The mirror is not touched here, and a failed check returns
 * before anything is sent.
 */
#include "control/events/monitoring_requests.h"

#include <span>

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

// An update reads every field of the structures that it is given, so their sizes must reach the last one.
constexpr uint32_t kProfileSize = HX_END_OF(HXAPI_EventMonitoringProfileInfo, showNewest);
constexpr uint32_t kEventSize = HX_END_OF(HXAPI_ClientEventInfo, actionText);

/// `stored` is the profile as read, where there is one: a type that the host was given as another keeps its word.
EventMonitoringProfile ProfileFromApi(const HXAPI_EventMonitoringProfileInfo& info,
                                      const MonitoringProfileEntry* stored) {
  // If the stored type "Map" was shown as HXAPI_MONITORING_OTHER and comes back as that, "Map" is
  // written again rather than "Unknown".
  const bool sameType = stored && ProfileTypeToApi(stored->profile.type) == info.type;
  return {info.name, std::string(TextOrEmpty(info.description)), info.showEvents != 0, info.showNewest != 0,
          sameType ? stored->profile.type : ProfileTypeFromApi(info.type)};
}

}  // namespace

int32_t MonitoringRequests::UpdateEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info,
                                                         HXAPI_ClientEventInfo* events, uint32_t count) {
  if (!rights_.MayConfigure()) return HXAPI_MONITORING_NO_RIGHTS;
  if (!info || !events) return HXAPI_MONITORING_NULL_ARGUMENT;
  if (info->size < kProfileSize) return HXAPI_MONITORING_BAD_SIZE;
  if (TextOrEmpty(info->name).empty()) return HXAPI_MONITORING_NO_KEY;

  const MonitoringProfileEntry* stored = profiles_.Find(info->name);
  std::vector<Written> entries;
  // The events are not const because a new one gets its GUID here, written into the host's
  // structure so that the host learns it. GUIDs given to earlier events stay there even if a later
  // event is refused.
  for (HXAPI_ClientEventInfo& event : std::span(events, count)) {
    if (event.size < kEventSize) return HXAPI_MONITORING_BAD_EVENT;
    if (!IsActionAllowed(event, info->type)) return HXAPI_MONITORING_ACTION_REFUSED;
    if (event.guid[0] == '\0') GuidToString(NewGuid(), event.guid);
    const auto id = GuidOf(event);
    if (!id) return HXAPI_MONITORING_BAD_EVENT;
    // The pairing by GUID decides how the event is written: over its sent element, or from scratch
    // when the stored profile has no such event or there is no stored profile.
    entries.push_back({ClientEventFromApi(event, *id), stored ? stored->Find(*id) : nullptr});
  }
  return UpdateEventMonitoring(ProfileFromApi(*info, stored), stored, std::move(entries));
}

int32_t MonitoringRequests::DeleteEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info) {
  // A null event array would be refused, so one unused structure stands in; with a count of 0 it
  // is not read.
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
  // Unlike the whole-profile update, this one cannot create anything: both the profile and the
  // event must be in the mirror.
  if (!id || !stored || !stored->Find(*id)) return HXAPI_MONITORING_BAD_EVENT;
  if (!IsActionAllowed(*info, ProfileTypeToApi(stored->profile.type))) return HXAPI_MONITORING_ACTION_REFUSED;

  std::vector<Written> entries;
  // The request carries the whole profile, so the other events go along too. Paired with
  // themselves they compare as unchanged, and their sent XML is copied.
  for (const ClientEventEntry& event : stored->events) entries.push_back({event, &event});
  const size_t position = stored->positions.at(*id);
  // Positions in `entries` match those in the stored events, and the check above ensures that the
  // GUID has one. `read` still points to the stored event, so what the host changed can be told
  // from what it left alone.
  entries[position].entry = ClientEventFromApi(*info, *id);
  return UpdateEventMonitoring(stored->profile, stored, std::move(entries));
}

// `stored` and the `read` pointers lead into the mirror, so they must be used up before another
// configuration replaces it.
int32_t MonitoringRequests::UpdateEventMonitoring(const EventMonitoringProfile& profile,
                                                  const MonitoringProfileEntry* stored, std::vector<Written> events) {
  const Request request = requests_.BuildRequestEnvelope("Events", kEventModule);
  XmlNode parent;
  if (stored) {
    parent = XmlAppendShallowCopy(request.body, stored->sent);
    RecordWriteChanged(profile, stored->profile, parent);
  } else {
    parent = RecordWrite(profile, request.body);
  }
  for (Written& written : events) {
    // One event with neither source nor action gives up the whole request, which has not been sent
    // at this point.
    if (!WriteClientEvent(written, parent)) return HXAPI_MONITORING_EMPTY_EVENT;
  }
  return requests_.SendRequest(packet::kConfigChange, request, "evt-monitoring-update") ? HXAPI_OK : HXAPI_FAILED;
}

bool MonitoringRequests::WriteClientEvent(Written& written, XmlNode profile) const {
  ClientEventEntry& entry = written.entry;
  const ClientEventEntry* read = written.read;
  // This has to come before WriteSourceOver, which would otherwise take the parts that a host
  // cannot give for changes.
  if (read) entry.source.KeepHiddenParts(read->source);
  // Hosts do not supply the module that keeps a view or tour; MonitoringActionFromApi expects its
  // id in `extra`.
  if (ShowsViews(entry.action.monitoringKind)) entry.action.extra = modules_.GetPluginId(kGroupsModule);
  if (!read) {
    const XmlNode element = RecordWrite(entry.event, profile);
    const bool hasSource = EventSourceFromApi(entry.source, element);
    const bool hasAction = MonitoringActionFromApi(entry.action, element);
    // One of the two is enough. Both results are taken before they are combined, since an `||`
    // over the calls themselves would skip the action once a source was written.
    return hasSource || hasAction;
  }
  // An event that the server sent goes back over its element: what the host left alone keeps all it held, even where
  // it names nothing that the host can see.
  const XmlNode element = XmlAppendShallowCopy(profile, read->sent);
  RecordWriteChanged(entry.event, read->event, element);
  const bool hasSource = WriteSourceOver(entry.source, read->source, read->sent, element);
  const bool hasAction = WriteMonitoringActionOver(entry.action, read->action, read->sent, element);
  return hasSource || hasAction;
}

}  // namespace hx
