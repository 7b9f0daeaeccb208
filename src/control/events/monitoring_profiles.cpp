/*
 * Mirrors the monitoring profiles of the latest configuration, tells hosts what changed and
 * answers their queries. Each configuration builds a complete new list over its own copy of the
 * section; the list replaces the old one, and the two are then compared, profiles by name and
 * events by GUID. The queries read the current list and fill the caller's structures and buffers,
 * with a result code for what is missing or does not fit.
 */
#include "control/events/monitoring_profiles.h"

#include <algorithm>
#include <utility>

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

constexpr const char* kVideoType = "Video";
constexpr const char* kViewType = "View";

}  // namespace

int32_t ProfileTypeToApi(std::string_view type) {
  if (type == kVideoType) return HXAPI_MONITORING_VIDEO;
  return type == kViewType ? HXAPI_MONITORING_VIEW : HXAPI_MONITORING_OTHER;
}

// The way back loses words that the interface has no value for: a type "Map" reads as
// HXAPI_MONITORING_OTHER and would return as "Unknown". Whoever writes a stored profile back must
// therefore keep its own word.
const char* ProfileTypeFromApi(int32_t type) {
  if (type == HXAPI_MONITORING_VIDEO) return kVideoType;
  return type == HXAPI_MONITORING_VIEW ? kViewType : "Unknown";
}

// The pointer leads into `entries`, so it ends with the list.
const MonitoringProfileEntry* MonitoringProfiles::List::Find(std::string_view name) const {
  const auto found = positions.find(name);
  return found == positions.end() ? nullptr : &entries[found->second];
}

MonitoringProfileEntry MonitoringProfiles::ReadProfile(XmlElement element) const {
  MonitoringProfileEntry entry{RecordRead<EventMonitoringProfile>(element), element};
  for (const XmlElement child : element.Children("ClientEvent")) {
    // A number outside its field names nothing that a host could be shown, so such a source or action reads as kind
    // 0; the event stays in its profile all the same, and goes back as it came.
    const auto source = EventSourceToApi(modules_, child);
    const auto action = MonitoringActionToApi(child);
    entry.events.push_back({RecordRead<ClientEvent>(child), source.value_or(EventSourceInfo{}),
                            action.value_or(EventTargetInfo{}), child});
    // try_emplace leaves an existing position alone, so the first of several events with one GUID
    // is the one found. With equal GUIDs at positions 0 and 2, the map holds 0, and the event at 2
    // can be reached through `events` alone.
    entry.positions.try_emplace(entry.events.back().event.id, entry.events.size() - 1);
  }
  return entry;
}

void MonitoringProfiles::ParseConfig(XmlElement section) {
  // The copy comes first because every entry keeps elements of it for a later write-back; elements
  // of the caller's section could not be relied on after this call.
  List list{std::make_shared<const XmlDocument>(XmlDocument::Copy(section))};
  for (const XmlElement element : list.section->root().Children("Profile")) {
    list.entries.push_back(ReadProfile(element));
    list.positions.try_emplace(list.entries.back().profile.name, list.entries.size() - 1);
  }
  // The exchange precedes the reports, so a host that queries during one finds the new profiles.
  // `previous` keeps the old entries, and the section that they point into, until the comparison
  // is done.
  const List previous = std::exchange(list_, std::move(list));

  for (const MonitoringProfileEntry& old : previous.entries) {
    if (!list_.Find(old.profile.name)) Report(HXAPI_CHANGE_REMOVED, old);
  }
  for (const MonitoringProfileEntry& entry : list_.entries) {
    const MonitoringProfileEntry* old = previous.Find(entry.profile.name);
    // An added profile is reported as a whole, without a report for each of its events.
    if (!old) Report(HXAPI_CHANGE_ADDED, entry);
    // Only the first of a name is compared: a later one would differ from it in every configuration.
    if (old && list_.Find(entry.profile.name) == &entry) ReportChanges(*old, entry);
  }
}

void MonitoringProfiles::ReportChanges(const MonitoringProfileEntry& old, const MonitoringProfileEntry& entry) const {
  const auto isNew = [&](const ClientEventEntry& event) { return !old.Find(event.event.id); };
  // A new event also counts as a change of the profile itself; a removed or altered one is
  // reported for the event alone.
  if (old.profile != entry.profile || std::ranges::any_of(entry.events, isNew)) Report(HXAPI_CHANGE_MODIFIED, entry);
  for (const ClientEventEntry& event : old.events) {
    if (!entry.Find(event.event.id)) Report(HXAPI_CHANGE_REMOVED, entry, &event);
  }
  for (const ClientEventEntry& event : entry.events) {
    const ClientEventEntry* before = old.Find(event.event.id);
    if (!before) Report(HXAPI_CHANGE_ADDED, entry, &event);
    // As with profiles, a later event with the same GUID is not compared, since it would be held
    // against the first one's old state.
    if (before && entry.Find(event.event.id) == &event && !before->SameAs(event)) {
      Report(HXAPI_CHANGE_MODIFIED, entry, &event);
    }
  }
}

void MonitoringProfiles::Report(int32_t change, const MonitoringProfileEntry& entry,
                                const ClientEventEntry* event) const {
  // Holds back additions until configReceived is set; removals and modifications are reported
  // regardless.
  if (change == HXAPI_CHANGE_ADDED && !documents_.configReceived) return;
  char guid[HXAPI_GUID_TEXT_SIZE] = "";
  if (event) GuidToString(event->event.id, guid);
  const uint32_t item = event ? HXAPI_MONITORING_ITEM_EVENT : HXAPI_MONITORING_ITEM_PROFILE;
  // The notice borrows the name and the local GUID text, so its pointers hold no longer than this
  // call. The GUID is empty when the notice is about the profile.
  events_.NotifyRecord(HXAPI_EVENT_MONITORING_CHANGED, change,
                       HXAPI_MonitoringNotice{item, entry.profile.name.c_str(), guid});
}

int32_t MonitoringProfiles::GetEventMonitoringProfileName(uint32_t index, char* buffer, uint32_t* size) const {
  if (index >= list_.entries.size()) return HXAPI_FAILED;
  if (!size || !CopyTextWhole(list_.entries[index].profile.name, buffer, *size)) return HXAPI_MONITORING_NAME_NO_ROOM;
  return HXAPI_OK;
}

int32_t MonitoringProfiles::GetEventMonitoringProfile(HXAPI_EventMonitoringProfileInfo& info) const {
  if (info.size < sizeof info) return HXAPI_FAILED;
  const MonitoringProfileEntry* entry = TextOrEmpty(info.name).empty() ? nullptr : Find(info.name);
  if (!entry) return HXAPI_MONITORING_UNKNOWN_PROFILE;
  info.type = ProfileTypeToApi(entry->profile.type);
  info.showEvents = entry->profile.showEvents;
  info.showNewest = entry->profile.showNewest;
  // The other fields are filled by now, so they are valid even if the description does not fit.
  return TextFields().Copy(entry->profile.description, info.description, info.descriptionSize).result();
}

int32_t MonitoringProfiles::GetEventMonitoringGuids(const char* name, char* buffer, uint32_t* count) const {
  const MonitoringProfileEntry* entry = Find(name);
  if (!entry) return HXAPI_MONITORING_UNKNOWN_PROFILE;
  if (!count) return HXAPI_MONITORING_NO_BUFFER;
  // `count` brings the room in GUIDs and takes back the number there are. For 3 events and a count
  // of 2 it becomes 3 and the result is HXAPI_FAILED, so the host can call again with enough room.
  // A null buffer is accepted as long as the count is too small, which lets a host ask for the
  // number first.
  const bool fits = entry->events.size() <= *count;
  if (fits && !buffer) return HXAPI_MONITORING_NO_BUFFER;
  *count = static_cast<uint32_t>(entry->events.size());
  if (!fits) return HXAPI_FAILED;
  for (const ClientEventEntry& event : entry->events) {
    // Each GUID fills a slot of fixed size, so the buffer needs HXAPI_GUID_TEXT_SIZE bytes for
    // each event.
    GuidToString(event.event.id, {buffer, HXAPI_GUID_TEXT_SIZE});
    buffer += HXAPI_GUID_TEXT_SIZE;
  }
  return HXAPI_OK;
}

int32_t MonitoringProfiles::GetEventMonitoringProfileEvent(HXAPI_ClientEventInfo& info, const char* name) const {
  if (info.size < sizeof info) return HXAPI_FAILED;
  const MonitoringProfileEntry* entry = Find(name);
  if (!entry) return HXAPI_MONITORING_UNKNOWN_PROFILE;
  const auto id = GuidOf(info);
  // A GUID that cannot be read gives the same result as one that the profile lacks.
  const ClientEventEntry* event = id ? entry->Find(*id) : nullptr;
  return event ? ClientEventToApi(*event, info) : HXAPI_MONITORING_UNKNOWN_EVENT;
}

}  // namespace hx
