/*
 * Triggers: the alarm inputs and outputs of devices, soft triggers that clients fire, and time triggers that the server
 * fires by its clock. Tables are in ascending order of id. Names are cut to fit their buffer and always terminated; a
 * NULL buffer receives nothing.
 */
#ifndef HXAPI_TRIGGERS_H
#define HXAPI_TRIGGERS_H

#include <hxapi/base.h>

/** The data of HXAPI_EVENT_SOFT_TRIGGER_NAMED and HXAPI_EVENT_TIME_TRIGGER_NAMED. */
typedef struct HXAPI_TriggerNameNotice {
  uint32_t id;
  const char* name;
  uint8_t nameChanged; /**< 1: it was there before, under another name. 0: it is new. */
  uint8_t confirmed;   /**< 1: this handle asked for it on this connection. */
  uint16_t reserved;
} HXAPI_TriggerNameNotice;

/* Soft triggers */

enum {
  /** How creating and deleting a soft trigger fail. */
  HXAPI_SOFT_TRIGGER_REFUSED = 1,
  HXAPI_SOFT_TRIGGER_NO_GUID = -2,
};

/** The number of soft triggers. */
HXAPI_EXPORT int32_t HXAPI_NumSoftTriggers(HXAPI_Handle handle);

/** Returns 0xFFFFFFFF for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetSoftTriggerId(HXAPI_Handle handle, uint32_t index);

/** Returns 0, or -1 for an unknown trigger. */
HXAPI_EXPORT int32_t HXAPI_GetSoftTriggerName(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size);

/**
 * Copies the GUID of the association that the trigger belongs to. Returns 0; the size needed, with nothing copied, when
 * the buffer is NULL or too small; -1 for an unknown trigger; or HXAPI_SOFT_TRIGGER_NO_GUID.
 */
HXAPI_EXPORT int32_t HXAPI_GetSoftTriggerGuid(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size);

/**
 * Fires the trigger (non-zero) or ends its alarm. Always returns 0, even when nothing could be queued: only
 * HXAPI_EVENT_SOFT_TRIGGER tells that it took effect.
 */
HXAPI_EXPORT int32_t HXAPI_SetSoftTrigger(HXAPI_Handle handle, uint32_t id, int32_t on);

/**
 * Asks for a new trigger with the first free number; HXAPI_EVENT_SOFT_TRIGGER_NAMED brings its id. It takes a full
 * admin or a power user. Returns 0 when queued, else HXAPI_SOFT_TRIGGER_REFUSED. A close forgets the request: the next
 * server's triggers are never its answer, and its number is free again.
 */
HXAPI_EXPORT int32_t HXAPI_CreateSoftTrigger(HXAPI_Handle handle, const char* name);

/** The same for a trigger that belongs to an association. `guid` may be NULL. */
HXAPI_EXPORT int32_t HXAPI_CreateSoftTriggerWithGuid(HXAPI_Handle handle, const char* name, const char* guid);

/** The trigger leaves the table at once. Rights and results are those of HXAPI_CreateSoftTrigger. */
HXAPI_EXPORT int32_t HXAPI_DeleteSoftTrigger(HXAPI_Handle handle, uint32_t id);

/* Time triggers */

/** As `days` in an update: delete the trigger. */
enum { HXAPI_TIME_TRIGGER_DELETE = -1 };

/**
 * The units of `start` and `end`, and the bits of `days`, are the server's. It keeps each time in 32 bits, signed or
 * not: an update takes times from -2^31 to 2^32 - 1 and sends them as given, and a time that the server sent goes back
 * as it came, whatever its width. A trigger that the server states no days for reads as days 0, and an update that
 * leaves them at 0 sends none, so the server keeps what it has.
 */
typedef struct HXAPI_TimeTriggerInfo {
  uint32_t size;
  uint32_t id; /**< In. 0 in an update asks for a new trigger. */
  char* name;  /**< The getter's buffer, or the update's text. NULL in an update keeps the name. */
  /** For the getter. In: the buffer's size. Out: the size that the whole name needs. */
  uint32_t nameSize;
  int8_t days;
  int64_t start;
  int64_t end;
} HXAPI_TimeTriggerInfo;

/** The number of time triggers. */
HXAPI_EXPORT int32_t HXAPI_NumTimeTriggers(HXAPI_Handle handle);

/** Returns 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetTimeTriggerId(HXAPI_Handle handle, uint32_t index);

/** Fills `info` for the trigger that it names. Returns 0, or -1 for a NULL or short `info` or an unknown trigger. */
HXAPI_EXPORT int32_t HXAPI_GetTimeTriggerInfo(HXAPI_Handle handle, HXAPI_TimeTriggerInfo* info);

/**
 * Creates, changes or deletes a trigger. HXAPI_EVENT_TIME_TRIGGER_NAMED brings a new one's id; a close forgets a
 * creation as it does one of HXAPI_CreateSoftTrigger. Returns 0 when queued, else -1, as for a NULL or short `info`,
 * an unknown trigger, or a time that 32 bits do not hold and the server did not send.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateTimeTrigger(HXAPI_Handle handle, const HXAPI_TimeTriggerInfo* info);

/* The inputs and outputs of a device. An unknown device has none. */

/** The number of a device's inputs. */
HXAPI_EXPORT int32_t HXAPI_NumInputTriggers(HXAPI_Handle handle, uint32_t device);

/** The id of a device's input, counted from 0. Nothing is checked, and the handle is not used. */
HXAPI_EXPORT uint32_t HXAPI_GetInputTriggerId(HXAPI_Handle handle, uint32_t device, uint32_t index);

/** `number` counts from 1, as in HXAPI_EVENT_INPUT_TRIGGER. Returns 0, or -1 for an unknown input. */
HXAPI_EXPORT int32_t HXAPI_GetInputTriggerName(HXAPI_Handle handle, uint32_t device, uint32_t number, char* buffer,
                                               uint32_t size);

/** The same by the input's id. */
HXAPI_EXPORT int32_t HXAPI_GetInputTriggerNameEx(HXAPI_Handle handle, uint32_t id, char* buffer, uint32_t size);

enum { HXAPI_OUTPUT_NORMALLY_HIGH = 1, HXAPI_OUTPUT_RELAY = 2 };

typedef struct HXAPI_OutputTriggerInfo {
  uint32_t size;
  const char* name; /**< Valid until the next configuration. */
  uint32_t flags;   /**< HXAPI_OUTPUT_* */
} HXAPI_OutputTriggerInfo;

/** The number of a device's outputs. */
HXAPI_EXPORT int32_t HXAPI_NumOutputTriggers(HXAPI_Handle handle, uint32_t device);

/** Returns 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetOutputTriggerId(HXAPI_Handle handle, uint32_t device, uint32_t index);

/** Returns 0, or -1 for a NULL or short `info` or an unknown output. */
HXAPI_EXPORT int32_t HXAPI_GetOutputTriggerInfo(HXAPI_Handle handle, uint32_t id, HXAPI_OutputTriggerInfo* info);

/** Switches an output on (non-zero) or off. The id is not checked. Returns 0 when queued, else -1. */
HXAPI_EXPORT int32_t HXAPI_SetOutputTrigger(HXAPI_Handle handle, uint32_t id, int32_t on);

#endif
