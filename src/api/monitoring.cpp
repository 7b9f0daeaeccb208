#include <hxapi/monitoring.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumEventProfiles(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().monitoringProfiles.size()); });
}

int32_t HXAPI_GetEventMonitoringProfileName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t* size) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().monitoringProfiles.GetEventMonitoringProfileName(index, buffer, size);
  });
}

int32_t HXAPI_GetEventMonitoringProfile(HXAPI_Handle handle, HXAPI_EventMonitoringProfileInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringProfiles.GetEventMonitoringProfile(*info); });
}

int32_t HXAPI_GetEventMonitoringGuids(HXAPI_Handle handle, const char* profile, char* buffer, uint32_t* count) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringProfiles.GetEventMonitoringGuids(profile, buffer, count); });
}

int32_t HXAPI_GetEventMonitoringProfileEvent(HXAPI_Handle handle, HXAPI_ClientEventInfo* info, const char* profile) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringProfiles.GetEventMonitoringProfileEvent(*info, profile); });
}

int32_t HXAPI_UpdateEventMonitoringProfile(HXAPI_Handle handle, const HXAPI_EventMonitoringProfileInfo* info,
                                           HXAPI_ClientEventInfo* events, uint32_t count) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringRequests.UpdateEventMonitoringProfile(info, events, count); });
}

int32_t HXAPI_DeleteEventMonitoringProfile(HXAPI_Handle handle, const HXAPI_EventMonitoringProfileInfo* info) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringRequests.DeleteEventMonitoringProfile(info); });
}

int32_t HXAPI_UpdateEventMonitoringEventByGuid(HXAPI_Handle handle, const HXAPI_ClientEventInfo* info,
                                               const char* profile) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().monitoringRequests.UpdateEventMonitoringEventByGuid(info, profile); });
}
