#include <hxapi/auto_connections.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumAutoConnections(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().autoConnections.NumAutoConnections(); });
}

uint32_t HXAPI_GetAutoConnectionId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().autoConnections.GetAutoConnectionId(index); });
}

int32_t HXAPI_GetAutoConnectionInfo(HXAPI_Handle handle, HXAPI_AutoConnectionInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return h.data().autoConnections.GetAutoConnectionInfo(info); });
}

int32_t HXAPI_UpdateAutoConnection(HXAPI_Handle handle, const HXAPI_AutoConnectionInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return h.data().autoConnections.UpdateAutoConnection(info); });
}

int32_t HXAPI_CloneAutoConnection(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().autoConnections.CloneAutoConnection(); });
}
