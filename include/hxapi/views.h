/*
 * Views, custom layouts and tours: what the server stores for its clients to arrange their panes.
 *
 * A view is a named set of panes, each showing a camera, a camera group, an event monitor or a point-of-sale port, with
 * an optional audio input. Views come in three tables, the HXAPI_VIEWS_* kinds; a view's name in its table begins with
 * the names of the folders that hold it, each followed by a newline: "Site\nNorth\nLobby". Names are compared byte by
 * byte, and so are sorted.
 *
 * A view states a number of panes and may carry a grid of its own. Without a grid its panes lie in the standard layout
 * for that number (the smallest of 1, 4, 6, 7, 8, 9, 10, 12, 13, 16, 20, 25, 30, 36 or 48 with room for them; 6 panes
 * lie differently in a wide panel). Pane i is slot i of the layout.
 *
 * A tour runs through views: each step shows one view for a while. The texts and steps that HXAPI_GetTourInfo and the
 * custom-layout getters hand out belong to the handle: a tour's stay valid until the next HXAPI_EVENT_CONFIG that lists
 * views or is a connection's first, a layout's until the next configuration.
 *
 * The tables are filled from each configuration that lists views, emptied by a connection's first that lists none
 * (<hxapi/connection.h>, HXAPI_Close), and stay empty for a user who has neither
 * HXAPI_PRIVILEGE_LIVE_VIEWS nor HXAPI_PRIVILEGE_SEARCH_VIEWS. A view that shows nothing this handle knows is left out,
 * with its tours. Each getter below has an Ex form, which takes the kind as its last argument; the plain form reads
 * HXAPI_VIEWS_SERVER. A kind above 2 gives the failure value. None of them sends anything.
 */
#ifndef HXAPI_VIEWS_H
#define HXAPI_VIEWS_H

#include <hxapi/base.h>

/** The view tables. */
enum {
  /** The server's views, shared by all. */
  HXAPI_VIEWS_SERVER = 0,
  /** The views of the logged-in user. */
  HXAPI_VIEWS_USER = 1,
  /** The views of the logged-in user's group or role. */
  HXAPI_VIEWS_USER_GROUP = 2,
};

/** The number of views in a table; 0 for an unknown kind. */
HXAPI_EXPORT int32_t HXAPI_GetNumViews(HXAPI_Handle handle);
HXAPI_EXPORT uint32_t HXAPI_GetNumViewsEx(HXAPI_Handle handle, uint32_t kind);

enum { HXAPI_VIEW_NAME_NO_ROOM = -2, HXAPI_VIEW_BAD_KIND = -3 };

/**
 * Copies the full name of view `index`, in the order of the names, whole or not at all. `*size` gives the room and
 * receives the room needed. Returns 0, -1 for an index out of range, HXAPI_VIEW_NAME_NO_ROOM when the name does not fit
 * or `size` is NULL (a NULL `buffer` asks for the room), or HXAPI_VIEW_BAD_KIND.
 */
HXAPI_EXPORT int32_t HXAPI_GetViewName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t* size);
HXAPI_EXPORT int32_t HXAPI_GetViewNameEx(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t* size,
                                         uint32_t kind);

/** Copies a view's description, cut to `size` bytes. Returns 0, or -1 when there is no such view. */
HXAPI_EXPORT int32_t HXAPI_GetViewDescription(HXAPI_Handle handle, const char* view, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetViewDescriptionEx(HXAPI_Handle handle, const char* view, char* buffer, uint32_t size,
                                                uint32_t kind);

/** A view's order number, by which clients agree how to list views; -1 for none, and when there is no such view. */
HXAPI_EXPORT int32_t HXAPI_GetViewOrder(HXAPI_Handle handle, const char* view);
HXAPI_EXPORT int32_t HXAPI_GetViewOrderEx(HXAPI_Handle handle, const char* view, uint32_t kind);

/**
 * A view's number of panes: that of its own grid when it has one, else the number that it states; -1 when it states
 * none, and when there is no such view.
 */
HXAPI_EXPORT int32_t HXAPI_GetViewLayout(HXAPI_Handle handle, const char* view);
HXAPI_EXPORT int32_t HXAPI_GetViewLayoutEx(HXAPI_Handle handle, const char* view, uint32_t kind);

/**
 * Where pane `position` of a view lies. With a `width` and a `height` that are both not 0, the four outputs receive
 * its rectangle in pixels in a panel of that size; when the side is not a multiple of the grid's cells, the last cells
 * take a pixel more each, and the last pixel belongs to no pane. Otherwise they receive the pane's place in grid cells.
 * Returns 0, or -1 when there is no such view, the view has fewer panes, or an output is NULL. A pane that the layout
 * lacks (a view that states more than 48 panes) leaves the pixel outputs alone, and gives -1 in all four cells.
 */
HXAPI_EXPORT int32_t HXAPI_GetPositionInView(HXAPI_Handle handle, const char* view, int32_t width, int32_t height,
                                             int32_t position, int32_t* x, int32_t* y, int32_t* w, int32_t* h);
HXAPI_EXPORT int32_t HXAPI_GetPositionInViewEx(HXAPI_Handle handle, const char* view, int32_t width, int32_t height,
                                               int32_t position, int32_t* x, int32_t* y, int32_t* w, int32_t* h,
                                               uint32_t kind);

/** The audio input that a view plays; 0 for none, and when there is no such view. */
HXAPI_EXPORT uint32_t HXAPI_GetAudioForView(HXAPI_Handle handle, const char* view);
HXAPI_EXPORT uint32_t HXAPI_GetAudioForViewEx(HXAPI_Handle handle, const char* view, uint32_t kind);

/** The camera in pane `position` of a view; 0 when the pane shows no camera or does not exist. */
HXAPI_EXPORT uint32_t HXAPI_GetCameraInView(HXAPI_Handle handle, const char* view, uint32_t position);
HXAPI_EXPORT uint32_t HXAPI_GetCameraInViewEx(HXAPI_Handle handle, const char* view, uint32_t position, uint32_t kind);

/** What HXAPI_GetViewItem asks for, and tells. */
enum {
  HXAPI_VIEW_ITEM_NONE = 0,
  /** A camera. */
  HXAPI_VIEW_ITEM_CAMERA = 1,
  /** The view's audio input. */
  HXAPI_VIEW_ITEM_AUDIO = 2,
  /** The point-of-sale port whose text the pane shows. */
  HXAPI_VIEW_ITEM_SERIAL_PORT = 3,
  /** A camera group. */
  HXAPI_VIEW_ITEM_GROUP = 4,
};

/**
 * What pane `position` of a view shows, by `*itemKind`:
 * - HXAPI_VIEW_ITEM_CAMERA or _GROUP: returns the pane's source, a camera or a group id (0 for an event monitor, a
 *   group that this handle does not know, or no such pane), and sets `*itemKind` to HXAPI_VIEW_ITEM_CAMERA, _GROUP or
 *   _NONE by what that is; with no such pane it stays.
 * - HXAPI_VIEW_ITEM_AUDIO: returns the view's audio input, as HXAPI_GetAudioForView does.
 * - HXAPI_VIEW_ITEM_SERIAL_PORT: returns the pane's port, or 0.
 * Any other kind, and a NULL `itemKind`, give 0.
 */
HXAPI_EXPORT uint32_t HXAPI_GetViewItem(HXAPI_Handle handle, const char* view, uint32_t position, int32_t* itemKind);
HXAPI_EXPORT uint32_t HXAPI_GetViewItemEx(HXAPI_Handle handle, const char* view, uint32_t position, int32_t* itemKind,
                                          uint32_t kind);

/**
 * The number of custom layouts. They are those of the last configuration: one without a `Layouts` section has none, so
 * a connection to a server without layouts keeps none of another server's.
 */
HXAPI_EXPORT int32_t HXAPI_GetNumCustomLayouts(HXAPI_Handle handle);

/** The name of custom layout `index`, in the order of the names; NULL for an index out of range. */
HXAPI_EXPORT const char* HXAPI_GetCustomLayoutName(HXAPI_Handle handle, uint32_t index);

/** A custom layout's description; NULL when there is no such layout. */
HXAPI_EXPORT const char* HXAPI_GetCustomLayoutDescription(HXAPI_Handle handle, const char* layout);

/**
 * Returns the number of a custom layout's slots, and writes the number of its grid's columns and rows to the outputs
 * that are not NULL. Returns 0, writing nothing, when there is no such layout. A layout that the server described
 * wrongly has no slots and a grid of 0 x 0.
 */
HXAPI_EXPORT int32_t HXAPI_GetCustomLayoutSize(HXAPI_Handle handle, const char* layout, int32_t* columns,
                                               int32_t* rows);

enum { HXAPI_LAYOUT_NO_SLOT = -2 };

/**
 * Writes the place of slot `index` of a custom layout, in grid cells, to the outputs that are not NULL. Returns 0, -1
 * when there is no such layout, or HXAPI_LAYOUT_NO_SLOT.
 */
HXAPI_EXPORT int32_t HXAPI_GetCustomLayoutSlot(HXAPI_Handle handle, const char* layout, uint32_t index, int32_t* x,
                                               int32_t* y, int32_t* width, int32_t* height);

/** One step of a tour. */
typedef struct HXAPI_TourStepInfo {
  int32_t position; /**< The step's place in the tour; -1 for none, which comes last. */
  int64_t dwell;    /**< How long the view is shown; -1 when not stated. */
  const char* view; /**< The full name of the view, in the tour's table. */
} HXAPI_TourStepInfo;

typedef struct HXAPI_TourInfo {
  uint32_t size; /**< sizeof(HXAPI_TourInfo), set by the caller. */
  const char* name;
  const char* description;
  int32_t index; /**< The tour's order number; -1 for none. */
  uint32_t stepCount;
  /** The steps in the order of their positions; NULL when there is none. */
  const HXAPI_TourStepInfo* const* steps;
} HXAPI_TourInfo;

/** The number of tours of a table; 0 for an unknown kind. */
HXAPI_EXPORT uint32_t HXAPI_NumTours(HXAPI_Handle handle);
HXAPI_EXPORT int32_t HXAPI_NumToursEx(HXAPI_Handle handle, uint32_t kind);

/**
 * Fills `info` for tour `index`. Tours are sorted by their order numbers, taken as unsigned (so -1 comes last), then
 * by their names; steps that name one tour and one order number make one tour. Returns 0, or -1 for an index out of
 * range, a NULL `info` or a `size` below sizeof(HXAPI_TourInfo).
 */
HXAPI_EXPORT int32_t HXAPI_GetTourInfo(HXAPI_Handle handle, uint32_t index, HXAPI_TourInfo* info);
HXAPI_EXPORT int32_t HXAPI_GetTourInfoEx(HXAPI_Handle handle, uint32_t index, HXAPI_TourInfo* info, uint32_t kind);

#endif
