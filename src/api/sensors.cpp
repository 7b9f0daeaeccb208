#include <hxapi/sensors.h>

#include "api/call.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

namespace {

/// Returns what `read` makes of a sensor, or -1 when there is no such sensor.
int32_t ReadSensor(HXAPI_Handle handle, int32_t id, auto read) {
  return Call(handle, -1, [&](Handle& h) -> int32_t {
    const SensorRecord* sensor = h.data().sensors.records().Find(id);
    return sensor ? read(*sensor) : -1;
  });
}

}  // namespace

int32_t HXAPI_GetNumSensors(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().sensors.records().size()); });
}

int32_t HXAPI_GetSensorId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, -1, [&](Handle& h) { return h.data().sensors.records().KeyAt(index).value_or(-1); });
}

int32_t HXAPI_GetSensorType(HXAPI_Handle handle, int32_t sensor) {
  return ReadSensor(handle, sensor, [](const SensorRecord& record) { return record.type; });
}

int32_t HXAPI_GetSensorValue(HXAPI_Handle handle, int32_t sensor) {
  return ReadSensor(handle, sensor, [](const SensorRecord& record) { return record.value; });
}

int32_t HXAPI_GetSensorBounds(HXAPI_Handle handle, int32_t sensor, int32_t* min, int32_t* max) {
  return ReadSensor(handle, sensor, [&](const SensorRecord& record) {
    if (min) *min = record.min;
    if (max) *max = record.max;
    return HXAPI_OK;
  });
}

int32_t HXAPI_GetSensorLabel(HXAPI_Handle handle, int32_t sensor, char* buffer, uint32_t* size) {
  if (!size) return HXAPI_FAILED;
  return ReadSensor(handle, sensor, [&](const SensorRecord& record) {
    const bool noRoom = buffer && *size == 0;
    CopyTextCutAndMeasure(record.label, buffer, *size);
    return noRoom ? HXAPI_FAILED : HXAPI_OK;
  });
}

int32_t HXAPI_SendSensorRequest(HXAPI_Handle handle) {
  return Try(handle, [](Handle& h) { return h.data().sensors.SendSensorRequest(); });
}

const char* HXAPI_GetSensorStatusMessage(HXAPI_Handle handle) {
  return Call(handle, "", [](Handle& h) { return h.data().accessControl.userText(); });
}
