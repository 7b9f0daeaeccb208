/* Events: how the library tells its host what happened. */
#ifndef HXAPI_CALLBACK_H
#define HXAPI_CALLBACK_H

#include <hxapi/base.h>

/** The `code` of an event, with what its `value` and `data` hold. Where no data is named there is none. */
enum {
  /** The server introduced itself. value: the server's status. */
  HXAPI_EVENT_CONNECTED = 1,
  /** A login ended. value: an HXAPI_LOGIN_* outcome, plus HXAPI_LOGIN_NEGOTIATED for a token or single sign-on. */
  HXAPI_EVENT_LOGIN = 2,
  /** A configuration was applied. value: the server's 16-bit status, plus HXAPI_CONFIG_NO_DOCUMENT for a bare reply. */
  HXAPI_EVENT_CONFIG = 3,
  /** A status was applied. value: the server's 16-bit status. */
  HXAPI_EVENT_STATUS = 4,
  /** value: non-zero when a camera has lost its video. data: HXAPI_EventRecord, `extra` -1. */
  HXAPI_EVENT_VIDEO_LOSS = 5,
  /** value: non-zero while a camera sees motion. data: HXAPI_EventRecord, `extra` -1. */
  HXAPI_EVENT_MOTION = 6,
  /**
   * value: non-zero while the server is connected to a camera, an audio input or a device. data: HXAPI_EventRecord with
   * the server's status code (or -1) in `extra`; `kind` is HXAPI_CONNECTION_OF_DEVICE for a whole device.
   */
  HXAPI_EVENT_SOURCE_CONNECTION = 7,
  /** A live video frame arrived. value: 1 when it is empty (the server sent its header and no bytes), else 0.
   * data: HXAPI_FrameInfo. */
  HXAPI_EVENT_LIVE_FRAME = 8,
  /** A search stored a video frame. value: 1 when it is empty (a header and no bytes), else 0. data: HXAPI_FrameInfo.
   */
  HXAPI_EVENT_SEARCH_FRAME = 9,
  /** value: a soft trigger's alarm state. data: HXAPI_EventRecord with the trigger in `extra`. */
  HXAPI_EVENT_SOFT_TRIGGER = 10,
  /** value: an input's alarm state. data: HXAPI_EventRecord with the device, and the input's number + 1 in `extra`. */
  HXAPI_EVENT_INPUT_TRIGGER = 11,
  /** The host chose a stored video frame. value: HXAPI_PLAYBACK_*. data: HXAPI_FrameInfo. */
  HXAPI_EVENT_PLAYBACK_FRAME = 12,
  /** A search is over. value: HXAPI_SEARCH_*; 1 after an audit trail. data: HXAPI_FrameInfo if a frame ended it. */
  HXAPI_EVENT_SEARCH_END = 13,
  /** value: 1 when a device is hotter than its limit, else 0. data: HXAPI_EventRecord. */
  HXAPI_EVENT_DEVICE_TEMPERATURE = 14,
  /** value: non-zero when a device has failed. data: HXAPI_EventRecord; `flags` may be HXAPI_FAILURE_HAS_MESSAGE. */
  HXAPI_EVENT_DEVICE_FAILURE = 16,
  /** value: 1 when a drive is in alarm, else 0. data: HXAPI_EventRecord with the drive's index as `sourceId`. */
  HXAPI_EVENT_DRIVE_ALARM = 17,
  /** value: the state of a device's button. data: HXAPI_EventRecord. */
  HXAPI_EVENT_DEVICE_BUTTON = 18,
  /** The server reports its memory throttling. value: the level. data: HXAPI_EventRecord with the time. */
  HXAPI_EVENT_MEMORY_THROTTLING = 20,
  /** value: the alarm state of a device's fan. data: HXAPI_EventRecord. */
  HXAPI_EVENT_DEVICE_FAN = 21,
  /** value: a volume's alarm state. data: HXAPI_EventRecord with the volume's index as `sourceId`. */
  HXAPI_EVENT_VOLUME_ALARM = 22,
  /** value: the status of the server's software update. data: HXAPI_EventRecord with the time. */
  HXAPI_EVENT_UPDATE_STATUS = 23,
  /** HXAPI_SearchMetaData found a recording. data: HXAPI_EventRecord with both times and the server's `flags`. */
  HXAPI_EVENT_RECORDING_FOUND = 24,
  /** A search found an alarm of a soft trigger. data: HXAPI_EventRecord with both times, the trigger in `extra`. */
  HXAPI_EVENT_SOFT_TRIGGER_FOUND = 25,
  /** The same for an input of a device. data: HXAPI_EventRecord with the device, and the input's id in `extra`. */
  HXAPI_EVENT_INPUT_TRIGGER_FOUND = 26,
  /** value: the status of an archive target. data: HXAPI_EventRecord with the target's id as `sourceId`. */
  HXAPI_EVENT_ARCHIVE_STATUS = 27,
  /** value: a sensor's alarm state. data: HXAPI_EventRecord with its type in `kind` and its id in `extra`. */
  HXAPI_EVENT_SENSOR_ALARM = 28,
  /** A sensor has a new reading. value: -1. data: as for HXAPI_EVENT_SENSOR_ALARM. */
  HXAPI_EVENT_SENSOR_VALUE = 29,
  /** New figures of a target, or new scan times. data: HXAPI_EventRecord with that target's id, or the first's. */
  HXAPI_EVENT_ARCHIVE_REPORT = 30,
  /** value: non-zero while the server archives to a target. data: HXAPI_EventRecord with the target's id. */
  HXAPI_EVENT_ARCHIVE_ACTIVITY = 31,
  /** A frame of sound, live or played back. value: the audio input. data: HXAPI_FrameInfo. */
  HXAPI_EVENT_AUDIO_FRAME = 32,
  /** A search found a stretch of frames, which follow. data: HXAPI_SearchStreamRecord. */
  HXAPI_EVENT_SEARCH_STREAM = 33,
  /** A search stored a frame of sound; HXAPI_SetAudioFrame plays it. data: HXAPI_FrameInfo with both times. */
  HXAPI_EVENT_SEARCH_AUDIO_FRAME = 34,
  /** A frame with neither picture nor sound. value: its source, or 0 when unknown. data: its bytes. */
  HXAPI_EVENT_DATA_FRAME = 35,
  /** The text of a serial port matched its profile. value: 1 while in alarm, else 0. data: HXAPI_PosAlarm. */
  HXAPI_EVENT_POS_ALARM = 36,
  /** value: 1 while the content-age alarm is on. data: HXAPI_EventRecord with a target's id, or 0 for the server. */
  HXAPI_EVENT_CONTENT_AGE = 37,
  /** Point-of-sale text. value: the address of its lines, each ended by '\n'. data: HXAPI_FrameInfo with both times. */
  HXAPI_EVENT_SERIAL_TEXT = 38,
  /** A soft trigger is new or renamed; not raised by the first configuration. data: HXAPI_TriggerNameNotice. */
  HXAPI_EVENT_SOFT_TRIGGER_NAMED = 39,
  /** Fetched binary data. value: the address of its key. data: the next piece; none marks the end. */
  HXAPI_EVENT_BINARY_DATA = 40,
  /** An entry of the audit trail that HXAPI_GetAuditTrail asked for. data: HXAPI_AuditRecord. */
  HXAPI_EVENT_AUDIT_RECORD = 41,
  /** value: a time trigger's alarm state. data: HXAPI_EventRecord with the trigger in `extra`. */
  HXAPI_EVENT_TIME_TRIGGER = 42,
  /** A time trigger is new or renamed; not raised by the first configuration. data: HXAPI_TriggerNameNotice. */
  HXAPI_EVENT_TIME_TRIGGER_NAMED = 43,
  /** A time trigger has other times or days under the same name. value: its id. */
  HXAPI_EVENT_TIME_TRIGGER_CHANGED = 44,
  /** A time trigger is gone. value: its id. */
  HXAPI_EVENT_TIME_TRIGGER_REMOVED = 45,
  /** The settings that HXAPI_ExportServerSettings asked for. data: the settings blob; none without the key. */
  HXAPI_EVENT_SERVER_SETTINGS = 46,
  /** A search's temporary file takes no more frames. value: HXAPI_TEMPFILE_*. */
  HXAPI_EVENT_TEMPFILE_FAILED = 47,
  /** The server's storage settings have changed. */
  HXAPI_EVENT_STORAGE_CHANGED = 48,
  /** value: 1 while an event link is triggered, else 0. data: the link's id, an int32_t. */
  HXAPI_EVENT_LINK_TRIGGERED = 49,
  /** The server did not answer a search, which is cancelled. */
  HXAPI_EVENT_SEARCH_TIMED_OUT = 50,
  /** value: an HXAPI_CHANGE_* of an event link; a removed one can still be read. data: its id, an int32_t. */
  HXAPI_EVENT_LINK_CHANGED = 51,
  /** Binary data was stored. value: the address of its key. */
  HXAPI_EVENT_BINARY_DATA_STORED = 52,
  /** Binary data was deleted. value: the address of its key. */
  HXAPI_EVENT_BINARY_DATA_DELETED = 53,
  /** value: the alarm state of a device's power supply. data: HXAPI_EventRecord. */
  HXAPI_EVENT_DEVICE_POWER_SUPPLY = 54,
  /** value 1: the server has gone silent. value 0: it is back. The connection stays open either way. */
  HXAPI_EVENT_SERVER_SILENT = 55,
  /** An entry of the server's log or audit trail. value: HXAPI_LOG_RECORD_*. data: HXAPI_LogRecord. */
  HXAPI_EVENT_LOG = 56,
  /** value: an analytics rule's alarm state. data: HXAPI_EventRecord with the camera, and the rule's id in `extra`. */
  HXAPI_EVENT_ANALYTICS = 57,
  /** The groups of the server's directory, from a status. data: HXAPI_DirectoryGroupList. */
  HXAPI_EVENT_DIRECTORY_GROUPS = 58,
  /** value: the server's failover state. data: HXAPI_EventRecord with the time. */
  HXAPI_EVENT_FAILOVER_STATUS = 59,
  /** From every status that lists users. value: the state of the directory's binding. data: HXAPI_ConnectedClientList.
   */
  HXAPI_EVENT_CONNECTED_CLIENTS = 60,
  /** value: an output's state. data: HXAPI_EventRecord with the device, and the output's number in `extra`. */
  HXAPI_EVENT_OUTPUT_TRIGGER = 61,
  /** A configuration states the server's uptime. data: HXAPI_EventRecord with it in `time`. */
  HXAPI_EVENT_SERVER_UPTIME = 62,
  /** A configuration describes the server's hardware. data: HXAPI_HardwareInfo. */
  HXAPI_EVENT_HARDWARE = 63,
  /** The libraries and plug-ins that the server runs. data: HXAPI_ModuleList. */
  HXAPI_EVENT_MODULES = 64,
  /** The time zones that the server offers. data: HXAPI_TimezoneList. */
  HXAPI_EVENT_TIMEZONES = 65,
  /** A configuration states the server's clock. data: HXAPI_EventRecord with the time. */
  HXAPI_EVENT_SERVER_TIME = 66,
  /** Another client pushed something to this one. value: an HXAPI_PUSHED_*. data: HXAPI_VideoPushEvent. */
  HXAPI_EVENT_VIDEO_PUSH = 67,
  /** The server reports on one of its automatic connections. value: its status. data: HXAPI_EventRecord with the
   * connection's id, the time, and in `extra` 1 while the connection is pending. */
  HXAPI_EVENT_AUTO_CONNECTION = 68,
  /** A listening handle accepted a connection, which `data` hands to the host. value: 0, or why accepting failed.
   * data: HXAPI_AcceptedConnection. */
  HXAPI_EVENT_ACCEPTED = 69,
  /** What a scan for IP cameras found. value: 0 while more reports follow. data: HXAPI_DetectedCameraList. */
  HXAPI_EVENT_DETECTED_CAMERAS = 70,
  /**
   * The server sent the result of a login. value: an HXAPI_LOGIN_* outcome. data: HXAPI_LoginResult. It follows
   * HXAPI_EVENT_LOGIN, or comes alone for a `loginType` of 1. HXAPI_EVENT_LOGIN comes alone when the password exchange
   * fails (HXAPI_LOGIN_EXCHANGE_FAILED or HXAPI_LOGIN_UNKNOWN), also when the server accepts before it has proved that
   * it knows the password, and when no login could be sent (HXAPI_LOGIN_NOT_SENT).
   */
  HXAPI_EVENT_LOGIN_RESULT = 71,
  /** value: an HXAPI_CHANGE_* of a monitoring profile or a client event. data: HXAPI_MonitoringNotice. */
  HXAPI_EVENT_MONITORING_CHANGED = 72,
  /** value: 1 while a source group is in alarm, else 0. data: the group's id, an int32_t. */
  HXAPI_EVENT_SOURCE_GROUP_ALARM = 73,
  /** The answer to a directory query. value: HXAPI_DIRECTORY_ANSWERED, with HXAPI_DirectoryQueryResult, or _REFUSED
   * with no data. */
  HXAPI_EVENT_DIRECTORY_RESULT = 74,
  /** value: the state of the server's service principal name. */
  HXAPI_EVENT_SPN_STATUS = 75,
  /** value: non-zero while the server is connected to an access-control panel. data: HXAPI_EventRecord. */
  HXAPI_EVENT_ACCESS_CONNECTION = 76,
  /**
   * value: the state of a panel's input. data: HXAPI_EventRecord with the panel, the input in `extra`, its delay in
   * `endTime`, and HXAPI_ACCESS_* in `kind` and `flags`.
   */
  HXAPI_EVENT_ACCESS_ALARM = 77,
  /** value: non-zero while this client is logged in to a panel. data: HXAPI_AccessOperatorStatus. */
  HXAPI_EVENT_ACCESS_OPERATOR = 78,
  /** A switch reports on one of its ports. data: HXAPI_PoePortStatus. */
  HXAPI_EVENT_POE_PORT = 79,
  /** value: an HXAPI_CHANGE_* of a case or a bookmark. data: HXAPI_CaseNotice. */
  HXAPI_EVENT_CASE_CHANGED = 80,
  /** value: the status of a serial port. data: HXAPI_EventRecord with an HXAPI_SERIAL_KIND_* in `kind`. */
  HXAPI_EVENT_SERIAL_STATUS = 81,
  /** The adapters that a scan for IP cameras uses; it precedes the cameras. value: 1. data: HXAPI_DetectionAdapterList.
   */
  HXAPI_EVENT_DETECTION_ADAPTERS = 82,
  /** The server judged a second reviewer. value: its status, 0 for accepted. */
  HXAPI_EVENT_SECOND_REVIEWER = 83,
};

/** In the value of HXAPI_EVENT_CONFIG: the server answered a change and sent no configuration with it. */
enum { HXAPI_CONFIG_NO_DOCUMENT = 0x10000 };

/** What a configuration did to a link, a profile or a client event. A handle's first one reports no additions. */
enum { HXAPI_CHANGE_ADDED = 1, HXAPI_CHANGE_REMOVED = 2, HXAPI_CHANGE_MODIFIED = 3 };

/** The data of most events: which source, and when. Fields that an event does not name are zero. */
typedef struct HXAPI_EventRecord {
  uint32_t sourceId;
  uint32_t time; /**< Seconds since 1970, UTC. */
  uint16_t milliseconds;
  uint8_t kind;   /**< Meaning depends on the event. */
  uint8_t flags;  /**< Meaning depends on the event. */
  uint32_t extra; /**< A second id, or flags, depending on the event. */
  uint32_t endTime;
  uint16_t endMilliseconds;
  uint8_t reserved[34];
} HXAPI_EventRecord;

/**
 * Receives the events of one handle, on the thread that drives it and inside the call that caused them. `size` is the
 * number of bytes at `data`: the sizeof of the structure that the event names, the length of the bytes it hands out,
 * or 0 when `data` is NULL. `data`, and all that it or `value` points to, lives until the function returns. The result
 * is ignored. What the callback may call is in <hxapi/hxapi.h>.
 */
typedef int32_t (*HXAPI_Callback)(int32_t code, intptr_t value, const void* data, int32_t size);

/** As HXAPI_Callback, with the pointer given to HXAPI_SetCallbackEx. */
typedef int32_t (*HXAPI_CallbackEx)(int32_t code, intptr_t value, const void* data, int32_t size, void* user);

/** Registers the handle's callback, or removes it (NULL). It takes precedence over an extended one. Returns 0. */
HXAPI_EXPORT int32_t HXAPI_SetCallback(HXAPI_Handle handle, HXAPI_Callback callback);

/** Registers a callback that also receives `user`, or removes it (NULL). Returns 0. */
HXAPI_EXPORT int32_t HXAPI_SetCallbackEx(HXAPI_Handle handle, HXAPI_CallbackEx callback, void* user);

#endif
