/* Indicator alerts: which of its numbered alerts the server shows, and how urgently. */
#ifndef HXAPI_INDICATORS_H
#define HXAPI_INDICATORS_H

#include <hxapi/base.h>

enum { HXAPI_INDICATOR_COUNT = 37, HXAPI_INDICATOR_MIN_LEVEL = 1, HXAPI_INDICATOR_MAX_LEVEL = 2 };

typedef struct HXAPI_IndicatorSetting {
  uint32_t size; /**< sizeof(HXAPI_IndicatorSetting), set by the caller. */
  int32_t id;    /**< Below HXAPI_INDICATOR_COUNT. */
  int32_t level;
  uint8_t enabled;
} HXAPI_IndicatorSetting;

/** Results of both functions, which need configuration rights. */
enum {
  HXAPI_INDICATORS_UNSUPPORTED = -1,
  HXAPI_INDICATORS_NULL = -2,
  /** Getting: an element's size is wrong. Setting: the count is 0 or above HXAPI_INDICATOR_COUNT. */
  HXAPI_INDICATORS_BAD_SIZE = -3,
  HXAPI_INDICATORS_NO_RIGHTS = -4,
  HXAPI_INDICATORS_BAD_VALUE = -5,
  /** Other clients own all of the alerts, or the request was not queued. */
  HXAPI_INDICATORS_NOT_SENT = -6,
};

/**
 * Lists the alerts whose id is 0 to HXAPI_INDICATOR_COUNT - 1, as HXAPI_SetIndicatorSettings takes them; the server's
 * others are left out. `count` gives the room and receives the number of alerts. When `settings` is NULL or too short
 * nothing is copied, and the result is still 0. Otherwise returns 0, or HXAPI_INDICATORS_UNSUPPORTED, _NULL (for
 * `count`), _NO_RIGHTS or _BAD_SIZE.
 */
HXAPI_EXPORT int32_t HXAPI_GetIndicatorSettings(HXAPI_Handle handle, HXAPI_IndicatorSetting* settings, uint32_t* count);

/**
 * Changes the listed alerts, less those that another client owns. Returns 0 when queued, or HXAPI_INDICATORS_*:
 * _UNSUPPORTED, _NULL, _BAD_SIZE, _NO_RIGHTS, _BAD_VALUE for a level or an id out of range, or _NOT_SENT.
 */
HXAPI_EXPORT int32_t HXAPI_SetIndicatorSettings(HXAPI_Handle handle, const HXAPI_IndicatorSetting* settings,
                                                uint32_t count);

#endif
