#include <hxapi/server.h>

#include "api/call.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_GetServerModel(HXAPI_Handle handle, char* buffer, uint32_t size) {
  return Do(handle, [&](Handle& h) { CopyTextCut(h.data().server.identity().model, buffer, size); });
}

int32_t HXAPI_GetServerSerial(HXAPI_Handle handle, char* buffer, uint32_t size) {
  return Do(handle, [&](Handle& h) { CopyTextCut(h.data().server.identity().serial, buffer, size); });
}

int32_t HXAPI_GetServerDescription(HXAPI_Handle handle, char* buffer, uint32_t size) {
  return Do(handle, [&](Handle& h) { CopyTextCut(h.data().server.identity().description, buffer, size); });
}

int32_t HXAPI_GetServerVersion(HXAPI_Handle handle, char* buffer, uint32_t size) {
  return Do(handle, [&](Handle& h) { CopyTextCut(h.services().modules.coreVersion(), buffer, size); });
}

int32_t HXAPI_GetServerPackageType(HXAPI_Handle handle, char* buffer, uint32_t size) {
  return Do(handle, [&](Handle& h) { CopyTextCut(h.data().update.packageType(), buffer, size); });
}

int32_t HXAPI_SetServerDescription(HXAPI_Handle handle, const char* description) {
  return Call(handle, -1, [&](Handle& h) { return h.data().server.SetServerDescription(description); });
}

int32_t HXAPI_IsServerUTF8(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) {
    const auto utf8 = h.data().server.usesUtf8();
    return utf8 ? int32_t{*utf8} : -1;
  });
}

int32_t HXAPI_EnableUTF8(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().server.EnableUTF8(); });
}

int32_t HXAPI_GetMemoryThrottle(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().memory.level(); });
}

int32_t HXAPI_GetServerTimezone(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().time.zoneOffset(); });
}

int32_t HXAPI_IsServerDST(HXAPI_Handle handle) {
  return Call(handle, false, [](Handle& h) { return h.data().time.daylightSaving(); });
}

int32_t HXAPI_GetServerTimezoneInfo(HXAPI_Handle handle, HXAPI_TimezoneInfo* info) {
  return Call(handle, -1, [&](Handle& h) { return info ? h.data().time.GetServerTimezoneInfo(*info) : -1; });
}

int32_t HXAPI_SetServerTime(HXAPI_Handle handle, int64_t utcTime, const HXAPI_TimezoneInfo* zone) {
  return Try(handle, [&](Handle& h) { return h.data().time.SetServerTime(utcTime, zone); });
}

int32_t HXAPI_GetTimeServers(HXAPI_Handle handle, HXAPI_TimeServers* servers) {
  return Call(handle, -1, [&](Handle& h) { return servers ? h.data().time.GetTimeServers(*servers) : -1; });
}

int32_t HXAPI_SetTimeServers(HXAPI_Handle handle, const HXAPI_TimeServers* servers) {
  return Call(handle, -1, [&](Handle& h) { return servers ? h.data().time.SetTimeServers(*servers) : -1; });
}

int32_t HXAPI_ServerUpdateRequest(HXAPI_Handle handle, const char* location, const char* checksum,
                                  const char* version) {
  return Try(handle, [&](Handle& h) { return h.data().update.ServerUpdateRequest(location, checksum, version); });
}

int32_t HXAPI_GetFailoverState(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().update.failoverState(); });
}

int32_t HXAPI_ExportServerSettings(HXAPI_Handle handle) {
  return Call(handle, -1, [](Handle& h) { return h.data().settings.ExportServerSettings(); });
}

int32_t HXAPI_GetServerSettings(HXAPI_Handle handle, const void** blob, uint32_t* size) {
  return Call(handle, -1, [&](Handle& h) { return h.data().settings.GetServerSettings(blob, size); });
}

int32_t HXAPI_ImportServerSettings(HXAPI_Handle handle, const void* blob, uint32_t size) {
  return Try(handle,
             [&](Handle& h) { return blob && h.data().settings.ImportServerSettings(AsBytes(blob, size), true); });
}
