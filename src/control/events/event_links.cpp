#include "control/events/event_links.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/copy_out.h"
#include "core/source_id.h"
#include "core/text.h"

namespace hx {
namespace {

constexpr const char* kArmedAttribute = "AlarmEnabled";

bool Differ(const EventLinkEntry& a, const EventLinkEntry& b) {
  return a.link != b.link || a.schedule != b.schedule || !a.source.SameAs(b.source) || !a.target.SameAs(b.target);
}

/// Whether the host's week is the one that the getter gave for `schedule`.
bool IsWeekOf(const Schedule& schedule, const uint8_t* week) {
  uint8_t read[HXAPI_HOURS_PER_WEEK];
  FillScheduleWeek(schedule, read);
  return std::equal(read, read + HXAPI_HOURS_PER_WEEK, week);
}

}  // namespace

EventLinks::Table EventLinks::ReplaceLinks(XmlElement section) {
  std::map<int32_t, EventLinkEntry> links;
  const auto copy = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
  for (const XmlElement element : copy->root().Children("Event")) {
    // A missing id reads as 0; one that 32 bits do not hold would stand for link 0 then.
    if (element.Misfits("ID", kWordField)) continue;
    const auto source = EventSourceToApi(modules_, element);
    const auto target = LinkActionToApi(element);
    if (!source || !target || source->kind == HXAPI_SOURCE_NONE) continue;
    const auto link = RecordRead<EventLink>(element);
    const EventLinkEntry* old = links_.Find(link.id);
    links[link.id] = {link,
                      *source,
                      *target,
                      ReadScheduleEntries(element.Child("Schedule"), kArmedAttribute),
                      old ? old->triggered : std::nullopt,
                      element,
                      copy};
  }
  for (const auto& [id, entry] : links_) {
    if (!links.contains(id)) Report(HXAPI_EVENT_LINK_CHANGED, HXAPI_CHANGE_REMOVED, id);
  }
  return std::exchange(links_, Table(std::move(links)));
}

void EventLinks::ReportChanges(const Table& previous) const {
  for (const auto& [id, entry] : links_) {
    const EventLinkEntry* old = previous.Find(id);
    if (!old && documents_.configReceived) Report(HXAPI_EVENT_LINK_CHANGED, HXAPI_CHANGE_ADDED, id);
    if (old && Differ(*old, entry)) Report(HXAPI_EVENT_LINK_CHANGED, HXAPI_CHANGE_MODIFIED, id);
  }
}

void EventLinks::ParseStatus(XmlElement section) {
  for (const XmlElement element : section.Children("Event")) {
    const auto id = element.Int("ID");
    const auto triggered = element.Flag("Triggered");
    if (!id || !triggered) continue;
    EventLinkEntry* entry = links_.Find(*id);
    if (!entry || std::exchange(entry->triggered, triggered) != triggered) {
      Report(HXAPI_EVENT_LINK_TRIGGERED, *triggered, *id);
    }
  }
}

int32_t EventLinks::GetEventLinkInfo(HXAPI_EventLinkInfo& info) const {
  if (info.size < HX_END_OF(HXAPI_EventLinkInfo, schedule)) return HXAPI_FAILED;
  const EventLinkEntry* entry = links_.Find(info.id);
  if (!entry) return HXAPI_EVENT_LINK_UNKNOWN;
  info.preAlarm = entry->link.preAlarm;
  info.postAlarm = entry->link.postAlarm;
  info.log = entry->link.log;
  info.sourceKind = entry->source.kind;
  info.sourceId = entry->source.id;
  info.sourceSubValue = entry->source.subValue;
  info.targetKind = entry->target.linkKind;
  info.targetId = entry->target.id;
  info.targetExtra = entry->target.extra;
  FillScheduleWeek(entry->schedule, info.schedule);

  if (info.size < HX_END_OF(HXAPI_EventLinkInfo, associationSize)) return HXAPI_OK;
  const std::string& guid = entry->link.associationGuid;
  if (guid.empty()) {
    info.associationSize = 0;
  } else if (!CopyTextWhole(guid, info.association, info.associationSize)) {
    return HXAPI_EVENT_LINK_NO_ROOM;
  }
  return HXAPI_OK;
}

int32_t EventLinks::NumLinkRecordings() const {
  return static_cast<int32_t>(std::ranges::count_if(links_, [](const auto& row) { return row.second.isRecording(); }));
}

const EventLinkEntry* EventLinks::GetLinkRecording(int32_t index) const {
  int32_t position = 0;
  for (const auto& [id, entry] : links_) {
    if (entry.isRecording() && position++ == index) return &entry;
  }
  return nullptr;
}

bool EventLinks::UpdateEventLink(const HXAPI_EventLinkInfo& info) {
  if (!rights_.MayConfigure() || info.size < sizeof info) return false;
  // The server keeps each time in 32 bits, signed or not: a wider one would stand for another and is refused.
  if (!IsWireTime(info.preAlarm) || !IsWireTime(info.postAlarm)) return false;
  const EventLinkEntry* stored = links_.Find(info.id);
  // A week that comes back as the getter gave it stays the server's, with values that a host may not set.
  const auto schedule =
      stored && IsWeekOf(stored->schedule, info.schedule) ? stored->schedule : ScheduleWeekToRuns(info.schedule);
  if (!schedule) return false;
  EventLinkEntry entry{
      {info.id, info.preAlarm, info.postAlarm, info.log != 0, std::string(TextOrEmpty(info.association))},
      {info.sourceKind, info.sourceId, info.sourceSubValue},
      {.linkKind = info.targetKind, .id = info.targetId, .extra = info.targetExtra},
      *schedule};
  if (!supported_.SupportsLink(entry.source, info.targetKind)) return false;

  if (stored) {
    if (stored->link.associationGuid != entry.link.associationGuid) return false;
    entry.source.KeepHiddenParts(stored->source);
    entry.target.KeepHiddenParts(stored->target);
  }
  return Send(entry, stored && stored->sent ? stored : nullptr);
}

bool EventLinks::Send(const EventLinkEntry& entry, const EventLinkEntry* stored) {
  const Request request = requests_.BuildRequestEnvelope("Events", kEventModule);
  if (entry.source.kind == HXAPI_SOURCE_NONE) {
    RecordWrite(entry.link, request.body).Set("Delete", 1);
    return requests_.SendRequest(packet::kConfigChange, request, "evt-link");
  }
  if (!stored) {
    const XmlNode element = RecordWrite(entry.link, request.body);
    if (entry.link.id == HXAPI_NEW_EVENT_LINK) element.Unset("ID");
    if (!EventSourceFromApi(entry.source, element) || !LinkActionFromApi(entry.target, element)) return false;
    WriteSchedule(entry.schedule, element, kArmedAttribute);
    return requests_.SendRequest(packet::kConfigChange, request, "evt-link");
  }

  // A write-back starts from the server's element: each part that the host left alone goes back as it came, with what
  // the library does not read of it, and only a changed part is written anew.
  const XmlElement sent = stored->sent;
  const XmlNode element = XmlAppendShallowCopy(request.body, sent);
  RecordWriteChanged(entry.link, stored->link, element);
  if (!WriteSourceOver(entry.source, stored->source, sent, element) ||
      !WriteLinkActionOver(entry.target, stored->target, sent, element)) {
    return false;
  }
  if (entry.schedule == stored->schedule) {
    XmlAppendCopy(element, sent.Child("Schedule"));
  } else {
    WriteSchedule(entry.schedule, element, kArmedAttribute);
  }
  return requests_.SendRequest(packet::kConfigChange, request, "evt-link");
}

bool EventLinks::LinkRecording(SourceId trigger, SourceId camera, int32_t preAlarm, int32_t postAlarm, bool log) {
  HXAPI_EventLinkInfo info{.size = sizeof info,
                           .id = HXAPI_NEW_EVENT_LINK,
                           .preAlarm = preAlarm,
                           .postAlarm = postAlarm,
                           .log = log,
                           .sourceKind = HXAPI_SOURCE_SOFT_TRIGGER,
                           .sourceId = trigger.value,
                           .targetKind = HXAPI_LINK_RECORD_VIDEO,
                           .targetId = camera.value};
  std::ranges::fill(info.schedule, uint8_t{HXAPI_SCHEDULE_MAX_VALUE});
  return UpdateEventLink(info);
}

bool EventLinks::DeleteLinkRecording(int32_t id) {
  return UpdateEventLink({.size = sizeof(HXAPI_EventLinkInfo), .id = id});
}

void WriteEventIdList(XmlNode parent, std::span<const int32_t> ids, const hxPlugin& modules) {
  if (ids.empty()) return;
  const XmlNode section =
      XmlFindOrCreateChildByInt(parent, "Events", "ID", static_cast<int32_t>(modules.GetPluginId(kEventModule)));
  std::set<std::optional<int32_t>> written;
  for (const XmlElement element : section.Children("Event")) written.insert(element.Int("ID"));
  for (const int32_t id : ids) {
    if (written.insert(id).second) XmlAppendChild(section, "Event").Set("ID", id);
  }
}

}  // namespace hx
