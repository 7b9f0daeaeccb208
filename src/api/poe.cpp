#include <hxapi/poe.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_IsPoeDevice(HXAPI_Handle handle, uint32_t device) {
  return Call(handle, false, [&](Handle& h) { return h.data().poe.Find({device}) != nullptr; });
}

int32_t HXAPI_GetPoeDeviceInfo(HXAPI_Handle handle, uint32_t device, HXAPI_PoeDeviceInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return info ? h.data().poe.GetPoeDeviceInfo({device}, *info) : -1; });
}

int32_t HXAPI_GetPoePortInfo(HXAPI_Handle handle, uint32_t device, uint32_t index, HXAPI_PoePortInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return info ? h.data().poe.GetPoePortInfo({device}, index, *info) : -1; });
}

int32_t HXAPI_PoePollRequest(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().poe.PoePollRequest(); });
}

int32_t HXAPI_PowerCyclePoePort(HXAPI_Handle handle, uint32_t device, int32_t port) {
  return Call(handle, -1, [&](Handle& h) { return h.data().poe.PowerCyclePoePort({device}, port); });
}
