#include <hxapi/export.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_Export(HXAPI_Handle handle, const char* name, uint32_t type) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.media().exports.Export(name, type); });
}

int32_t HXAPI_EndExport(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.media().exports.EndExportForHost(); });
}
