/*
 * What hxAPI's plug-ins share. Hosts need nothing from this folder.
 *
 * An object is a structure that starts with a pointer to its table of operations; its maker may keep anything behind
 * that. Every operation takes the object first. The order of a table is fixed. Slots named `reserved` are never called
 * and may be NULL; all others must be set. An operation must return normally: no exception, no longjmp.
 */
#ifndef HXAPI_PLUGINS_COMMON_H
#define HXAPI_PLUGINS_COMMON_H

#include <hxapi/base.h>

/** Marks a function that a plug-in defines and the library looks up by name. */
#define HXAPI_PLUGIN_EXPORT HXAPI_EXPORT

/** 0 is false, everything else true. */
typedef uint8_t HXAPI_Bool;

typedef void (*HXAPI_ReservedSlot)(void);

/**
 * How a picture lies in memory. Rows run top-down, no side exceeds 65535, and subsampled chroma rounds up where a side
 * is odd. YUV is in video range (luma 16 to 235).
 */
enum {
  HXAPI_LAYOUT_YV12 = 0,    /**< Planes Y, Cr, Cb; chroma at half width and height. */
  HXAPI_LAYOUT_NV12 = 1,    /**< Plane Y, and a plane of interleaved Cb, Cr at half height. */
  HXAPI_LAYOUT_YUY2 = 2,    /**< Bytes Y0 Cb Y1 Cr. */
  HXAPI_LAYOUT_UYVY = 3,    /**< Bytes Cb Y0 Cr Y1. */
  HXAPI_LAYOUT_I420 = 5,    /**< Planes Y, Cb, Cr; chroma at half width and height. */
  HXAPI_LAYOUT_BGRX = 11,   /**< Bytes B, G, R and one that is ignored. */
  HXAPI_LAYOUT_BGR24 = 12,  /**< Bytes B, G, R. */
  HXAPI_LAYOUT_RGB24 = 13,  /**< Bytes R, G, B. */
  HXAPI_LAYOUT_RGB565 = 14, /**< 16 bits, blue lowest. */
  HXAPI_LAYOUT_RGB555 = 15  /**< 16 bits, blue lowest; the top bit is ignored. */
};

#endif
