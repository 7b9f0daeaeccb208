/*
 * Automatic connections: the addresses to which the server connects by itself. A host that listens there
 * (HXAPI_Listen) gets each such connection as a handle of its own. The list comes with the server's documents;
 * changes are requests, and show when the server sends its next configuration.
 */
#ifndef HXAPI_AUTO_CONNECTIONS_H
#define HXAPI_AUTO_CONNECTIONS_H

#include <hxapi/base.h>

typedef struct HXAPI_AutoConnectionInfo {
  uint32_t size;        /**< sizeof(HXAPI_AutoConnectionInfo), set by the caller. */
  uint32_t id;          /**< Which connection: to read, to change, or 0 to add one. */
  char* address;        /**< The host that the server connects to. May be NULL when reading. */
  uint32_t addressSize; /**< In: the room at `address`. Out: the room needed. */
  uint32_t port;        /**< As the server wrote it, and sent as given. */
  int32_t enabled;      /**< 1 or 0. An update with HXAPI_AUTO_CONNECTION_DELETE, or any negative value, deletes. */
} HXAPI_AutoConnectionInfo;

enum { HXAPI_AUTO_CONNECTION_DELETE = -1 };

/** Results of the functions below. */
enum {
  HXAPI_AUTO_CONNECTION_UNKNOWN = -2,      /**< HXAPI_GetAutoConnectionInfo: there is no connection with that id. */
  HXAPI_AUTO_CONNECTIONS_UNREPORTED = -2,  /**< The server has not sent its list yet. */
  HXAPI_AUTO_CONNECTION_BAD_SIZE = -3,     /**< HXAPI_UpdateAutoConnection: NULL, or too small a size. */
  HXAPI_AUTO_CONNECTION_NOT_INCOMING = -3, /**< HXAPI_CloneAutoConnection: this handle dialled the server itself. */
  HXAPI_AUTO_CONNECTION_NO_SUCH_ID = -4    /**< HXAPI_UpdateAutoConnection: an id that is not listed. */
};

/** The number of automatic connections, or -1 before the server has sent its list. */
HXAPI_EXPORT int32_t HXAPI_NumAutoConnections(HXAPI_Handle handle);

/** The id of the `index`-th connection, in ascending order of ids; 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetAutoConnectionId(HXAPI_Handle handle, uint32_t index);

/**
 * Fills `info` for the connection with its `id`. The address is copied whole or not at all. Returns 0;
 * HXAPI_AUTO_CONNECTION_UNKNOWN; -1 for NULL or too small a size; or, when the address found no room, the room that it
 * needs, a positive number, with the other fields filled.
 */
HXAPI_EXPORT int32_t HXAPI_GetAutoConnectionInfo(HXAPI_Handle handle, HXAPI_AutoConnectionInfo* info);

/**
 * Adds (id 0), changes or deletes a connection. A change with a NULL or empty address keeps the address. A change
 * goes over what the server sent of the connection, so what it leaves alone goes back as the server wrote it. Returns 0
 * when queued; -1; HXAPI_AUTO_CONNECTIONS_UNREPORTED; HXAPI_AUTO_CONNECTION_BAD_SIZE; or
 * HXAPI_AUTO_CONNECTION_NO_SUCH_ID for an id that is not listed, or for a deletion without an id.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateAutoConnection(HXAPI_Handle handle, const HXAPI_AutoConnectionInfo* info);

/**
 * Asks the server to clone the automatic connection by which it reached this handle. Returns 0 when queued;
 * -1; HXAPI_AUTO_CONNECTIONS_UNREPORTED; or HXAPI_AUTO_CONNECTION_NOT_INCOMING unless a listening handle accepted
 * this one or it was given its socket (HXAPI_SetSocket).
 */
HXAPI_EXPORT int32_t HXAPI_CloneAutoConnection(HXAPI_Handle handle);

#endif
