/*
 * Failover: whether one server can stand in for another, judged from their settings blobs (HXAPI_GetServerSettings),
 * and the switch of a server's failover state. HXAPI_GetFailoverState reads the state.
 */
#ifndef HXAPI_FAILOVER_H
#define HXAPI_FAILOVER_H

#include <hxapi/base.h>

/** The ways in which a backup falls short of its primary: the bits of HXAPI_CheckFailoverCompatibility's result. */
enum {
  HXAPI_FAILOVER_UNSUPPORTED = 0x1,          /**< One of the two servers has no failover. */
  HXAPI_FAILOVER_OLDER_VERSION = 0x2,        /**< The backup's major and minor version are lower. */
  HXAPI_FAILOVER_LESS_MEMORY = 0x4,          /**< The backup may be slower for it. */
  HXAPI_FAILOVER_MODULE_MISSING = 0x8,       /**< The primary runs a module that the backup lacks. */
  HXAPI_FAILOVER_CAPTURE_CARD = 0x10,        /**< The primary uses a capture card, which needs configuring by hand. */
  HXAPI_FAILOVER_SOUND_DEVICE = 0x20,        /**< The primary uses a sound device. */
  HXAPI_FAILOVER_USB_IO_DEVICE = 0x40,       /**< The primary uses a USB input and output device. */
  HXAPI_FAILOVER_SLOWER_STORAGE = 0x100,     /**< The primary records to RAID, the backup does not. */
  HXAPI_FAILOVER_DIRECTORY_MISMATCH = 0x200, /**< The two use different directory settings. */
  HXAPI_FAILOVER_SERIAL_PORT = 0x400,        /**< The primary uses a serial port, which needs configuring by hand. */
  HXAPI_FAILOVER_NO_WATCHDOG = 0x800,        /**< The primary has an enabled watchdog, the backup none. */
  HXAPI_FAILOVER_POE_DEVICE = 0x1000         /**< The primary uses a PoE switch. */
};

/**
 * Compares the settings blobs of two servers, each as HXAPI_GetServerSettings gave it; no connection is needed. The
 * devices and ports in use count on the primary only. Returns the HXAPI_FAILOVER_* bits of the problems found, 0 for
 * none, or -1 when either blob does not decode under the key of the settings.
 */
HXAPI_EXPORT int32_t HXAPI_CheckFailoverCompatibility(const void* primary, uint32_t primarySize, const void* backup,
                                                      uint32_t backupSize);

/** The failover states for which HXAPI_SetFailoverState takes the primary's settings; others are the server's own. */
enum { HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL = 100, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED = 104 };

/** Results of HXAPI_SetFailoverState. */
enum { HXAPI_FAILOVER_SETTINGS_MISSING = -2, HXAPI_FAILOVER_OWNED_BY_OTHER = -4 };

/**
 * Switches the server's failover state; needs configuration rights. With one of the two states above and a primary's
 * settings blob, the server takes those settings in place of its own (less the primary's network settings, and less
 * the event links that it had) together with the state; otherwise only the state is sent and `settings` is ignored.
 * Returns 0 when queued; HXAPI_FAILOVER_OWNED_BY_OTHER when another client owns the server's updates;
 * HXAPI_FAILOVER_SETTINGS_MISSING for HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED without settings; or -1 without rights,
 * for settings that do not decode or lack the server's update or network section, or when nothing could be queued.
 */
HXAPI_EXPORT int32_t HXAPI_SetFailoverState(HXAPI_Handle handle, int32_t state, const void* settings, uint32_t size);

#endif
