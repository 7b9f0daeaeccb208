/* Associations: the inputs, outputs and other sources that a client overlays on a camera's picture. */
#ifndef HXAPI_ASSOCIATIONS_H
#define HXAPI_ASSOCIATIONS_H

#include <hxapi/base.h>

/** What an item shows. Its `extra` is 0 where none is named. */
enum {
  HXAPI_ASSOCIATED_CAMERA = 1,
  /** id: the device of the output, with the input that it shows. Extra: the number of the output. An output that the
   * server gives no input shows the association's camera, and has that camera's input; given back so, it goes back
   * naming none. */
  HXAPI_ASSOCIATED_VIDEO_OUTPUT = 2,
  HXAPI_ASSOCIATED_AUDIO_INPUT = 3,
  HXAPI_ASSOCIATED_AUDIO_OUTPUT = 4,
  HXAPI_ASSOCIATED_SERIAL_PORT = 5,
  HXAPI_ASSOCIATED_INPUT_TRIGGER = 6,
  HXAPI_ASSOCIATED_OUTPUT_TRIGGER = 7,
  HXAPI_ASSOCIATED_SOFT_TRIGGER = 8,
  /** id: a camera. Extra: the rule. */
  HXAPI_ASSOCIATED_ANALYTICS_RULE = 9,
  /** Extra, in an update: non-zero for the input's alarm, 0 for its alert. */
  HXAPI_ASSOCIATED_ACCESS_INPUT = 10,
};

typedef struct HXAPI_AssociationItem {
  /** It may leave `statusOnly` out. The items of an array lie sizeof apart all the same. */
  uint32_t size;
  int32_t position; /**< -1 when not set. A negative one in an update stands for the item's index. */
  uint32_t kind;    /**< HXAPI_ASSOCIATED_* */
  uint32_t id;
  uint32_t extra;
  uint32_t statusOnly;
} HXAPI_AssociationItem;

/**
 * For the getters, each text's size field and `itemCount` give the room and receive the room needed. The meaning of the
 * display values is agreed between clients; the library passes them on.
 */
typedef struct HXAPI_AssociationInfo {
  uint32_t size;
  char* id; /**< The association's GUID. */
  uint32_t idSize;
  uint32_t camera;
  int32_t position;
  int32_t opacity;
  uint32_t color;
  int32_t displayType;
  int32_t labelControls;
  char* fontFace;
  uint32_t fontFaceSize;
  uint32_t fontSize;
  uint32_t fontColor;
  uint32_t fontFamily;
  uint32_t fontStyle;
  uint32_t fontWeight;
  HXAPI_AssociationItem* items;
  uint32_t itemCount;
} HXAPI_AssociationInfo;

/** The bits of a getter's positive result: what found no room, and is not copied at all. */
enum { HXAPI_ASSOCIATION_ID = 1, HXAPI_ASSOCIATION_FONT_FACE = 2, HXAPI_ASSOCIATION_ITEMS = 4 };

/** The getters' failures, besides -1. */
enum { HXAPI_ASSOCIATION_WRONG_SIZE = -2, HXAPI_ASSOCIATION_SHORT_ITEM = -3 };

/** Returns -1 until the server has spoken of associations. */
HXAPI_EXPORT int32_t HXAPI_NumAssociations(HXAPI_Handle handle);

/**
 * Copies an association; they are in ascending order of camera. Returns 0, the bits of what found no room, one of the
 * failures above, or -1 for a NULL `info` or an index out of range.
 */
HXAPI_EXPORT int32_t HXAPI_GetAssociation(HXAPI_Handle handle, uint32_t index, HXAPI_AssociationInfo* info);

/** The same by camera. For a camera without one it only sets `idSize` to 0, and returns 0. */
HXAPI_EXPORT int32_t HXAPI_GetAssociationForCamera(HXAPI_Handle handle, uint32_t camera, HXAPI_AssociationInfo* info);

/** The refusals of HXAPI_UpdateAssociation. */
enum {
  /** It takes a full admin or a power user. */
  HXAPI_ASSOCIATION_NO_RIGHTS = -2,
  /** `info` is NULL or short, or counts items that it does not have. */
  HXAPI_ASSOCIATION_BAD_INFO = -3,
  HXAPI_ASSOCIATION_UNKNOWN_CAMERA = -4,
  /** The camera has an association with another id. */
  HXAPI_ASSOCIATION_TAKEN = -5,
  /** A deletion has no id, or a new id finds no room. */
  HXAPI_ASSOCIATION_NO_ID = -6,
  HXAPI_ASSOCIATION_UNKNOWN_KIND = -7,
  /** The camera is a further stream of another. */
  HXAPI_ASSOCIATION_NOT_PRIMARY = -8,
};

/**
 * Creates or replaces an association; with camera 0 and no items, deletes it. An empty `id` asks for a new one: it is
 * written there, which takes an `idSize` of HXAPI_GUID_TEXT_SIZE, and `idSize` receives that size. A NULL `fontFace`
 * keeps the face of the association that the camera has. Returns 0 when queued, a refusal, or -1.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateAssociation(HXAPI_Handle handle, HXAPI_AssociationInfo* info);

#endif
