/*
 * Event links: what the server does when a source raises an event. Also the kinds that it supports for them, and its
 * groups of sources. Tables are in ascending order of id. Changes take a full admin or a power user.
 */
#ifndef HXAPI_EVENT_LINKS_H
#define HXAPI_EVENT_LINKS_H

#include <hxapi/event_kinds.h>
#include <hxapi/schedules.h>

/* What the server supports */

enum { HXAPI_SUPPORTED_NO_ROOM = -2 };

/**
 * Copies the HXAPI_SOURCE_* kinds that a link may have; the last is 0. The list is empty until a configuration has
 * told. `count` gives the array's room and receives the list's length. Returns 0; HXAPI_SUPPORTED_NO_ROOM, with nothing
 * copied, when the array is NULL or too short; or -1 for a NULL `count`.
 */
HXAPI_EXPORT int32_t HXAPI_GetSupportedEventSources(HXAPI_Handle handle, uint32_t* kinds, uint32_t* count);

/** The same for the HXAPI_HEALTH_* codes, without a closing 0. */
HXAPI_EXPORT int32_t HXAPI_GetSupportedHealthEvents(HXAPI_Handle handle, uint32_t* codes, uint32_t* count);

/** The same for the HXAPI_LINK_* kinds; the last is 0. */
HXAPI_EXPORT int32_t HXAPI_GetSupportedEventTargets(HXAPI_Handle handle, uint32_t* kinds, uint32_t* count);

/* Links */

/** As a link's id in an update: a new link. */
enum { HXAPI_NEW_EVENT_LINK = -1 };

/** Further results of HXAPI_GetEventLinkInfo. */
enum { HXAPI_EVENT_LINK_NO_ROOM = 1, HXAPI_EVENT_LINK_UNKNOWN = -2 };

typedef struct HXAPI_EventLinkInfo {
  /** The getter also takes a structure that ends after `schedule`. */
  uint32_t size;
  int32_t id; /**< In. */
  /**
   * How long before and after the alarm the link acts; -1 when not set. The server keeps 32 bits, signed or not: the
   * getter gives what it wrote, -1 for a wider number, and an update sends from -2^31 to 2^32 - 1 as given.
   */
  int64_t preAlarm;
  int64_t postAlarm;
  uint32_t log;        /**< Non-zero: the server logs the event. */
  uint32_t sourceKind; /**< HXAPI_SOURCE_*. HXAPI_SOURCE_NONE in an update deletes the link. */
  uint32_t sourceId;
  uint32_t sourceSubValue;
  uint32_t targetKind; /**< HXAPI_LINK_* */
  uint32_t targetId;
  uint32_t targetExtra;
  /** When the link is armed: 0 to HXAPI_SCHEDULE_MAX_VALUE for each hour. */
  uint8_t schedule[HXAPI_HOURS_PER_WEEK];
  /** The GUID of the association that the link belongs to: the getter's buffer, or the update's text (or NULL). */
  char* association;
  /** For the getter. In: the buffer's size. Out: the size needed, or 0, with the buffer untouched, for no GUID. */
  uint32_t associationSize;
  uint32_t reserved;
} HXAPI_EventLinkInfo;

/** The number of links; 0 before a configuration has listed them. */
HXAPI_EXPORT int32_t HXAPI_NumEventLinks(HXAPI_Handle handle);

/** Returns 0 for an index out of range. */
HXAPI_EXPORT int32_t HXAPI_GetEventLinkId(HXAPI_Handle handle, uint32_t index);

/**
 * Fills `info` for the link that it names. Returns 0; HXAPI_EVENT_LINK_NO_ROOM when all but the association's GUID was
 * filled; -1 for a NULL or short `info`; or HXAPI_EVENT_LINK_UNKNOWN.
 */
HXAPI_EXPORT int32_t HXAPI_GetEventLinkInfo(HXAPI_Handle handle, HXAPI_EventLinkInfo* info);

/**
 * Creates, changes or deletes a link. Returns 0 when queued, else -1: for missing rights, a NULL or short `info`, a
 * kind that the server does not support, an hour's value out of range, a time that 32 bits do not hold, or an
 * `association` that is not the link's own.
 * A change starts from the link as the server sent it: its source, its target and its week each go back as they came,
 * with all that the getter does not show, unless `info` changes them, and so does each attribute. A week that comes
 * back as the getter gave it is no change, even with values that a host may not set.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateEventLink(HXAPI_Handle handle, const HXAPI_EventLinkInfo* info);

/* Link recordings: the links by which a soft trigger records a camera. */

/** The number of links that make a soft trigger record a camera. */
HXAPI_EXPORT int32_t HXAPI_NumLinkRecordings(HXAPI_Handle handle);

/**
 * One of those, counted in ascending order of link ids. Returns the link's id and stores its values through the
 * pointers that are not NULL; returns 0, storing nothing, for an index out of range.
 */
HXAPI_EXPORT int32_t HXAPI_GetLinkRecordingId(HXAPI_Handle handle, int32_t index, uint32_t* trigger, uint32_t* camera,
                                              uint32_t* preAlarm, uint32_t* postAlarm, uint32_t* log);

/** Creates one that is armed all week. Results as for HXAPI_UpdateEventLink. */
HXAPI_EXPORT int32_t HXAPI_LinkRecording(HXAPI_Handle handle, uint32_t trigger, uint32_t camera, int32_t preAlarm,
                                         int32_t postAlarm, uint32_t log);

/** Deletes a link that belongs to no association. Results as for HXAPI_UpdateEventLink. */
HXAPI_EXPORT int32_t HXAPI_DeleteLinkRecording(HXAPI_Handle handle, int32_t id);

/* Source groups: several sources that raise an event as one. They can only be read. */

/** How many of a group's entries must be in alarm. */
enum { HXAPI_SOURCE_GROUP_ALL = 1, HXAPI_SOURCE_GROUP_ANY = 2 };

typedef struct HXAPI_SourceGroupInfo {
  uint32_t size;
  int32_t id;       /**< In. */
  uint32_t mode;    /**< HXAPI_SOURCE_GROUP_ALL or HXAPI_SOURCE_GROUP_ANY. */
  const char* name; /**< Valid until the next configuration. */
  uint32_t entryCount;
} HXAPI_SourceGroupInfo;

typedef struct HXAPI_SourceGroupItem {
  uint32_t size;
  int32_t groupId;     /**< In. */
  uint32_t index;      /**< In. */
  uint32_t sourceKind; /**< HXAPI_SOURCE_* */
  uint32_t sourceId;
  uint32_t sourceSubValue;
  uint8_t inverse; /**< 1: the entry counts while its source is not in alarm. */
} HXAPI_SourceGroupItem;

/** The number of source groups. */
HXAPI_EXPORT int32_t HXAPI_NumSourceGroups(HXAPI_Handle handle);

/** Returns 0 for an index out of range. */
HXAPI_EXPORT int32_t HXAPI_GetSourceGroupId(HXAPI_Handle handle, uint32_t index);

/** Returns 0, or -1 for a NULL or short `info` or an unknown group. */
HXAPI_EXPORT int32_t HXAPI_GetSourceGroupInfo(HXAPI_Handle handle, HXAPI_SourceGroupInfo* info);

/** Returns 0, or -1 for a NULL or short `item`, an unknown group or an index out of range. */
HXAPI_EXPORT int32_t HXAPI_GetSourceGroupItem(HXAPI_Handle handle, HXAPI_SourceGroupItem* item);

#endif
