/*
 * The camera group tree: named folders that hold sources and further groups. A group may also be a map, an image on
 * which its items are placed.
 *
 * Group ids are made by the library, since the server names groups only by their place. A group keeps its id while the
 * names on its path from the top stay the same; a group that is renamed or moved, and everything below it, gets a new
 * one, and an id that was freed may be given again. So look groups up again after each HXAPI_EVENT_CONFIG.
 *
 * The tree is what the user may see: it is empty without HXAPI_PRIVILEGE_LIVE_GROUPS, _LIVE_MAPS, _SEARCH_GROUPS or
 * _SEARCH_MAPS, plain groups need LIVE_GROUPS or SEARCH_GROUPS, maps need LIVE_MAPS or SEARCH_MAPS, and a group left
 * with no item and no child group is not shown.
 *
 * A change is sent as the whole branch of its top-level group, as the mirror holds it with the change made; the mirror
 * itself changes when the server sends its next configuration. Every item and every source that the server listed in
 * the branch goes back as the server wrote it, unless the change gives it anew. A user who sees a group may send its
 * changes; the server decides.
 */
#ifndef HXAPI_GROUPS_H
#define HXAPI_GROUPS_H

#include <hxapi/base.h>

/** The flag of HXAPI_GroupInfo. */
enum { HXAPI_GROUP_HAS_MAP = 1 };

/** The icon number of every map. */
enum { HXAPI_GROUP_MAP_ICON = 7 };

typedef struct HXAPI_GroupInfo {
  /**
   * Getter: at least up to `childIds`; up to `iconGuid` also fills `index` and `iconGuid`. Create and update read the
   * whole structure, whatever it says.
   */
  uint32_t size;
  uint32_t flags;    /**< HXAPI_GROUP_HAS_MAP */
  uint32_t parentId; /**< 0 for a top-level group. */
  HXAPI_Guid mapGuid;
  /** Getter: in, the room at `name`; out, the room needed. A name that does not fit is cut. Not read by requests. */
  uint32_t nameSize;
  /** Create: NULL is the empty name, which is refused. Update: NULL keeps the name. */
  char* name;
  uint32_t descriptionSize; /**< As `nameSize`. */
  char* description;        /**< NULL in a request is the empty text. */
  /** 0 for none, else the server's icon number plus 1; HXAPI_GROUP_MAP_ICON for every map. */
  uint32_t icon;
  uint32_t itemCount; /**< Getter only. */
  /** Getter: in, the room at `childIds`; out, the number of child groups. Update: the number of ids at `childIds`. */
  uint32_t childCount;
  /** Getter: receives the child groups' ids in the order of their names, as many as there is room for. Update: the
   * groups that become the only children of the group. Create does not read it. */
  uint32_t* childIds;
  int32_t index;       /**< A position that clients agree on; -1 for none. */
  HXAPI_Guid iconGuid; /**< A custom icon; all zero for none. */
} HXAPI_GroupInfo;

/** What an item is: the kind of source that `target` names. */
enum {
  HXAPI_GROUP_ITEM_VIDEO = 1,
  HXAPI_GROUP_ITEM_AUDIO = 2,
  HXAPI_GROUP_ITEM_SERIAL_PORT = 3,
  /** A link to another group's map; `target` is its group id. */
  HXAPI_GROUP_ITEM_GROUP = 4,
  HXAPI_GROUP_ITEM_SOFT_TRIGGER = 5,
  HXAPI_GROUP_ITEM_DEVICE_TRIGGER = 6,
  HXAPI_GROUP_ITEM_TIME_TRIGGER = 7,
  HXAPI_GROUP_ITEM_ACCESS_INPUT = 8,
};

/** The flags of an item. */
enum { HXAPI_GROUP_ITEM_AUTO_CONTEXT = 1, HXAPI_GROUP_ITEM_MIRROR = 2, HXAPI_GROUP_ITEM_OUTPUT = 4 };

/** The shape of an item's marker. HXAPI_BALLOON_OTHER stands for a shape that the library does not know. */
enum {
  HXAPI_BALLOON_NONE = 0,
  HXAPI_BALLOON_OTHER = 1,
  HXAPI_BALLOON_CIRCLE = 2,
  HXAPI_BALLOON_SQUARE = 3,
  HXAPI_BALLOON_STICKPIN = 4,
};

/** How an item's name is labelled. The numbers are passed on, not interpreted. */
typedef struct HXAPI_MapLabelFontInfo {
  uint32_t size; /**< sizeof(HXAPI_MapLabelFontInfo) */
  /** Getter: in, the room at `fontFace`; out, the room needed. Copied whole or not at all. Request: NULL or empty is
   * "Arial", but in the record of an item that the group holds it keeps the server's face. */
  char* fontFace;
  uint32_t fontFaceSize;
  int32_t fontSize;   /**< 0 in a request: 10. */
  uint32_t color;     /**< 0xRRGGBB; 0xFFFFFFFF when the server names no known colour. */
  int32_t fontFamily; /**< 0 in a request: 74. */
  int32_t fontStyle;  /**< 0 in a request: 90. */
  int32_t fontWeight; /**< 0 in a request: 92. */
} HXAPI_MapLabelFontInfo;

/** The wedge that shows where a camera looks. -1 (0xFFFFFFFF) is "not set". */
typedef struct HXAPI_MapFieldOfViewInfo {
  uint32_t size; /**< sizeof(HXAPI_MapFieldOfViewInfo) */
  int32_t rotation;
  int32_t length;
  int32_t width;
  uint32_t color;
} HXAPI_MapFieldOfViewInfo;

/**
 * One item of a group: a source that it holds and, on a map, where and how it is drawn.
 *
 * A source that a map holds without placing it on the map is no item, and stays with the map through its changes.
 *
 * An update names the items that a group keeps by their records. A record that holds what HXAPI_GetGroupItem gave for
 * an item sends it back as the server wrote it; one that names the same source (kind, `target`, and the output flag)
 * sends only the values in which it differs over what the server wrote for it. A new item sends its values: of `flags`
 * only HXAPI_GROUP_ITEM_OUTPUT, which names a device trigger's output; not `labelColor` (the label travels with the
 * colour of `font`); and on a plain group only `index` beside the source. A link to another group's map is sent when
 * that is the group's parent or one of its children.
 */
typedef struct HXAPI_GroupItemInfo {
  /** Getter: at least up to `labelColor`; only the fields inside the size are written. Requests read the whole. */
  uint32_t size;
  uint32_t kind;   /**< HXAPI_GROUP_ITEM_* */
  uint32_t target; /**< A source id, or a group id. */
  uint32_t flags;  /**< HXAPI_GROUP_ITEM_* flags */
  int32_t x;
  int32_t y;
  uint32_t balloon; /**< HXAPI_BALLOON_* */
  int32_t rotation;
  int32_t labelPosition; /**< 0: no label. */
  uint32_t labelColor;   /**< 0xRRGGBB, or 0xFFFFFFFF. */
  int32_t mirror;
  /** Filled for maps only. */
  HXAPI_MapLabelFontInfo font;
  /** Filled for maps only. A request gives a camera a field of view when any of the three numbers is 1 or more; a
   * negative one stays unset. */
  HXAPI_MapFieldOfViewInfo fieldOfView;
  int32_t index; /**< -1 for none. */
} HXAPI_GroupItemInfo;

/** The number of top-level groups. */
HXAPI_EXPORT int32_t HXAPI_NumGroups(HXAPI_Handle handle);

/** A top-level group, in the order of their names (byte by byte). 0 for an index out of range. */
HXAPI_EXPORT uint32_t HXAPI_GetGroupId(HXAPI_Handle handle, uint32_t index);

/**
 * The group at the end of a path of names, each followed by a newline but the last: "Site\nNorth". A trailing newline
 * is allowed. Returns its id, or 0 when there is none, and for an empty or NULL path.
 */
HXAPI_EXPORT uint32_t HXAPI_FindGroup(HXAPI_Handle handle, const char* path);

enum { HXAPI_GROUP_UNKNOWN = -2, HXAPI_GROUP_SHORT_INFO = -3 };

/** Fills `info`. Returns 0, -1 for a NULL `info`, HXAPI_GROUP_UNKNOWN or HXAPI_GROUP_SHORT_INFO. */
HXAPI_EXPORT int32_t HXAPI_GetGroupInfo(HXAPI_Handle handle, uint32_t group, HXAPI_GroupInfo* info);

/** Results of HXAPI_GetGroupItem besides 0, -1 and HXAPI_GROUP_UNKNOWN. */
enum {
  /** The font face found no room, and is not copied; `font.fontFaceSize` tells the room needed. */
  HXAPI_GROUP_ITEM_FACE_NOT_COPIED = 1,
  HXAPI_GROUP_ITEM_UNKNOWN = -3,
  HXAPI_GROUP_ITEM_SHORT = -4,
  /** `font.size` is wrong. */
  HXAPI_GROUP_ITEM_BAD_FONT = -5,
  /** `fieldOfView.size` is wrong, and the item has one. */
  HXAPI_GROUP_ITEM_BAD_FIELD_OF_VIEW = -6,
};

/** Fills `item` with item `index` of a group. Returns 0, one of those, or -1 for a NULL `item`. */
HXAPI_EXPORT int32_t HXAPI_GetGroupItem(HXAPI_Handle handle, uint32_t group, uint32_t index, HXAPI_GroupItemInfo* item);

/** The refusals of the changes. None of them sends anything. */
enum {
  /** `info` or `items` is NULL (even with no items), or `childIds` is NULL with a `childCount`. */
  HXAPI_GROUP_BAD_ARGUMENT = -2,
  /** Create: the parent is unknown. Update: the group is unknown. */
  HXAPI_GROUP_NOT_FOUND = -3,
  /** Update: the new parent is unknown, or is the group itself or lies below it. */
  HXAPI_GROUP_BAD_PARENT = -4,
  /** Update: the group would have no item and no child group. */
  HXAPI_GROUP_WOULD_BE_EMPTY = -5,
  /** Update: a child is unknown, or is the group itself or would lie above it. */
  HXAPI_GROUP_BAD_CHILD = -6,
  HXAPI_GROUP_NO_NAME = -10,
  /** Another group under the same parent has the name. */
  HXAPI_GROUP_NAME_TAKEN = -11,
};

/**
 * Asks for a new group under `info->parentId` with `count` items. A map under another group also gets a link to its
 * parent's map. Returns 0 when queued, a refusal, or -1.
 */
HXAPI_EXPORT int32_t HXAPI_CreateGroup(HXAPI_Handle handle, const HXAPI_GroupInfo* info,
                                       const HXAPI_GroupItemInfo* items, uint32_t count);

/** Update: of the requests that the change takes, the first was queued and a later one was not. */
enum { HXAPI_GROUP_PARTLY_QUEUED = -7 };

/**
 * Asks for a group to take what `info` says, to have exactly `count` items and the child groups of `childIds` (with all
 * that they hold, taken from where they were; a second child of one name is left out and stays), and to move under
 * `info->parentId`.
 *
 * The group and each child that leave another top-level group's branch (to or from the top level included) are removed
 * from there: the new branch is sent first, then each old branch without them, the group's own first;
 * HXAPI_GROUP_PARTLY_QUEUED then means that the server keeps some of them in both places. A new name within one branch
 * is sent as the removal of the group under its old name before the rest; HXAPI_GROUP_PARTLY_QUEUED then means that the
 * server keeps it under neither name, and no later request was queued.
 *
 * Returns 0 when queued, a refusal, -1 when nothing was queued, or HXAPI_GROUP_PARTLY_QUEUED.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateGroup(HXAPI_Handle handle, uint32_t group, const HXAPI_GroupInfo* info,
                                       const HXAPI_GroupItemInfo* items, uint32_t count);

/** Asks for a group to be removed with all that it holds. Returns 0 when queued, HXAPI_GROUP_UNKNOWN, or -1. */
HXAPI_EXPORT int32_t HXAPI_DeleteGroup(HXAPI_Handle handle, uint32_t group);

#endif
