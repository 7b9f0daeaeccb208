/*
 * Gives hosts C calls for access control panels, their sensors and their properties, each
 * forwarded to the data behind the handle. Reads are answered from accessControl, while changes,
 * logins and sensor actions go through accessRequests. A host first turns an index into a panel
 * id, then uses that id with a second index to reach a sensor id or a property.
 */
#include <hxapi/access_control.h>

#include "api/device_lookups.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumAccessControlDevices(HXAPI_Handle handle) {
  return Count(handle, [](Handle& h) { return h.data().accessControl.panels().size(); });
}

uint32_t HXAPI_GetAccessControlDeviceId(HXAPI_Handle handle, uint32_t index) {
  // An index past the last panel has no key, so the host gets the value of a default SourceId
  // instead of an error code.
  return Call(handle, 0,
              [&](Handle& h) { return h.data().accessControl.panels().KeyAt(index).value_or(SourceId{}).value; });
}

int32_t HXAPI_NumAccessControlSensors(HXAPI_Handle handle, uint32_t panel) {
  return Count(handle, [&](Handle& h) {
    // An unknown panel counts as 0, the same answer as for a panel without inputs.
    const AccessControlDevice* record = h.data().accessControl.FindPanel({panel});
    return record ? record->inputs.size() : 0;
  });
}

uint32_t HXAPI_GetAccessControlSensorId(HXAPI_Handle handle, uint32_t panel, uint32_t index) {
  return Call(handle, 0,
              [&](Handle& h) { return h.data().accessControl.GetAccessControlSensorId({panel}, index).value; });
}

int32_t HXAPI_GetAccessControlSensorInfo(HXAPI_Handle handle, HXAPI_AccessControlSensorInfo* info) {
  // The lambda dereferences the pointer, so NULL has to be stopped here; the setter below hands on
  // the pointer itself.
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().accessControl.GetAccessControlSensorInfo(*info); });
}

int32_t HXAPI_SetAccessControlSensorInfo(HXAPI_Handle handle, const HXAPI_AccessControlSensorInfo* info) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().accessRequests.SetAccessControlSensorInfo(info); });
}

int32_t HXAPI_NumTemplateDeviceProperties(HXAPI_Handle handle, uint32_t panel) {
  return Count(handle, [&](Handle& h) {
    const AccessControlDevice* record = h.data().accessControl.FindPanel({panel});
    return record ? record->propertyCount() : 0;
  });
}

int32_t HXAPI_GetTemplateDeviceProperty(HXAPI_Handle handle, uint32_t panel, HXAPI_TemplateValue* value,
                                        uint32_t index) {
  if (!value) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().accessControl.GetTemplateDeviceProperty({panel}, *value, index); });
}

int32_t HXAPI_GetSecondaryAuthenticationRequirement(HXAPI_Handle handle, uint32_t device) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    // The panel lookup comes first, so that a panel which is also in devices answers with its own
    // requirement. A device that is no panel gives HXAPI_AUTHENTICATION_NONE, and an id found in
    // neither fails.
    if (const AccessControlDevice* panel = h.data().accessControl.FindPanel({device})) return panel->Requirement();
    if (h.data().devices.Find({device})) return HXAPI_AUTHENTICATION_NONE;
    return HXAPI_FAILED;
  });
}

int32_t HXAPI_AccessControlLogin(HXAPI_Handle handle, uint32_t panel, const char* first, const char* second) {
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().accessRequests.AccessControlLogin({panel}, first, second); });
}

int32_t HXAPI_PerformAccessControlSensorAction(HXAPI_Handle handle, uint32_t input, uint32_t action, int64_t timeout) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) {
    return h.data().accessRequests.PerformAccessControlSensorAction({input}, action, timeout);
  });
}
