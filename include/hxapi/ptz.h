/*
 * Pan, tilt and zoom. A mechanical camera is steered through the server, which takes HXAPI_PRIVILEGE_PTZ and sends no
 * answer. A digital-PTZ camera is a view into a camera's picture with an id of its own: it lives in the handle, moves
 * at once, and can be given to the picture functions in place of its source camera.
 */
#ifndef HXAPI_PTZ_H
#define HXAPI_PTZ_H

#include <hxapi/base.h>

/* Moves */

/** Directions. */
enum {
  HXAPI_PTZ_STOP = 0,
  HXAPI_PTZ_LEFT = -1,
  HXAPI_PTZ_RIGHT = 1,
  HXAPI_PTZ_DOWN = -1,
  HXAPI_PTZ_UP = 1,
  HXAPI_PTZ_OUT = -1,
  HXAPI_PTZ_IN = 1,
};

/**
 * A mechanical camera moves until it is stopped; a digital-PTZ camera makes one step for each call. These return 1 when
 * the command was queued or the step made, else 0. A digital-PTZ camera has neither focus nor iris, and makes a step
 * only of direction 1 or -1 and where HXAPI_CanDigitalPTZ says that it can: not past an edge of the picture, not into
 * a crop smaller than the least, not out of the whole picture, nor while the picture's size is unknown.
 */
HXAPI_EXPORT int32_t HXAPI_PTZPan(HXAPI_Handle handle, uint32_t camera, int32_t direction);
HXAPI_EXPORT int32_t HXAPI_PTZTilt(HXAPI_Handle handle, uint32_t camera, int32_t direction);
HXAPI_EXPORT int32_t HXAPI_PTZZoom(HXAPI_Handle handle, uint32_t camera, int32_t direction);
HXAPI_EXPORT int32_t HXAPI_PTZFocus(HXAPI_Handle handle, uint32_t camera, int32_t direction);
HXAPI_EXPORT int32_t HXAPI_PTZIris(HXAPI_Handle handle, uint32_t camera, int32_t direction);

enum { HXAPI_PTZ_FULL_SPEED = 100 };

/**
 * Set the speed of later moves, from 0 to HXAPI_PTZ_FULL_SPEED. It starts at half, and every configuration returns a
 * mechanical camera to that. Results are those of the moves; a valid speed is kept even when it could not be sent.
 */
HXAPI_EXPORT int32_t HXAPI_PTZSetPanSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed);
HXAPI_EXPORT int32_t HXAPI_PTZSetTiltSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed);
HXAPI_EXPORT int32_t HXAPI_PTZSetZoomSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed);
HXAPI_EXPORT int32_t HXAPI_PTZSetFocusSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed);
HXAPI_EXPORT int32_t HXAPI_PTZSetIrisSpeed(HXAPI_Handle handle, uint32_t camera, uint32_t speed);

/** Sends a command of the camera's own protocol. Returns 1 when queued, 0 when not, -1 unless `camera` is a real one.
 */
HXAPI_EXPORT int32_t HXAPI_PTZArbCmd(HXAPI_Handle handle, uint32_t camera, uint32_t command);

/*
 * Presets: numbered and named positions. All digital-PTZ cameras of one source camera share a list, which is apart from
 * that camera's mechanical presets. Unlike other changes, those of presets show in the mirror at once: as soon as the
 * camera's new list is queued for the server. A list goes to the server whole, each preset that the server sent over
 * what it sent of it, so that what the host left alone goes back as it came; presets that the server sent without a
 * name or a number are not listed, and go back as they came unless the host makes one of that number.
 *
 * The functions that change a preset return 0, -1 for an unknown camera or a NULL name, or one of these:
 */
enum {
  HXAPI_PRESET_BAD_NUMBER = -2, /**< No such preset, or a number outside 1 to the camera's maximum. */
  /** The list was not queued: the mirror, and the lists that later changes send, stay without the change. */
  HXAPI_PRESET_LIST_NOT_SENT = -3,
  /** The camera could not be told. Without HXAPI_PRIVILEGE_PTZ, nothing has been changed or sent. */
  HXAPI_PRESET_COMMAND_NOT_SENT = -4,
};

/** 0 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_NumPTZPresets(HXAPI_Handle handle, uint32_t camera);

/** The preset numbers in ascending order; -1 for an unknown camera or an index out of range. */
HXAPI_EXPORT int32_t HXAPI_GetPTZPresetId(HXAPI_Handle handle, uint32_t camera, uint32_t index);

/** The name is cut to fit and always terminated. Returns 0, or -1 for an unknown camera or preset. */
HXAPI_EXPORT int32_t HXAPI_GetPTZPresetName(HXAPI_Handle handle, uint32_t camera, int32_t preset, char* buffer,
                                            uint32_t size);

/** Returns 1 when the command was queued or the view moved, else 0. */
HXAPI_EXPORT int32_t HXAPI_PTZGotoPreset(HXAPI_Handle handle, uint32_t camera, int32_t preset);

/** Stores the present position in a preset that exists. */
HXAPI_EXPORT int32_t HXAPI_PTZSetPreset(HXAPI_Handle handle, uint32_t camera, int32_t preset);

/** Stores the present position in a new preset, which replaces any of that number. */
HXAPI_EXPORT int32_t HXAPI_PTZCreatePresetById(HXAPI_Handle handle, uint32_t camera, int32_t preset, const char* name);

/** The same under the lowest free number. */
HXAPI_EXPORT int32_t HXAPI_PTZCreatePreset(HXAPI_Handle handle, uint32_t camera, const char* name);

/** A mechanical preset keeps its places in tours, and is added to the list if it is not there. */
HXAPI_EXPORT int32_t HXAPI_PTZRenamePreset(HXAPI_Handle handle, uint32_t camera, int32_t preset, const char* name);

/** Removes a preset that exists. */
HXAPI_EXPORT int32_t HXAPI_PTZDeletePreset(HXAPI_Handle handle, uint32_t camera, int32_t preset);

/* Digital-PTZ cameras */

/** Types of view: a crop, or one of the settings 1 to 3 of the dewarp plug-in (<hxapi/plugins/dewarp.h>). */
enum {
  HXAPI_DIGITAL_PTZ_CROP = 1,
  HXAPI_DIGITAL_PTZ_DEWARP_1 = 2,
  HXAPI_DIGITAL_PTZ_DEWARP_2 = 4,
  HXAPI_DIGITAL_PTZ_DEWARP_3 = 8,
};

/** The types that a real camera offers, or 0. A camera that is dewarped offers no crop. */
HXAPI_EXPORT uint32_t HXAPI_GetDigitalPTZTypes(HXAPI_Handle handle, uint32_t camera);

/**
 * Makes a view of one of the camera's types and returns its id, or 0. It outlasts configurations, and keeps the mode
 * and lens that the camera has now. A crop shows the whole picture. Until its first picture it takes the camera's
 * configured size, and its rectangle is in those pixels; a picture of another size then shows the same part of itself,
 * its rectangle scaled. Later changes of size go as HXAPI_GetDigitalPTZSourceRect (<hxapi/pictures.h>) says.
 */
HXAPI_EXPORT uint32_t HXAPI_CreateDigitalPTZCamera(HXAPI_Handle handle, uint32_t camera, uint32_t type);

/** Returns 0, or -1 for any other id. */
HXAPI_EXPORT int32_t HXAPI_DeleteDigitalPTZCamera(HXAPI_Handle handle, uint32_t camera);

enum { HXAPI_DIGITAL_PTZ_CANNOT_PAN = -2, HXAPI_DIGITAL_PTZ_CANNOT_TILT = -3, HXAPI_DIGITAL_PTZ_CANNOT_ZOOM = -4 };

/**
 * Tells whether a view has room to move in the given directions. Returns 0, the HXAPI_DIGITAL_PTZ_CANNOT_* of the first
 * that it has not, or -1 for any other id.
 */
HXAPI_EXPORT int32_t HXAPI_CanDigitalPTZ(HXAPI_Handle handle, uint32_t camera, int32_t pan, int32_t tilt, int32_t zoom);

/*
 * The digital PTZ that a pane of a view stores for its camera (<hxapi/views.h>): open a view of the type that the pane
 * asks for with HXAPI_CreateDigitalPTZCamera, then move it there. The plain forms read HXAPI_VIEWS_SERVER.
 */

/**
 * The type of view that a pane's settings are for: HXAPI_DIGITAL_PTZ_CROP or _DEWARP_*, 0 when the pane stores none,
 * or -1 when there is no such pane or kind.
 */
HXAPI_EXPORT int32_t HXAPI_GetDigitalPTZTypeForView(HXAPI_Handle handle, const char* view, int32_t pane);
HXAPI_EXPORT int32_t HXAPI_GetDigitalPTZTypeForViewEx(HXAPI_Handle handle, const char* view, int32_t pane,
                                                      uint32_t kind);

/**
 * Moves a digital-PTZ camera to the settings of a pane, by a rectangle or by angles as the camera's present setting
 * is moved. Returns 0, or -1 when the pane stores none or `camera` is no digital-PTZ camera.
 */
HXAPI_EXPORT int32_t HXAPI_ApplyDigitalPTZSettingsForView(HXAPI_Handle handle, const char* view, int32_t pane,
                                                          uint32_t camera);
HXAPI_EXPORT int32_t HXAPI_ApplyDigitalPTZSettingsForViewEx(HXAPI_Handle handle, const char* view, int32_t pane,
                                                            uint32_t camera, uint32_t kind);

/* The protocols in which the server can steer cameras over a serial port */

/** The numbers are the server's, and 0 where it gave none. */
typedef struct HXAPI_SerialPTZProtocolInfo {
  uint32_t size;
  char* name;
  uint32_t nameSize; /**< In: the buffer's size. Out: the size that the name needs. */
  int32_t presets;
  int32_t minAddress;
  int32_t maxAddress;
  int32_t autoFocus;
  int32_t autoIris;
  int32_t arbCmd;
  int32_t menu;
  int32_t flip;
  int32_t applePeel;
  int32_t delay;
  int32_t pattern;
} HXAPI_SerialPTZProtocolInfo;

enum { HXAPI_PTZ_PROTOCOL_NAME_NOT_COPIED = 1, HXAPI_PTZ_PROTOCOL_UNKNOWN = -2, HXAPI_PTZ_PROTOCOL_BAD_SIZE = -3 };

/** The number of protocols. */
HXAPI_EXPORT int32_t HXAPI_NumSerialPTZProtocols(HXAPI_Handle handle);

/** The ids in ascending order; 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetSerialPTZProtocolId(HXAPI_Handle handle, uint32_t index);

/**
 * Returns 0; HXAPI_PTZ_PROTOCOL_NAME_NOT_COPIED when all but the name, which is copied whole or not at all, was
 * delivered; -1 for a NULL `info`; or HXAPI_PTZ_PROTOCOL_UNKNOWN or _BAD_SIZE.
 */
HXAPI_EXPORT int32_t HXAPI_GetSerialPTZProtocolInfo(HXAPI_Handle handle, uint32_t id,
                                                    HXAPI_SerialPTZProtocolInfo* info);

#endif
