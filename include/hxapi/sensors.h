/* The sensors in the server's own hardware. */
#ifndef HXAPI_SENSORS_H
#define HXAPI_SENSORS_H

#include <hxapi/base.h>

enum { HXAPI_SENSOR_VOLTAGE = 1, HXAPI_SENSOR_TEMPERATURE = 2, HXAPI_SENSOR_FAN_SPEED = 3 };

/** The number of sensors. */
HXAPI_EXPORT int32_t HXAPI_GetNumSensors(HXAPI_Handle handle);

/** The ids in ascending order; -1 past the last. */
HXAPI_EXPORT int32_t HXAPI_GetSensorId(HXAPI_Handle handle, uint32_t index);

/** An HXAPI_SENSOR_* type, or -1 for an unknown sensor. */
HXAPI_EXPORT int32_t HXAPI_GetSensorType(HXAPI_Handle handle, int32_t sensor);

/** The latest reading, or -1 for an unknown sensor. */
HXAPI_EXPORT int32_t HXAPI_GetSensorValue(HXAPI_Handle handle, int32_t sensor);

/** A bound that the server does not state is -1. Either pointer may be NULL. Returns 0, or -1 for an unknown sensor. */
HXAPI_EXPORT int32_t HXAPI_GetSensorBounds(HXAPI_Handle handle, int32_t sensor, int32_t* min, int32_t* max);

/**
 * Copies as much of the label as fits; `size` gives the room and receives the room that all of it needs. `buffer` may
 * be NULL. Returns 0, or -1 for an unknown sensor, a NULL `size` or a buffer without room.
 */
HXAPI_EXPORT int32_t HXAPI_GetSensorLabel(HXAPI_Handle handle, int32_t sensor, char* buffer, uint32_t* size);

/** Asks for fresh readings, which arrive as HXAPI_EVENT_SENSOR_VALUE. Returns 0 when queued, else -1. */
HXAPI_EXPORT int32_t HXAPI_SendSensorRequest(HXAPI_Handle handle);

/**
 * Inside the callback for the alarm of an access-control input: the user that the alarm names, until the callback
 * returns. At any other time an empty text. Never NULL.
 */
HXAPI_EXPORT const char* HXAPI_GetSensorStatusMessage(HXAPI_Handle handle);

#endif
