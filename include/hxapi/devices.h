/* A server's devices. */
#ifndef HXAPI_DEVICES_H
#define HXAPI_DEVICES_H

#include <hxapi/base.h>

/** The bits of HXAPI_SetCoreFlags. */
enum { HXAPI_CORE_KEEP_DISABLED_DEVICES = 1 };

/** A device's analogue video standard. */
enum { HXAPI_STANDARD_NONE = 0, HXAPI_STANDARD_NTSC = 1, HXAPI_STANDARD_PAL = 2, HXAPI_STANDARD_OTHER = 3 };

/** What a device has and can report on. */
enum {
  HXAPI_DEVICE_BUTTON = 1,
  /** It is built into the server, and has no network address. */
  HXAPI_DEVICE_NO_ADDRESS = 2,
  HXAPI_DEVICE_FAN = 4,
  HXAPI_DEVICE_POWER_SUPPLY = 8,
  HXAPI_DEVICE_TEMPERATURE = 16,
  HXAPI_DEVICE_ANALYTICS = 32,
};

/** The `kind` of an HXAPI_EVENT_SOURCE_CONNECTION that speaks of a whole device. */
enum { HXAPI_CONNECTION_OF_DEVICE = 1 };

/** In the `flags` of HXAPI_EVENT_DEVICE_FAILURE: HXAPI_GetDeviceMessage has a new text. */
enum { HXAPI_FAILURE_HAS_MESSAGE = 1 };

/** Sets the HXAPI_CORE_* flags, which take effect with the next configuration. Returns the previous flags. */
HXAPI_EXPORT uint32_t HXAPI_SetCoreFlags(HXAPI_Handle handle, uint32_t flags);

#endif
