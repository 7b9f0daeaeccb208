#include <hxapi/ownership.h>

#include "api/call.h"
#include "core/text.h"

using namespace hx;
using namespace hx::api;

const char* HXAPI_GetUnmanagedOwnershipName() { return "UNMANAGED"; }

int32_t HXAPI_NumOwners(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().ownerships.size()); });
}

int32_t HXAPI_GetOwnershipInfo(HXAPI_Handle handle, uint32_t index, HXAPI_OwnershipInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return h.data().ownerships.GetOwnershipInfo(index, info); });
}

int32_t HXAPI_GetOwnershipItem(HXAPI_Handle handle, uint32_t index, HXAPI_OwnershipItem* out, uint32_t item) {
  return Call(handle, -1, [&](Handle& h) { return h.data().ownerships.GetOwnershipItem(index, out, item); });
}

int32_t HXAPI_SetOwnershipName(HXAPI_Handle handle, const char* name) {
  return Call(handle, -1, [&](Handle& h) { return h.data().ownerships.SetOwnershipName(TextOrEmpty(name)); });
}

int32_t HXAPI_UpdateOwnership(HXAPI_Handle handle, const HXAPI_OwnershipInfo* info, int32_t release) {
  return Call(handle, -1, [&](Handle& h) { return h.data().ownerships.UpdateOwnership(info, release != 0); });
}
