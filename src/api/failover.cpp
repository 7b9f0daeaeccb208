#include <hxapi/failover.h>

#include "api/call.h"
#include "model/settings/failover_check.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_CheckFailoverCompatibility(const void* primary, uint32_t primarySize, const void* backup,
                                         uint32_t backupSize) {
  if (!primary || !backup) return -1;
  return Guard(-1,
               [&] { return CheckFailoverCompatibility(AsBytes(primary, primarySize), AsBytes(backup, backupSize)); });
}

int32_t HXAPI_SetFailoverState(HXAPI_Handle handle, int32_t state, const void* settings, uint32_t size) {
  return Call(handle, -1, [&](Handle& h) { return h.data().settings.SetFailoverState(state, settings, size); });
}
