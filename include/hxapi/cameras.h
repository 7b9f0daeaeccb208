/*
 * A server's cameras.
 *
 * A camera is one video input of a device. Its id holds, from the top, 4 bits of context, 12 of the device's plug-in,
 * 8 of device number, a clear audio bit and 7 bits of input number. Context 0 is the camera's primary stream; the same
 * input in another context is a further stream of it, with an id and settings of its own.
 *
 * Every getter here also takes the id of a digital-PTZ camera, and answers for its source camera. Lists can change
 * with each HXAPI_EVENT_CONFIG: keep ids, not indexes.
 */
#ifndef HXAPI_CAMERAS_H
#define HXAPI_CAMERAS_H

#include <hxapi/base.h>

/** Video codecs. */
enum {
  HXAPI_FORMAT_MJPEG = 0,
  HXAPI_FORMAT_MPEG1 = 1,
  HXAPI_FORMAT_MPEG2 = 2,
  HXAPI_FORMAT_H263 = 3,
  HXAPI_FORMAT_MPEG4 = 4,
  HXAPI_FORMAT_H264 = 5,
  HXAPI_FORMAT_H265 = 6,
};

/** What a camera's on-screen display shows. */
enum { HXAPI_OSD_DATE = 1, HXAPI_OSD_TIME_ZONE = 2, HXAPI_OSD_TIME = 4, HXAPI_OSD_NAME = 8 };

/** How a camera's picture is to be captioned. */
typedef struct HXAPI_CameraOSDInfo {
  uint32_t size; /**< sizeof(HXAPI_CameraOSDInfo), set by the caller. */
  char* fontFace;
  uint32_t fontFaceSize; /**< In: the room at `fontFace`. Out: the room needed. */
  uint32_t fontColor;    /**< Out only: the same as `color`. */
  int32_t fontSize;
  uint32_t flags; /**< HXAPI_OSD_* */
  int32_t position;
  uint32_t color; /**< 0xRRGGBB, or 0xFFFFFFFF when the server names no known colour. */
  int32_t fontFamily;
  int32_t fontStyle;
  int32_t fontWeight;
} HXAPI_CameraOSDInfo;

/** Results of HXAPI_SetCameraName. */
enum { HXAPI_CAMERA_NO_RIGHTS = -2, HXAPI_CAMERA_NO_NAME = -3 };

/** The number of cameras of context 0. */
HXAPI_EXPORT int32_t HXAPI_NumCameras(HXAPI_Handle handle);

/** One of those, in ascending order of ids. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetCameraId(HXAPI_Handle handle, uint32_t index);

/** The number of cameras of all contexts. */
HXAPI_EXPORT int32_t HXAPI_NumMultistreamCameras(HXAPI_Handle handle);

/** One of those; each primary stream is followed by its further ones. 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetMultistreamCameraId(HXAPI_Handle handle, uint32_t index);

/* These four only take an id apart. The handle is not used and may be NULL. */

/** The same input as a camera of context 0. */
HXAPI_EXPORT uint32_t HXAPI_GetParentCameraId(HXAPI_Handle handle, uint32_t camera);
/** 1 for context 0, else 0. */
HXAPI_EXPORT int32_t HXAPI_IsPrimary(HXAPI_Handle handle, uint32_t camera);
/** The id of the device that holds the input. */
HXAPI_EXPORT uint32_t HXAPI_GetCamerasDeviceId(HXAPI_Handle handle, uint32_t camera);
/** The input's number on its device. */
HXAPI_EXPORT int32_t HXAPI_GetCameraInputNumber(HXAPI_Handle handle, uint32_t camera);

/** Copies as much of the name as fits, always terminated. Returns 0, or -1 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_GetCameraName(HXAPI_Handle handle, uint32_t camera, char* name, uint32_t size);

/**
 * Asks the server to rename a camera. Needs configuration rights.
 * Returns 0 when queued, HXAPI_CAMERA_NO_RIGHTS, HXAPI_CAMERA_NO_NAME for NULL, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_SetCameraName(HXAPI_Handle handle, uint32_t camera, const char* name);

/* These four return 1 or 0; 0 also for an unknown camera. */

/** Whether an encoder channel of an enabled device carries the camera. */
HXAPI_EXPORT int32_t HXAPI_IsCameraEnabled(HXAPI_Handle handle, uint32_t camera);
/** Whether the device sends only a part of the picture. */
HXAPI_EXPORT int32_t HXAPI_IsCropped(HXAPI_Handle handle, uint32_t camera);
/** Whether it can be panned, tilted and zoomed. A digital-PTZ camera always can. */
HXAPI_EXPORT int32_t HXAPI_IsPTZEnabled(HXAPI_Handle handle, uint32_t camera);
/** Whether the server steers it over a serial port. */
HXAPI_EXPORT int32_t HXAPI_IsAnalogPTZ(HXAPI_Handle handle, uint32_t camera);

/** An HXAPI_FORMAT_* codec. -1 for an unknown camera, and for one that no encoder channel carries. */
HXAPI_EXPORT int32_t HXAPI_GetCameraFormat(HXAPI_Handle handle, uint32_t camera);

/** The configured picture size. Returns 0, or -1 for an unknown camera or a NULL pointer. */
HXAPI_EXPORT int32_t HXAPI_GetCameraResolution(HXAPI_Handle handle, uint32_t camera, uint32_t* width, uint32_t* height);

/** The configured frames per second, rounded down. -1 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_GetCameraFramerate(HXAPI_Handle handle, uint32_t camera);

/** The configured quality, on the device's own scale. -1 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_GetCameraQuality(HXAPI_Handle handle, uint32_t camera);

/** A font face that does not fit is cut. Returns 0, or -1 for an unknown camera, a missing structure or a wrong size.
 */
HXAPI_EXPORT int32_t HXAPI_GetCameraOSDInfo(HXAPI_Handle handle, uint32_t camera, HXAPI_CameraOSDInfo* info);

/**
 * Asks the server to caption a camera's picture as `info` says; `size`, `fontFaceSize` and `fontColor` are not read.
 * A `color` that HXAPI_GetCameraOSDInfo gave goes back as the server wrote it (a name outside the table too, or none);
 * another colour that has no name is sent as yellow. A NULL `fontFace` keeps the server's face. The camera may also be
 * named by the id of its stream; a digital-PTZ camera may not. Returns 0 when queued, or -1 for an unknown camera or a
 * NULL `info`.
 */
HXAPI_EXPORT int32_t HXAPI_SetCameraOSDInfo(HXAPI_Handle handle, uint32_t camera, const HXAPI_CameraOSDInfo* info);

/** The HXAPI_OSD_* flags. -1 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_GetCameraOSDDisplay(HXAPI_Handle handle, uint32_t camera);

/** Where the on-screen display stands, as the server numbers it. -1 for an unknown camera. */
HXAPI_EXPORT int32_t HXAPI_GetCameraOSDPosition(HXAPI_Handle handle, uint32_t camera);

#endif
