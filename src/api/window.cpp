#include <hxapi/window.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

HXPLAT_Window HXAPI_CreateWindow(HXAPI_Handle handle, HXPLAT_Window parent, uint32_t message) {
  return Call(handle, 0, [&](Handle& h) { return h.CreateWindow(parent, message); });
}

int32_t HXAPI_SetPlaySpeed(HXAPI_Handle handle, int32_t percent) {
  return Do(handle, [&](Handle& h) { h.pacer().SetSpeed(percent); });
}
