/*
 * A handle's window: it shows the cameras that are streamed or searched, and plays a search back. <hxapi/platform.h>
 * has the message loop that drives it.
 *
 * Tiles
 *   The window's tiles show the ids that are streamed or searched, in the host's order. One id fills the window with
 *   its camera; several are laid out as by HXAPI_GetDibMultiEx over them, where an id that names no camera (an unknown
 *   or removed one, or an audio input) takes no tile. The mouse finds the tiles where they are drawn. A digital-PTZ
 *   camera may be streamed or searched in place of its source camera. HXAPI_StreamCamera and HXAPI_StreamMultiCamera
 *   first delete the digital-PTZ cameras that were streamed or searched until then, with or without a window.
 *
 * The mouse, over a camera that offers digital PTZ
 *   The wheel zooms, through a digital-PTZ camera that the window makes; zooming all the way out deletes the tile's
 *   digital-PTZ camera, whoever made it. The left button, held towards an edge of a zoomed tile, pans and tilts.
 *   Dragging with Ctrl zooms into the box. The parent receives all keys and mouse messages, except for those of such a
 *   drag and turns of the wheel that concern no digital PTZ.
 *   The cursors come from "CursorArrow0.cur" (top left) to "CursorArrow8.cur" (bottom right) in the current folder, and
 *   from the system where these are missing or are no regular files.
 */
#ifndef HXAPI_WINDOW_H
#define HXAPI_WINDOW_H

#include <hxapi/platform.h>

/** The `wParam` of the window's notifications to its parent. */
enum {
  /** After every paint. `lParam` points to the HXAPI_LocalTime of the latest frame, all 0 before the first. */
  HXAPI_WINDOW_PAINTED = 1,
  /** Playback or HXAPI_SetFrame has chosen a frame. `lParam` is its index. */
  HXAPI_WINDOW_FRAME_SET = 2,
};

/** A time in the host's zone. */
typedef struct HXAPI_LocalTime {
  uint16_t year;
  uint16_t month;     /**< From 1. */
  uint16_t dayOfWeek; /**< Always 0. */
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
} HXAPI_LocalTime;

/**
 * Makes the handle's window inside `parent`, whose procedure (HXPLAT_SetParentProc) receives the notifications under
 * the number `message`. The window drives the connection that is open now, until that closes; a later one must be
 * polled. From here on, use the handle on this thread only. Handle and window end together, whichever goes first.
 *
 * Returns the window; 0 without a display, for an unknown parent, or when the handle has a window already.
 */
HXAPI_EXPORT HXPLAT_Window HXAPI_CreateWindow(HXAPI_Handle handle, HXPLAT_Window parent, uint32_t message);

enum { HXAPI_NORMAL_PLAY_SPEED = 100 };

/**
 * Sets the speed at which the window plays a search, in percent of recorded time: 0 pauses, and a negative one plays
 * backwards. Playback starts with the search's first frame, goes on from any that HXAPI_SetFrame chooses, drops the
 * frames that it is late for, and skips gaps of more than a second. A handle without a window plays nothing, whatever
 * the speed (<hxapi/search.h> says what such a host does). Returns 0.
 */
HXAPI_EXPORT int32_t HXAPI_SetPlaySpeed(HXAPI_Handle handle, int32_t percent);

#endif
