/*
 * Access control: door panels, their inputs (doors, readers, sensors), and the operator who acts on them.
 *
 * A panel is a device. It is not among HXAPI_NumDevices, but <hxapi/devices.h> reads its name, type, address, port,
 * serial number, firmware and credentials, and adds, changes and removes it. An input's id is its panel's with the
 * input's number in the low 8 bits.
 *
 * A text's size gives the room and receives the room needed; the text is copied whole or not at all.
 */
#ifndef HXAPI_ACCESS_CONTROL_H
#define HXAPI_ACCESS_CONTROL_H

#include <hxapi/base.h>
#include <hxapi/device_templates.h>

/** The record of HXAPI_EVENT_ACCESS_ALARM: its `kind` when HXAPI_GetSensorStatusMessage names a user; its `flags`. */
enum { HXAPI_ACCESS_NAMES_USER = 1 };
enum { HXAPI_ACCESS_ALERT = 1, HXAPI_ACCESS_ALARM = 2 };

typedef struct HXAPI_AccessInputResult {
  uint32_t input;
  int32_t error; /**< As the panel numbers it; 0 for none. */
} HXAPI_AccessInputResult;

/** The data of HXAPI_EVENT_ACCESS_OPERATOR. */
typedef struct HXAPI_AccessOperatorStatus {
  uint32_t panel;
  const HXAPI_AccessInputResult* inputs; /**< NULL when there are none. */
  uint32_t inputCount;
} HXAPI_AccessOperatorStatus;

/* Panels and inputs */

/** The number of panels. */
HXAPI_EXPORT int32_t HXAPI_NumAccessControlDevices(HXAPI_Handle handle);

/** A panel, in ascending order of ids. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetAccessControlDeviceId(HXAPI_Handle handle, uint32_t index);

/** The number of a panel's inputs. 0 for an unknown panel. */
HXAPI_EXPORT int32_t HXAPI_NumAccessControlSensors(HXAPI_Handle handle, uint32_t panel);

/** An input, in ascending order of ids. 0 for an unknown panel or an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetAccessControlSensorId(HXAPI_Handle handle, uint32_t panel, uint32_t index);

typedef struct HXAPI_AccessControlSensorInfo {
  uint32_t size; /**< Set by the caller. The structure may end before `deviceId`. */
  uint32_t id;   /**< The input, set by the caller. */
  char* name;
  uint32_t nameSize;
  uint32_t type;          /**< As the server numbers it. */
  uint32_t direction;     /**< As the server numbers it. */
  uint32_t actionBitmask; /**< A bit for each action that the input takes. */
  uint32_t reserved;
  int64_t temporaryActionTimeout;    /**< How long an action lasts that states no time of its own. */
  int64_t maxTemporaryActionTimeout; /**< The longest time that an action may state. */
  uint32_t* members;                 /**< Receives the inputs that this one groups, all or none. */
  uint32_t memberCount;              /**< Gives the room and receives their number. */
  char* deviceId;                    /**< The panel's own name for the input. */
  uint32_t deviceIdSize;
} HXAPI_AccessControlSensorInfo;

enum { HXAPI_ACCESS_GET_TOO_SMALL = -2, HXAPI_ACCESS_GET_UNKNOWN = -3 };

/** The bits of HXAPI_GetAccessControlSensorInfo's positive result: the fields that found no room, and are not copied.
 */
enum { HXAPI_ACCESS_MISSING_NAME = 1, HXAPI_ACCESS_MISSING_MEMBERS = 2, HXAPI_ACCESS_MISSING_DEVICE_ID = 4 };

/**
 * Fills `info` for input `id`; a `deviceId` outside `size` is left alone. Returns 0, -1 for NULL, one of those two
 * failures, or HXAPI_ACCESS_MISSING_* bits, with the rest filled.
 */
HXAPI_EXPORT int32_t HXAPI_GetAccessControlSensorInfo(HXAPI_Handle handle, HXAPI_AccessControlSensorInfo* info);

enum {
  HXAPI_ACCESS_SET_NO_RIGHTS = -2,
  HXAPI_ACCESS_SET_NULL = -3,
  HXAPI_ACCESS_SET_UNKNOWN = -4,
  HXAPI_ACCESS_SET_NOTHING_TO_CHANGE = -5,
};

/**
 * Asks the server to give input `id` the `name`, unless it is NULL, and the `temporaryActionTimeout`, if it is above 0.
 * Needs configuration rights. Returns 0 when queued, -1 (also for a timeout past 2^32 - 1, which the server does not
 * hold), or one of those four.
 */
HXAPI_EXPORT int32_t HXAPI_SetAccessControlSensorInfo(HXAPI_Handle handle, const HXAPI_AccessControlSensorInfo* info);

/** The number of template values that a panel has. 0 for an unknown panel. */
HXAPI_EXPORT int32_t HXAPI_NumTemplateDeviceProperties(HXAPI_Handle handle, uint32_t panel);

/**
 * One of them, with `size` set to sizeof(HXAPI_TemplateValue). It may be a password, so this needs configuration
 * rights. Returns 0; -1 for NULL; HXAPI_TEMPLATE_NO_RIGHTS, _UNKNOWN, _WRONG_SIZE or _NO_SUCH_PROPERTY; or
 * HXAPI_VALUE_MISSING_* bits.
 */
HXAPI_EXPORT int32_t HXAPI_GetTemplateDeviceProperty(HXAPI_Handle handle, uint32_t panel, HXAPI_TemplateValue* value,
                                                     uint32_t index);

/* The operator */

enum { HXAPI_AUTHENTICATION_NONE = 0, HXAPI_AUTHENTICATION_SECOND_LOGIN = 1, HXAPI_AUTHENTICATION_ACCESS_CODE = 2 };

/** What a panel asks of an operator: an HXAPI_AUTHENTICATION_* value. Other devices ask nothing. -1 when unknown. */
HXAPI_EXPORT int32_t HXAPI_GetSecondaryAuthenticationRequirement(HXAPI_Handle handle, uint32_t device);

enum { HXAPI_ACCESS_LOGIN_UNKNOWN = -2 };

/**
 * Makes this client an operator of a panel, until the next configuration. Every panel needs this before an action.
 * For a panel that asks for a second login, `first` and `second` are a user name and a password; when either is NULL,
 * the operator is logged out. HXAPI_EVENT_ACCESS_OPERATOR brings the answer.
 * For any other panel nothing is sent: `first` is kept as the access code, or NULL for none.
 * Returns 0, -1 or HXAPI_ACCESS_LOGIN_UNKNOWN.
 */
HXAPI_EXPORT int32_t HXAPI_AccessControlLogin(HXAPI_Handle handle, uint32_t panel, const char* first,
                                              const char* second);

enum {
  HXAPI_ACCESS_ACTION_UNKNOWN_INPUT = -3,
  HXAPI_ACCESS_ACTION_UNSUPPORTED = -4,
  HXAPI_ACCESS_ACTION_SEVERAL = -5,
  HXAPI_ACCESS_ACTION_NO_OPERATOR = -6,
  HXAPI_ACCESS_ACTION_TOO_LONG = -7,
  HXAPI_ACCESS_ACTION_NO_CODE = -8,
};

/**
 * Acts on an input, such as releasing a door. `action` is one bit of its `actionBitmask`, or 0. A `timeout` that is not
 * above 0 leaves the time to the input. Returns 0 when queued, -1, or one of those six.
 */
HXAPI_EXPORT int32_t HXAPI_PerformAccessControlSensorAction(HXAPI_Handle handle, uint32_t input, uint32_t action,
                                                            int64_t timeout);

#endif
