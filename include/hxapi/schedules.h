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

#endif
