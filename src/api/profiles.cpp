#include <hxapi/profiles.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumNotifyServers(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().notifications.servers().size()); });
}

int32_t HXAPI_GetNotifyServerInfo(HXAPI_Handle handle, HXAPI_NotifyServerInfo* info) {
  return Try(handle, [&](Handle& h) {
    return info && h.data().notifications.GetNotifyServerInfo(*info, h.services().rights.MayConfigure());
  });
}

int32_t HXAPI_NumNotifyProfiles(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().notifications.profiles().size()); });
}

uint32_t HXAPI_GetNotifyProfileId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().notifications.profiles().KeyAt(index).value_or(0); });
}

int32_t HXAPI_GetNotifyProfileInfo(HXAPI_Handle handle, HXAPI_NotifyProfileInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().notifications.GetNotifyProfileInfo(*info); });
}

int32_t HXAPI_GetNotifyProfileRecip(HXAPI_Handle handle, HXAPI_NotifyRecipient* recipient) {
  return Try(handle, [&](Handle& h) { return recipient && h.data().notifications.GetNotifyProfileRecip(*recipient); });
}

int32_t HXAPI_NumExportProfiles(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().exportProfiles.profiles().size()); });
}

uint32_t HXAPI_GetExportProfileId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) { return h.data().exportProfiles.profiles().KeyAt(index).value_or(0); });
}

int32_t HXAPI_GetExportProfileInfo(HXAPI_Handle handle, HXAPI_ExportProfileInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().exportProfiles.GetExportProfileInfo(*info); });
}
