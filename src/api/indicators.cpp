#include <hxapi/indicators.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_GetIndicatorSettings(HXAPI_Handle handle, HXAPI_IndicatorSetting* settings, uint32_t* count) {
  return Call(handle, -1, [&](Handle& h) { return h.data().indicators.GetIndicatorSettings(settings, count); });
}

int32_t HXAPI_SetIndicatorSettings(HXAPI_Handle handle, const HXAPI_IndicatorSetting* settings, uint32_t count) {
  return Call(handle, -1, [&](Handle& h) { return h.data().indicators.SetIndicatorSettings(settings, count); });
}
