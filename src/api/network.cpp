#include <hxapi/network.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_GetNetworkInfo(HXAPI_Handle handle, HXAPI_NetworkInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return info ? h.data().network.GetNetworkInfo(*info) : -1; });
}

int32_t HXAPI_GetAvailableNetworkRates(HXAPI_Handle handle, HXAPI_NetworkRate* rates, uint32_t* count) {
  if (!count) return HXAPI_FAILED;
  return Call(handle, -1, [&](Handle& h) { return h.data().network.GetAvailableNetworkRates(rates, *count); });
}

int32_t HXAPI_GetNetworkAdapter(HXAPI_Handle handle, uint32_t index, HXAPI_NetworkAdapter* adapter) {
  if (!adapter) return HXAPI_FAILED;
  return Call(handle, -1, [&](Handle& h) { return h.data().network.GetNetworkAdapter(index, *adapter); });
}

int32_t HXAPI_UpdateNetworkInfo(HXAPI_Handle handle, const HXAPI_NetworkInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return h.data().network.UpdateNetworkInfo(info); });
}

int32_t HXAPI_UpdateNetworkAdapter(HXAPI_Handle handle, const HXAPI_NetworkAdapter* adapter) {
  return Call(handle, -1, [&](Handle& h) { return h.data().network.UpdateNetworkAdapter(adapter); });
}
