/*
 * Weekly schedules: when a source is recorded, archived, or recorded in time-lapse. A week table has one value for each
 * hour, 0 where nothing is scheduled. Which hour comes first, and what the other values mean, is up to the server.
 */
#ifndef HXAPI_SCHEDULES_H
#define HXAPI_SCHEDULES_H

#include <hxapi/base.h>

enum {
  HXAPI_HOURS_PER_WEEK = 168,
  /** The highest value in a table of bytes. */
  HXAPI_SCHEDULE_MAX_VALUE = 3,
  /** In place of an archive target's id: the recording itself. */
  HXAPI_SCHEDULE_RECORDING = 0,
};

/**
 * Reads when a camera or audio input is recorded, or archived to `target`. `week` may be NULL; otherwise it is filled,
 * on failure with zeros. Returns the scheduled hours, where one that the server lists twice counts twice, or -1 for an
 * unknown source or target.
 */
HXAPI_EXPORT int32_t HXAPI_GetRecordArchiveSchedule(HXAPI_Handle handle, uint32_t source, int32_t target,
                                                    uint8_t* week);

/** Returns 0 when queued, else -1: also for an unknown source or target, or a value above HXAPI_SCHEDULE_MAX_VALUE. */
HXAPI_EXPORT int32_t HXAPI_SetRecordArchiveSchedule(HXAPI_Handle handle, uint32_t source, int32_t target,
                                                    const uint8_t* week);

/** As HXAPI_GetRecordArchiveSchedule, for a camera's time-lapse. `target` must be HXAPI_SCHEDULE_RECORDING. */
HXAPI_EXPORT int32_t HXAPI_GetRecordArchiveTimeLapse(HXAPI_Handle handle, uint32_t camera, int32_t target,
                                                     uint32_t* week);

/**
 * `target` must be HXAPI_SCHEDULE_RECORDING, and the server must offer HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE.
 * Returns 0 when queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_SetRecordArchiveTimeLapse(HXAPI_Handle handle, uint32_t camera, int32_t target,
                                                     const uint32_t* week);

#endif
