/*
 * A server's devices (IP cameras, encoders, capture boards), their audio inputs and video outputs, and the plug-ins
 * that drive them.
 *
 * A device's id is its plug-in's id with the device number in bits 8 to 15. Functions take exactly that id, unless
 * they say otherwise. Some also take an access-control panel: <hxapi/access_control.h> lists them.
 *
 * A text whose `size` is passed by value is cut to fit and always terminated. Where the size is passed by pointer or
 * lies in a structure, it gives the room and receives the room needed, and the text is copied whole or not at all.
 */
#ifndef HXAPI_DEVICES_H
#define HXAPI_DEVICES_H

#include <hxapi/base.h>

/** The bits of HXAPI_SetCoreFlags. */
enum {
  /** List disabled devices and their cameras too. */
  HXAPI_CORE_KEEP_DISABLED_DEVICES = 1
};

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

/** Further results, of the functions that name them. */
enum { HXAPI_DEVICE_NOT_COPIED = 1, HXAPI_DEVICE_UNKNOWN = -2, HXAPI_DETECTION_NO_RIGHTS = -2 };

/** Sets the HXAPI_CORE_* flags, which take effect with the next configuration. Returns the previous flags. */
HXAPI_EXPORT uint32_t HXAPI_SetCoreFlags(HXAPI_Handle handle, uint32_t flags);

/* Devices */

/** The number of devices. */
HXAPI_EXPORT int32_t HXAPI_NumDevices(HXAPI_Handle handle);

/** A device, in ascending order of ids. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetDeviceId(HXAPI_Handle handle, uint32_t index);

/** 1 or 0; 0 also for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_IsDeviceEnabled(HXAPI_Handle handle, uint32_t device);

/* These five return 0, or -1 for an unknown device. */

/** The plug-in's description and the model together. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceName(HXAPI_Handle handle, uint32_t device, char* name, uint32_t size);
/** The maker, or else the plug-in's description. `source` is the id of the device or of any of its inputs. */
HXAPI_EXPORT int32_t HXAPI_GetType(HXAPI_Handle handle, uint32_t source, char* type, uint32_t size);
/** The name that the device gives itself. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceModel(HXAPI_Handle handle, uint32_t device, char* model, uint32_t size);
/** The network address; empty for a device that has none. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceIP(HXAPI_Handle handle, uint32_t device, char* address, uint32_t size);
/** The serial number as the device reports it, often its MAC address. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceSerial(HXAPI_Handle handle, uint32_t device, char* serial, uint32_t size);

/**
 * The serial number in capitals; a MAC address in the form 00-40-7F-AB-CD-EF.
 * Returns 0, or -1 for an unknown device or one without an address.
 */
HXAPI_EXPORT int32_t HXAPI_GetDeviceSerialCanonical(HXAPI_Handle handle, uint32_t device, char* serial, uint32_t size);

/** A NULL buffer asks for the size. Returns 0, or -1 for an unknown device, a NULL `size` or too little room. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceFirmware(HXAPI_Handle handle, uint32_t device, char* firmware, uint32_t* size);

/** The network port, as the server wrote it. -1 for an unknown device or one without an address. */
HXAPI_EXPORT int32_t HXAPI_GetDevicePort(HXAPI_Handle handle, uint32_t device);

/**
 * What the server logs in to the device with. Needs configuration rights. A NULL buffer asks for its size.
 * Returns 0, or -1 without the rights, for an unknown device or one without an address, and when either size is NULL or
 * too small; the other text is delivered even then.
 */
HXAPI_EXPORT int32_t HXAPI_GetDeviceCredentials(HXAPI_Handle handle, uint32_t device, char* user, uint32_t* userSize,
                                                char* password, uint32_t* passwordSize);

/** An HXAPI_STANDARD_* value. -1 for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceVideoStandard(HXAPI_Handle handle, uint32_t device);

/** The bits from HXAPI_DEVICE_BUTTON to HXAPI_DEVICE_ANALYTICS. 0 for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_GetDeviceAlarms(HXAPI_Handle handle, uint32_t device);

/**
 * The text of the device's last failure since the last configuration.
 * Returns 0, HXAPI_DEVICE_NOT_COPIED, HXAPI_DEVICE_UNKNOWN, or -1 for a NULL `size`.
 */
HXAPI_EXPORT int32_t HXAPI_GetDeviceMessage(HXAPI_Handle handle, uint32_t device, char* message, uint32_t* size);

/* Audio inputs and video outputs */

/** Audio codecs. */
enum {
  HXAPI_AUDIO_FORMAT_NONE = -1,
  HXAPI_AUDIO_FORMAT_G711 = 0,
  HXAPI_AUDIO_FORMAT_IMA_ADPCM = 1,
  HXAPI_AUDIO_FORMAT_AAC = 4,
  HXAPI_AUDIO_FORMAT_G726 = 5,
};

/** The `flags` of an audio input. HXAPI_AUDIO_INPUT is always set; HXAPI_AUDIO_OUTPUT means that it takes talk-back. */
enum { HXAPI_AUDIO_ENABLED = 1, HXAPI_AUDIO_INPUT = 2, HXAPI_AUDIO_OUTPUT = 4 };

typedef struct HXAPI_AudioInfo {
  uint32_t size; /**< sizeof(HXAPI_AudioInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  uint32_t flags;
  int32_t format;         /**< HXAPI_AUDIO_FORMAT_* */
  uint32_t sampleRate;    /**< In hertz. */
  uint32_t bitRate;       /**< In bits per second. */
  uint32_t bufferSamples; /**< The samples in one frame. */
} HXAPI_AudioInfo;

/** The number of a device's audio inputs. 0 for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_NumAudios(HXAPI_Handle handle, uint32_t device);

/** One of those, in ascending order of ids. 0 for an unknown device or an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetAudioId(HXAPI_Handle handle, uint32_t device, uint32_t index);

/** A name that does not fit is cut. Returns 0, or -1 for an unknown input, a missing structure or a wrong size. */
HXAPI_EXPORT int32_t HXAPI_GetAudioInfo(HXAPI_Handle handle, uint32_t audio, HXAPI_AudioInfo* info);

/** The number of a device's monitor outputs. 0 for an unknown device. */
HXAPI_EXPORT int32_t HXAPI_NumVideoOutputs(HXAPI_Handle handle, uint32_t device);

/** One of those, in ascending order of ids. 0 for an unknown device or an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetVideoOutputId(HXAPI_Handle handle, uint32_t device, uint32_t index);

/**
 * An output that its device does not list has the empty name.
 * Returns 0, HXAPI_DEVICE_NOT_COPIED, or -1 for an unknown device or a NULL `size`.
 */
HXAPI_EXPORT int32_t HXAPI_GetVideoOutputName(HXAPI_Handle handle, uint32_t output, char* name, uint32_t* size);

/* Plug-ins */

enum { HXAPI_PLUGIN_DEVICES = 1, HXAPI_PLUGIN_ACCESS_CONTROL = 2 };

/** A kind of device that the server can connect to. The last two fields are filled only when `size` covers them. */
typedef struct HXAPI_DevicePluginInfo {
  uint32_t size; /**< sizeof(HXAPI_DevicePluginInfo), set by the caller. */
  char* description;
  uint32_t descriptionSize;
  uint16_t defaultPort; /**< 0 when the server's does not fit. */
  char* defaultUsername;
  uint32_t defaultUsernameSize;
  char* defaultPassword;
  uint32_t defaultPasswordSize;
  int32_t kind; /**< HXAPI_PLUGIN_* */
  uint32_t templateCount;
} HXAPI_DevicePluginInfo;

/** The number of plug-ins. One that serves several makers counts once for each. */
HXAPI_EXPORT int32_t HXAPI_NumDevicePlugins(HXAPI_Handle handle);

/**
 * One of those, in the byte order of their descriptions; those for access control come last. The default password is
 * given to a full admin or a power user alone, as device credentials are; others get an empty text.
 * Returns 0, -1 for a missing structure or an index out of range, or HXAPI_DEVICE_NOT_COPIED when a text has no room
 * (the rest is filled) or the structure is too small (nothing is).
 */
HXAPI_EXPORT int32_t HXAPI_GetDevicePlugin(HXAPI_Handle handle, HXAPI_DevicePluginInfo* info, uint32_t index);

/* Changing devices. All of these need configuration rights. */

/** How the server is to reach a device. None of the sizes is read. */
typedef struct HXAPI_DeviceSettings {
  uint32_t size;
  const char* address;
  uint32_t addressSize;
  uint16_t port;
  const char* username;
  uint32_t usernameSize;
  const char* password;
  uint32_t passwordSize;
  int32_t enabled;
} HXAPI_DeviceSettings;

/**
 * Asks the server to add a device to the plug-in with that description (in any letter case). No text may be NULL.
 * Returns the id that the device will have, or 0: also when the plug-in has a device at that address and port, or has
 * used its last number. Wait for the configuration that lists one new device before adding the next to the same
 * plug-in, or both get the same id. The server numbers a panel itself; its id here has the lowest free number.
 */
HXAPI_EXPORT uint32_t HXAPI_AddDevice(HXAPI_Handle handle, const HXAPI_DeviceSettings* settings, const char* plugin);

/**
 * Asks the server to change a known device. A NULL text, port 0 and a negative `enabled` keep what the device has.
 * Returns 0 when queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateDevice(HXAPI_Handle handle, uint32_t device, const HXAPI_DeviceSettings* settings);

/** Asks the server to remove a device, which need not be listed. Returns 0 when queued, else -1. */
HXAPI_EXPORT int32_t HXAPI_DeleteDevice(HXAPI_Handle handle, uint32_t device);

/* Scanning for IP cameras */

/** A camera that a scan found. The first five texts are NULL when the server does not know them. */
typedef struct HXAPI_DetectedCamera {
  const char* name;
  const char* mac;
  const char* ip;
  const char* model;
  const char* firmware;
  const char* maker;    /**< Never NULL. */
  const char* adapter;  /**< The address of the server's adapter that saw it, or "0.0.0.0". */
  uint32_t addressable; /**< 1 when the server calls it addressable, else 0. */
} HXAPI_DetectedCamera;

/** The data of HXAPI_EVENT_DETECTED_CAMERAS. */
typedef struct HXAPI_DetectedCameraList {
  const HXAPI_DetectedCamera* cameras; /**< NULL when there are none. */
  uint32_t count;
  int64_t detectedAt; /**< Seconds since 1970, UTC. */
} HXAPI_DetectedCameraList;

/** A network adapter of the server that a scan uses. */
typedef struct HXAPI_DetectionAdapter {
  const char* address;
  const char* mac; /**< With colons. */
  int32_t last;    /**< Non-zero in the scan's last report on this adapter. */
} HXAPI_DetectionAdapter;

/** The data of HXAPI_EVENT_DETECTION_ADAPTERS. */
typedef struct HXAPI_DetectionAdapterList {
  const HXAPI_DetectionAdapter* adapters;
  uint32_t count;
  int64_t detectedAt;
} HXAPI_DetectionAdapterList;

/**
 * Asks the server to scan its networks: `flag` 0 sets the server's rescan alarm, any other value clears it. Needs
 * configuration rights. The results come as HXAPI_EVENT_DETECTION_ADAPTERS and HXAPI_EVENT_DETECTED_CAMERAS, and are
 * not kept.
 * Returns 0 when queued, HXAPI_DETECTION_NO_RIGHTS, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_DetectIPCameras(HXAPI_Handle handle, int32_t flag);

/** Non-zero when the server reports a scan in parts, as it goes. */
HXAPI_EXPORT int32_t HXAPI_SupportsIncrementalScan(HXAPI_Handle handle);

#endif
