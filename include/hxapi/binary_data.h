/* The server's store for a host's own data, under keys that the host chooses. */
#ifndef HXAPI_BINARY_DATA_H
#define HXAPI_BINARY_DATA_H

#include <hxapi/base.h>

enum { HXAPI_BINARY_KEY_SIZE = 16, HXAPI_BINARY_DATA_MAX_SIZE = 0x1FFFD0 };

/** Asks for the data under `key`; it arrives as HXAPI_EVENT_BINARY_DATA. Returns 0 when queued, else -1. */
HXAPI_EXPORT int32_t HXAPI_GetBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE]);

/**
 * Stores `data` under `key`; HXAPI_EVENT_BINARY_DATA_STORED confirms it. Without data it acts as HXAPI_GetBinaryData.
 * Returns 0 when queued, else -1. The size limit also holds for the compressed form, which for data that does not
 * compress is some 200 bytes longer.
 */
HXAPI_EXPORT int32_t HXAPI_PutBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE],
                                         const void* data, uint32_t size);

/** Deletes the data under `key`; HXAPI_EVENT_BINARY_DATA_DELETED confirms it. Returns 0 when queued, else -1. */
HXAPI_EXPORT int32_t HXAPI_DeleteBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE]);

#endif
