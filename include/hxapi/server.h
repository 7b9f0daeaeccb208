/*
 * The server as a whole: its identity, hardware, clock and software. Requests for which no right is named here are
 * sent for any user, and the server decides.
 */
#ifndef HXAPI_SERVER_H
#define HXAPI_SERVER_H

#include <hxapi/base.h>

/* Identity. Each of these copies as much of its text as fits `size`, terminated, and returns 0. */

HXAPI_EXPORT int32_t HXAPI_GetServerModel(HXAPI_Handle handle, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetServerSerial(HXAPI_Handle handle, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetServerDescription(HXAPI_Handle handle, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetServerVersion(HXAPI_Handle handle, char* buffer, uint32_t size);
/** The kind of package that HXAPI_ServerUpdateRequest has to point to. */
HXAPI_EXPORT int32_t HXAPI_GetServerPackageType(HXAPI_Handle handle, char* buffer, uint32_t size);

/** Results of HXAPI_SetServerDescription and HXAPI_EnableUTF8. */
enum { HXAPI_SERVER_NO_RIGHTS = -2, HXAPI_SERVER_DESCRIPTION_NULL = -3, HXAPI_SERVER_UTF8_UNKNOWN = -3 };

/** Needs configuration rights. Returns 0 when queued, -1, HXAPI_SERVER_NO_RIGHTS or HXAPI_SERVER_DESCRIPTION_NULL. */
HXAPI_EXPORT int32_t HXAPI_SetServerDescription(HXAPI_Handle handle, const char* description);

/** 1 when the server's texts are UTF-8, 0 when they are not, -1 when it has not said. */
HXAPI_EXPORT int32_t HXAPI_IsServerUTF8(HXAPI_Handle handle);

/**
 * Switches the server to UTF-8; there is no way back. Needs configuration rights.
 * Returns 0 when queued, -1, HXAPI_SERVER_NO_RIGHTS or HXAPI_SERVER_UTF8_UNKNOWN.
 */
HXAPI_EXPORT int32_t HXAPI_EnableUTF8(HXAPI_Handle handle);

/** The level of memory throttling in the last configuration, or -1 when it stated none. */
HXAPI_EXPORT int32_t HXAPI_GetMemoryThrottle(HXAPI_Handle handle);

/** The data of HXAPI_EVENT_HARDWARE. A text that the server does not report is empty. */
typedef struct HXAPI_HardwareInfo {
  const char* motherboardVendor;
  const char* motherboardModel;
  const char* biosVendor;
  const char* biosVersion;
  const char* operatingSystem;
  const char* const* processors; /**< NULL when there are none. */
  uint32_t processorCount;
  uint32_t reserved;
  int64_t memorySize;
} HXAPI_HardwareInfo;

/* Time. */

typedef struct HXAPI_TimezoneInfo {
  uint32_t size; /**< sizeof(HXAPI_TimezoneInfo), set by the caller. */
  char* name;
  uint32_t nameSize; /**< In: the room at `name`. Out: the room needed. */
  int32_t offset;    /**< The server's bias from UTC, with the sign turned. */
  int32_t daylightSaving;
} HXAPI_TimezoneInfo;

/** The data of HXAPI_EVENT_TIMEZONES. The names are read-only. */
typedef struct HXAPI_TimezoneList {
  const HXAPI_TimezoneInfo* timezones;
  uint32_t count;
} HXAPI_TimezoneList;

/** The `offset` of the server's time zone: 0 before a configuration, -1 when that stated none. */
HXAPI_EXPORT int32_t HXAPI_GetServerTimezone(HXAPI_Handle handle);

/** 1 when the server is on daylight-saving time, else 0. */
HXAPI_EXPORT int32_t HXAPI_IsServerDST(HXAPI_Handle handle);

enum { HXAPI_TIMEZONE_BAD_SIZE = -2 };

/** Returns 0, HXAPI_TIMEZONE_BAD_SIZE, or -1 for NULL or when `nameSize` is too small (the rest is filled). */
HXAPI_EXPORT int32_t HXAPI_GetServerTimezoneInfo(HXAPI_Handle handle, HXAPI_TimezoneInfo* info);

/**
 * Sets the server's clock, in seconds since 1970; 0 or less stands for this machine's time. Of `zone` the name and
 * the daylight-saving flag are read; where it or its name is NULL, the server's stay. Returns 0 when queued, else -1,
 * as for a time past 2^32 - 1, which the server's clock does not hold.
 */
HXAPI_EXPORT int32_t HXAPI_SetServerTime(HXAPI_Handle handle, int64_t utcTime, const HXAPI_TimezoneInfo* zone);

/** Where the server, and its cameras, get the time. Each text's size gives the room and receives the room needed. */
typedef struct HXAPI_TimeServers {
  uint32_t size; /**< sizeof(HXAPI_TimeServers), set by the caller. */
  char* server;
  uint32_t serverSize;
  int32_t serverEnabled;
  char* cameraServer;
  uint32_t cameraServerSize;
  int32_t cameraServerEnabled;
} HXAPI_TimeServers;

/** Returns 0; -1 for NULL or a wrong size; or the room needed by the last text whose size was too small. */
HXAPI_EXPORT int32_t HXAPI_GetTimeServers(HXAPI_Handle handle, HXAPI_TimeServers* servers);

enum { HXAPI_TIME_SERVER_NULL = -2 };

/**
 * Enables (1), disables (0) or leaves alone (-1) each time server. A disabled `server` may be NULL and then keeps its
 * name. Returns 0 when queued, -1, or HXAPI_TIME_SERVER_NULL when an enabled one has no text.
 */
HXAPI_EXPORT int32_t HXAPI_SetTimeServers(HXAPI_Handle handle, const HXAPI_TimeServers* servers);

/* Software. */

/**
 * Has the server install the package at `location`; HXAPI_EVENT_UPDATE_STATUS reports how that goes. Needs a Full Admin
 * and the server's update module. Returns 0 when queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_ServerUpdateRequest(HXAPI_Handle handle, const char* location, const char* checksum,
                                               const char* version);

/** The server's failover state: 0 before it has reported one, -1 when it has no failover. */
HXAPI_EXPORT int32_t HXAPI_GetFailoverState(HXAPI_Handle handle);

/*
 * Settings backup. A settings blob holds a server's whole configuration, passwords included, compressed and encrypted
 * under the key that HXAPI_SETTINGS_KEY sets; without that key no blob is made or read. Each function here needs
 * configuration rights, and sends nothing when it fails.
 */

/**
 * Asks the server for its configuration. The next one that arrives raises HXAPI_EVENT_SERVER_SETTINGS with its blob
 * before it is applied. HXAPI_Close forgets the request, so another server's configuration never answers it.
 * Returns 0 when queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_ExportServerSettings(HXAPI_Handle handle);

/** Results of HXAPI_GetServerSettings. */
enum { HXAPI_SETTINGS_NO_DOCUMENT = -2, HXAPI_SETTINGS_NOT_ENCODED = -3 };

/**
 * The blob of the configuration that is being applied, for a callback that it raises, HXAPI_EVENT_CONFIG included.
 * `*blob` lives until that event has returned; calls in between give the same blob. Returns 0; -1 without rights or
 * for a NULL pointer; HXAPI_SETTINGS_NO_DOCUMENT outside such a callback; HXAPI_SETTINGS_NOT_ENCODED without the key.
 */
HXAPI_EXPORT int32_t HXAPI_GetServerSettings(HXAPI_Handle handle, const void** blob, uint32_t* size);

/**
 * Has the server take the configuration in a blob. It deletes the event links that this handle knows and makes those
 * of the blob anew; of the blob's server sections only the network settings are sent. The configuration that follows
 * reports no additions, as a handle's first one does, also for an import from inside a callback that a configuration
 * raises (HXAPI_EVENT_SERVER_SETTINGS among them). Returns 0 when queued, else -1, also for a blob that does not
 * decode to a document.
 */
HXAPI_EXPORT int32_t HXAPI_ImportServerSettings(HXAPI_Handle handle, const void* blob, uint32_t size);

#endif
