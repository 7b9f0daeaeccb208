/*
 * Event-monitoring profiles: how monitoring clients react to events. A profile is known by its name, and each of its
 * client events by a GUID; of two with one name or GUID, the first is found.
 *
 * Texts are copied whole or not at all. A size field gives the buffer's room and receives the room needed; a NULL
 * buffer has no room. Updates take a full admin or a power user. They read their structures in full, whatever `size`
 * says, and take a NULL text as empty.
 *
 * A client event whose source or action names a number outside its field is listed with that kind 0, and stays in its
 * profile. Updates write a profile and each client event that the server sent over what it sent: what the host left
 * as the getters gave it goes back as it came, with all that they do not show, a profile's `Type` of another word
 * included.
 */
#ifndef HXAPI_MONITORING_H
#define HXAPI_MONITORING_H

#include <hxapi/event_kinds.h>

enum { HXAPI_MONITORING_ITEM_PROFILE = 0, HXAPI_MONITORING_ITEM_EVENT = 1 };

/** The data of HXAPI_EVENT_MONITORING_CHANGED. */
typedef struct HXAPI_MonitoringNotice {
  uint32_t item; /**< HXAPI_MONITORING_ITEM_* */
  const char* profile;
  const char* guid; /**< Of the client event; empty for a profile. */
} HXAPI_MonitoringNotice;

/** A profile's type. One of cameras shows no views or tours, and one of views no cameras. */
enum { HXAPI_MONITORING_VIDEO = 0, HXAPI_MONITORING_VIEW = 1, HXAPI_MONITORING_OTHER = -1 };

typedef struct HXAPI_EventMonitoringProfileInfo {
  uint32_t size;
  uint32_t reserved;
  const char* name; /**< In. */
  uint32_t descriptionSize;
  char* description;
  int32_t type; /**< HXAPI_MONITORING_VIDEO, _VIEW or _OTHER. */
  uint32_t showEvents;
  uint32_t showNewest;
} HXAPI_EventMonitoringProfileInfo;

typedef struct HXAPI_ClientEventInfo {
  uint32_t size;
  int32_t timeout;
  int32_t priority;
  uint32_t noTimeout; /**< Non-zero: `timeout` does not count. */
  uint32_t messageSize;
  char* message;
  char guid[HXAPI_GUID_TEXT_SIZE];
  uint32_t sourceKind; /**< HXAPI_SOURCE_* */
  uint32_t sourceId;   /**< May be HXAPI_ANY_SOURCE. */
  uint32_t sourceSubValue;
  uint32_t actionKind; /**< HXAPI_ACTION_* */
  uint32_t actionId;
  uint32_t actionExtra;
  /** An update reads no more than this many bytes of `actionText`, and none while this is 0. */
  uint32_t actionTextSize;
  /**
   * The action's folders, each followed by a line feed, and then its name. For an action without a name the getter sets
   * this pointer to NULL and its size to 0, so set both again before each call.
   */
  char* actionText;
} HXAPI_ClientEventInfo;

/** The failures of the getters below. -1 also stands for a NULL or short structure. */
enum {
  HXAPI_MONITORING_NAME_NO_ROOM = -2,
  HXAPI_MONITORING_UNKNOWN_PROFILE = -2,
  HXAPI_MONITORING_UNKNOWN_EVENT = -3,
  HXAPI_MONITORING_NO_BUFFER = -3,
};

/** The bits of a getter's positive result: the texts that found no room. All else is filled. */
enum { HXAPI_MONITORING_DESCRIPTION = 1, HXAPI_MONITORING_MESSAGE = 1, HXAPI_MONITORING_ACTION_TEXT = 2 };

/** The number of profiles, which HXAPI_GetEventMonitoringProfileName names in the server's order. */
HXAPI_EXPORT int32_t HXAPI_NumEventProfiles(HXAPI_Handle handle);

/** Returns 0, -1 for an index out of range, or HXAPI_MONITORING_NAME_NO_ROOM (also for a NULL `size`). */
HXAPI_EXPORT int32_t HXAPI_GetEventMonitoringProfileName(HXAPI_Handle handle, uint32_t index, char* buffer,
                                                         uint32_t* size);

/** Fills `info` for the profile that it names. Returns 0, a text's bit, -1 or HXAPI_MONITORING_UNKNOWN_PROFILE. */
HXAPI_EXPORT int32_t HXAPI_GetEventMonitoringProfile(HXAPI_Handle handle, HXAPI_EventMonitoringProfileInfo* info);

/**
 * Copies the GUIDs of a profile's client events, each HXAPI_GUID_TEXT_SIZE bytes. `count` says how many fit and
 * receives how many there are. Returns 0; -1 when they do not fit; HXAPI_MONITORING_UNKNOWN_PROFILE; or
 * HXAPI_MONITORING_NO_BUFFER for a NULL `count`, or a NULL buffer with a count that suffices.
 */
HXAPI_EXPORT int32_t HXAPI_GetEventMonitoringGuids(HXAPI_Handle handle, const char* profile, char* buffer,
                                                   uint32_t* count);

/**
 * Fills `info` for the client event whose GUID it holds. Returns 0, the texts' bits, -1,
 * HXAPI_MONITORING_UNKNOWN_PROFILE or HXAPI_MONITORING_UNKNOWN_EVENT.
 */
HXAPI_EXPORT int32_t HXAPI_GetEventMonitoringProfileEvent(HXAPI_Handle handle, HXAPI_ClientEventInfo* info,
                                                          const char* profile);

/** The refusals of the updates below, which otherwise return 0 when queued, else -1. */
enum {
  HXAPI_MONITORING_NO_RIGHTS = -2,
  HXAPI_MONITORING_NULL_ARGUMENT = -3,
  /** The first structure's `size` ends before its last field. */
  HXAPI_MONITORING_BAD_SIZE = -4,
  /** The profile's name, or the GUID that is to find a client event, is empty. */
  HXAPI_MONITORING_NO_KEY = -5,
  /** A client event has a malformed GUID, has a `size` that ends before its last field in an array, or is not found. */
  HXAPI_MONITORING_BAD_EVENT = -6,
  /** A kind is unknown, or the action does not go with the source or the profile's type. */
  HXAPI_MONITORING_ACTION_REFUSED = -8,
  /** A client event has neither a source nor an action. */
  HXAPI_MONITORING_EMPTY_EVENT = -9,
};

/**
 * Creates a profile or replaces it, with all its client events. An event whose `guid` is empty receives a new one, even
 * when the update is then refused.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateEventMonitoringProfile(HXAPI_Handle handle,
                                                        const HXAPI_EventMonitoringProfileInfo* info,
                                                        HXAPI_ClientEventInfo* events, uint32_t count);

/** Sends the profile without client events, which deletes it. */
HXAPI_EXPORT int32_t HXAPI_DeleteEventMonitoringProfile(HXAPI_Handle handle,
                                                        const HXAPI_EventMonitoringProfileInfo* info);

/** Replaces the one client event whose GUID `info` holds. */
HXAPI_EXPORT int32_t HXAPI_UpdateEventMonitoringEventByGuid(HXAPI_Handle handle, const HXAPI_ClientEventInfo* info,
                                                            const char* profile);

#endif
