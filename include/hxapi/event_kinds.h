/* The kinds of sources and actions that event links, monitoring profiles and source groups name. */
#ifndef HXAPI_EVENT_KINDS_H
#define HXAPI_EVENT_KINDS_H

#include <hxapi/base.h>

/** What raises an event. A source is a kind, an id and a sub value; the sub value is 0 where none is named. */
enum {
  HXAPI_SOURCE_NONE = 0,
  HXAPI_SOURCE_SOFT_TRIGGER = 1,
  HXAPI_SOURCE_TIME_TRIGGER = 2,
  HXAPI_SOURCE_INPUT_TRIGGER = 3,
  HXAPI_SOURCE_VIDEO_LOSS = 4,
  HXAPI_SOURCE_VIDEO_MOTION = 5,
  HXAPI_SOURCE_DEVICE_CONNECTION = 6,
  /** id: a serial port. Sub value: the keyword. */
  HXAPI_SOURCE_POS_PORT = 7,
  /** id: a point-of-sale profile. Sub value: the keyword, which an update does not send. */
  HXAPI_SOURCE_POS_PROFILE = 8,
  /** Sub value: an HXAPI_HEALTH_* code. id: the device, or the archive task, where the code speaks of one. */
  HXAPI_SOURCE_HEALTH = 9,
  /** A device's button. A video input's button reads the same, and stays one while updates leave its id alone. */
  HXAPI_SOURCE_BUTTON = 10,
  /** id: a camera. Sub value: the rule. */
  HXAPI_SOURCE_ANALYTICS = 11,
  /** id: a source group. */
  HXAPI_SOURCE_GROUP = 12,
  /** id: a device. Sub value: its video channel. */
  HXAPI_SOURCE_CHANNEL_CONNECTION = 13,
  /** id: a device. Sub value: its audio channel. */
  HXAPI_SOURCE_AUDIO_CONNECTION = 14,
  HXAPI_SOURCE_AUTO_CONNECTION = 15,
  /** What a monitoring profile does while no event is shown. */
  HXAPI_SOURCE_DEFAULT = 16,
  /** Sub value: 1 for its alarm, 0 for its alert. */
  HXAPI_SOURCE_ACCESS_INPUT = 17,
  HXAPI_SOURCE_ACCESS_CONNECTION = 18,
  HXAPI_SOURCE_SERIAL_STATUS = 19,
};

/** As a source's id: every source of its kind. */
#define HXAPI_ANY_SOURCE 0xFFFFFFFFu

enum {
  HXAPI_HEALTH_DEVICE_TEMPERATURE = 1,
  HXAPI_HEALTH_DEVICE_FAN = 2,
  HXAPI_HEALTH_STORAGE = 3,
  HXAPI_HEALTH_DEVICE_FAILURE = 5,
  HXAPI_HEALTH_MEMORY_THROTTLING = 6,
  HXAPI_HEALTH_SENSOR_VOLTAGE = 7,
  HXAPI_HEALTH_SENSOR_TEMPERATURE = 8,
  HXAPI_HEALTH_SENSOR_FAN_SPEED = 9,
  HXAPI_HEALTH_ARCHIVE = 10,
  HXAPI_HEALTH_ARCHIVE_TASK = 11,
  HXAPI_HEALTH_STORAGE_CONTENT_AGE = 12,
  HXAPI_HEALTH_ARCHIVE_CONTENT_AGE = 13,
  HXAPI_HEALTH_DEVICE_POWER_SUPPLY = 14,
};

/** What the server does for an event link. A target is a kind, an id and an extra, which is 0 where none is named. */
enum {
  HXAPI_LINK_NONE = 0,
  HXAPI_LINK_RECORD_VIDEO = 1,
  HXAPI_LINK_RECORD_AUDIO = 2,
  HXAPI_LINK_OUTPUT_TRIGGER = 3,
  /** id: the camera to show. Extra: the number of the video output. */
  HXAPI_LINK_OUTPUT_VIDEO = 4,
  /** id: a notification profile. */
  HXAPI_LINK_NOTIFY = 5,
  /** id: an export profile. */
  HXAPI_LINK_VIDEO_RECALL = 6,
  /**
   * id: a camera. Extra: the command's parameter. An update puts the command's opcode into the upper 16 bits, or leaves
   * them 0 to keep the one that the link has.
   */
  HXAPI_LINK_PTZ = 7,
  /** id: an archive target, with its module's id. Extra: non-zero to go on until all is archived. */
  HXAPI_LINK_ARCHIVE = 8,
};

/** What a monitoring client does for an event. */
enum {
  HXAPI_ACTION_UNKNOWN = 0,
  /** The action's text names the view, the sound file or the tour. */
  HXAPI_ACTION_VIEW = 1,
  HXAPI_ACTION_SOUND = 2,
  HXAPI_ACTION_TOUR = 3,
  /** id: a camera, HXAPI_CAMERA_OF_EVENT or HXAPI_CAMERA_BLANK. */
  HXAPI_ACTION_CAMERA = 4,
  HXAPI_ACTION_NOTHING = 5,
  /** id: a camera. Extra: its digital preset. */
  HXAPI_ACTION_CAMERA_PRESET = 6,
};

/** The camera that raised the event. */
#define HXAPI_CAMERA_OF_EVENT 0u
/** A camera action that names no camera. */
#define HXAPI_CAMERA_BLANK 0xFFFFFFFFu

#endif
