#include <hxapi/server_log.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_GetServerLog(HXAPI_Handle handle, const HXAPI_ServerLogRequest* request) {
  return Try(handle, [&](Handle& h) { return request && h.data().serverLog.GetServerLog(*request); });
}
