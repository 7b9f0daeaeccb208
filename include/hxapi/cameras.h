/* A server's cameras. */
#ifndef HXAPI_CAMERAS_H
#define HXAPI_CAMERAS_H

#include <hxapi/base.h>

/** What a camera's on-screen display shows. */
enum { HXAPI_OSD_DATE = 1, HXAPI_OSD_TIME_ZONE = 2, HXAPI_OSD_TIME = 4, HXAPI_OSD_NAME = 8 };

#endif
