#include <hxapi/schedules.h>

#include "api/call.h"

using namespace hx::api;

int32_t HXAPI_GetRecordArchiveSchedule(HXAPI_Handle handle, uint32_t source, int32_t target, uint8_t* week) {
  return Call(handle, -1,
              [&](Handle& h) { return h.data().schedules.GetRecordArchiveSchedule({source}, target, week); });
}

int32_t HXAPI_SetRecordArchiveSchedule(HXAPI_Handle handle, uint32_t source, int32_t target, const uint8_t* week) {
  return Try(handle, [&](Handle& h) { return h.data().schedules.SetRecordArchiveSchedule({source}, target, week); });
}

int32_t HXAPI_GetRecordArchiveTimeLapse(HXAPI_Handle handle, uint32_t camera, int32_t target, uint32_t* week) {
  return Call(handle, -1,
              [&](Handle& h) { return h.data().schedules.GetRecordArchiveTimeLapse({camera}, target, week); });
}

int32_t HXAPI_SetRecordArchiveTimeLapse(HXAPI_Handle handle, uint32_t camera, int32_t target, const uint32_t* week) {
  return Try(handle, [&](Handle& h) { return h.data().schedules.SetRecordArchiveTimeLapse({camera}, target, week); });
}
