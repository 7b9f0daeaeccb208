#include <hxapi/devices.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

uint32_t HXAPI_SetCoreFlags(HXAPI_Handle handle, uint32_t flags) {
  return Call(handle, 0, [&](Handle& h) { return h.data().devicesParser.SetCoreFlags(flags); });
}
