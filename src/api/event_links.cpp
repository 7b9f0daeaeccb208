#include <hxapi/event_links.h>

#include "api/call.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

namespace {

using CodeList = const std::vector<uint32_t>& (SupportedEvents::*)() const;

int32_t GetSupported(HXAPI_Handle handle, CodeList list, uint32_t* codes, uint32_t* count) {
  if (!count) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    if (!CopyListWhole((h.data().supportedEvents.*list)(), codes, *count)) return HXAPI_SUPPORTED_NO_ROOM;
    return HXAPI_OK;
  });
}

}  // namespace

int32_t HXAPI_GetSupportedEventSources(HXAPI_Handle handle, uint32_t* kinds, uint32_t* count) {
  return GetSupported(handle, &SupportedEvents::sources, kinds, count);
}

int32_t HXAPI_GetSupportedHealthEvents(HXAPI_Handle handle, uint32_t* codes, uint32_t* count) {
  return GetSupported(handle, &SupportedEvents::healthCodes, codes, count);
}

int32_t HXAPI_GetSupportedEventTargets(HXAPI_Handle handle, uint32_t* kinds, uint32_t* count) {
  return GetSupported(handle, &SupportedEvents::targets, kinds, count);
}

int32_t HXAPI_NumEventLinks(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().eventLinks.links().size()); });
}

int32_t HXAPI_GetEventLinkId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().eventLinks.links().KeyAt(index).value_or(0); });
}

int32_t HXAPI_GetEventLinkInfo(HXAPI_Handle handle, HXAPI_EventLinkInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().eventLinks.GetEventLinkInfo(*info); });
}

int32_t HXAPI_UpdateEventLink(HXAPI_Handle handle, const HXAPI_EventLinkInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().eventLinks.UpdateEventLink(*info); });
}

int32_t HXAPI_NumLinkRecordings(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().eventLinks.NumLinkRecordings(); });
}

int32_t HXAPI_GetLinkRecordingId(HXAPI_Handle handle, int32_t index, uint32_t* trigger, uint32_t* camera,
                                 uint32_t* preAlarm, uint32_t* postAlarm, uint32_t* log) {
  return Call(handle, 0, [&](Handle& h) {
    const EventLinkEntry* entry = h.data().eventLinks.GetLinkRecording(index);
    if (!entry) return 0;
    if (trigger) *trigger = entry->source.id;
    if (camera) *camera = entry->target.id;
    if (preAlarm) *preAlarm = static_cast<uint32_t>(entry->link.preAlarm);
    if (postAlarm) *postAlarm = static_cast<uint32_t>(entry->link.postAlarm);
    if (log) *log = entry->link.log;
    return entry->link.id;
  });
}

int32_t HXAPI_LinkRecording(HXAPI_Handle handle, uint32_t trigger, uint32_t camera, int32_t preAlarm, int32_t postAlarm,
                            uint32_t log) {
  return Try(handle, [&](Handle& h) {
    return h.data().eventLinks.LinkRecording({trigger}, {camera}, preAlarm, postAlarm, log != 0);
  });
}

int32_t HXAPI_DeleteLinkRecording(HXAPI_Handle handle, int32_t id) {
  return Try(handle, [&](Handle& h) { return h.data().eventLinks.DeleteLinkRecording(id); });
}

int32_t HXAPI_NumSourceGroups(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().sourceGroups.groups().size()); });
}

int32_t HXAPI_GetSourceGroupId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().sourceGroups.groups().KeyAt(index).value_or(0); });
}

int32_t HXAPI_GetSourceGroupInfo(HXAPI_Handle handle, HXAPI_SourceGroupInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().sourceGroups.GetSourceGroupInfo(*info); });
}

int32_t HXAPI_GetSourceGroupItem(HXAPI_Handle handle, HXAPI_SourceGroupItem* item) {
  return Try(handle, [&](Handle& h) { return item && h.data().sourceGroups.GetSourceGroupItem(*item); });
}
