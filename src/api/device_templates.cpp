#include <hxapi/device_templates.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

uint32_t HXAPI_GetDeviceTemplateId(HXAPI_Handle handle, const char* plugin, uint32_t index) {
  if (!plugin) return 0;
  return Call(handle, 0, [&](Handle& h) { return h.data().templates.GetDeviceTemplateId(plugin, index).value; });
}

int32_t HXAPI_GetDeviceTemplate(HXAPI_Handle handle, uint32_t templateId, HXAPI_DeviceTemplateInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().templates.GetDeviceTemplate({templateId}, *info); });
}

int32_t HXAPI_GetDeviceTemplateProperty(HXAPI_Handle handle, uint32_t templateId, uint32_t property,
                                        HXAPI_TemplatePropertyInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().templates.GetDeviceTemplateProperty({templateId}, property, *info); });
}

int32_t HXAPI_GetDeviceTemplatePropertyOption(HXAPI_Handle handle, uint32_t templateId, uint32_t property,
                                              uint32_t option, char* text, uint32_t* size) {
  if (!size) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().templates.GetDeviceTemplatePropertyOption({templateId}, property, option, text, *size);
  });
}

int32_t HXAPI_UpdateDeviceUsingTemplates(HXAPI_Handle handle, uint32_t device, const HXAPI_TemplateValue* values,
                                         uint32_t count, int32_t enabled) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().deviceRequests.UpdateDeviceUsingTemplates({device}, values, count, enabled);
  });
}
