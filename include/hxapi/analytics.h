/* The rules by which devices analyse their own video. A rule that fires raises HXAPI_EVENT_ANALYTICS. */
#ifndef HXAPI_ANALYTICS_H
#define HXAPI_ANALYTICS_H

#include <hxapi/base.h>

/** The number of rules on all inputs of a device; 0 for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_NumDeviceAnalytics(HXAPI_Handle handle, uint32_t device);

/** The rules' ids in the server's order; -1 past the last. */
HXAPI_EXPORT int32_t HXAPI_GetAnalyticsRuleId(HXAPI_Handle handle, uint32_t device, uint32_t index);

/**
 * `size` gives the room. When that is too small, the result is the room needed and nothing is written. Otherwise `size`
 * receives the room needed, the name is copied unless `buffer` is NULL, and the result is 0. An unknown device or rule,
 * or a NULL `size`, gives -1.
 */
HXAPI_EXPORT int32_t HXAPI_GetAnalyticsRuleName(HXAPI_Handle handle, uint32_t device, int32_t rule, char* buffer,
                                                uint32_t* size);

#endif
