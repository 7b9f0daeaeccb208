#include <hxapi/video_push.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_GetNumVideoPushTargets(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return h.data().videoPushClients.GetNumVideoPushTargets(); });
}

int32_t HXAPI_GetVideoPushTarget(HXAPI_Handle handle, uint32_t index, HXAPI_VideoPushClientInfo* info) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().videoPushClients.GetVideoPushTarget(index, info); });
}

int32_t HXAPI_UpdateVideoPushClient(HXAPI_Handle handle, HXAPI_VideoPushClientInfo* info) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().videoPushClients.UpdateVideoPushClient(info); });
}

int32_t HXAPI_VideoPushLiveView(HXAPI_Handle handle, HXAPI_VideoPushMessage* message, const uint32_t* sources,
                                uint32_t count, uint32_t layout) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().videoPush.VideoPushLiveView(message, sources, count, layout); });
}

int32_t HXAPI_VideoPushLiveTour(HXAPI_Handle handle, HXAPI_VideoPushMessage* message, const char* tour) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().videoPush.VideoPushLiveTour(message, tour); });
}

int32_t HXAPI_VideoPushDisplaySettings(HXAPI_Handle handle, HXAPI_VideoPushMessage* message, uint32_t flags) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().videoPush.VideoPushDisplaySettings(message, flags); });
}

int32_t HXAPI_VideoPushAcknowledgement(HXAPI_Handle handle, HXAPI_VideoPushMessage* message, const char* result) {
  return Call(handle, 0, [&](Handle& h) { return h.data().videoPush.VideoPushAcknowledgement(message, result); });
}
