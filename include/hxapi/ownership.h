/*
 * Ownership: how several clients share the administration of one server. A client claims users, user groups, the
 * update function or indicator alerts under its ownership name, and the others then leave these alone.
 */
#ifndef HXAPI_OWNERSHIP_H
#define HXAPI_OWNERSHIP_H

#include <hxapi/base.h>

/** Areas that are owned as a whole. */
enum { HXAPI_OWNS_USERS = 1, HXAPI_OWNS_UPDATE = 2, HXAPI_OWNS_ALERTS = 4 };

/** Kinds of thing that are owned one by one. */
enum { HXAPI_OWNED_USER = 1, HXAPI_OWNED_USER_GROUP = 2, HXAPI_OWNED_ALERT = 3 };

/** What one client owns. HXAPI_GetOwnershipInfo fills the counts and leaves the three lists alone. */
typedef struct HXAPI_OwnershipInfo {
  uint32_t size; /**< sizeof(HXAPI_OwnershipInfo), set by the caller. */
  char* owner;
  uint32_t ownerSize; /**< In: the room at `owner`. Out: the room needed. */
  uint32_t areas;     /**< HXAPI_OWNS_* */
  const char* const* userNames;
  uint32_t userCount;
  const char* const* userGroupIds;
  uint32_t userGroupCount;
  const int32_t* alertIds;
  uint32_t alertCount;
} HXAPI_OwnershipInfo;

/** One entry of an owner's lists. */
typedef struct HXAPI_OwnershipItem {
  uint32_t size;     /**< sizeof(HXAPI_OwnershipItem), set by the caller. */
  int32_t kind;      /**< HXAPI_OWNED_*, set by the caller. */
  char* text;        /**< Receives a user's name or a user group's id. */
  uint32_t textSize; /**< In: the room at `text`. Out: the room needed. */
  int32_t alertId;   /**< Receives an alert's id. */
} HXAPI_OwnershipItem;

/** The owner's name that stands for "nobody manages this", as a constant text. */
HXAPI_EXPORT const char* HXAPI_GetUnmanagedOwnershipName(void);

/** The number of owners. */
HXAPI_EXPORT int32_t HXAPI_NumOwners(HXAPI_Handle handle);

/** Results of the two getters. Both also give -1 while the server has reported no ownerships. */
enum {
  HXAPI_OWNER_TEXT_NOT_COPIED = 1,
  HXAPI_OWNER_NULL = -2,
  HXAPI_OWNER_INFO_BAD_SIZE = -3,
  HXAPI_OWNER_INFO_BAD_INDEX = -4,
  HXAPI_OWNER_ITEM_BAD_INDEX = -3,
  HXAPI_OWNER_ITEM_BAD_SIZE = -4,
  HXAPI_OWNER_ITEM_BAD_KIND = -5,
  HXAPI_OWNER_ITEM_BAD_ITEM = -6,
};

/** Describes the owner at `index`. Returns 0, -1 or an HXAPI_OWNER_* result. */
HXAPI_EXPORT int32_t HXAPI_GetOwnershipInfo(HXAPI_Handle handle, uint32_t index, HXAPI_OwnershipInfo* info);

/** Reads entry `item` of that owner's list of the kind in `out`. Returns 0, -1 or an HXAPI_OWNER_* result. */
HXAPI_EXPORT int32_t HXAPI_GetOwnershipItem(HXAPI_Handle handle, uint32_t index, HXAPI_OwnershipItem* out,
                                            uint32_t item);

/** Results of the two setters. */
enum {
  /** The server has reported no ownerships, or the structure is NULL. */
  HXAPI_OWNERSHIP_UNAVAILABLE = -2,
  HXAPI_OWNERSHIP_NOT_FULL_ADMIN = -3,
  /** HXAPI_SetOwnershipName has to come first. */
  HXAPI_OWNERSHIP_NO_NAME = -4,
  HXAPI_OWNERSHIP_EMPTY = -5,
  /** The server lacks the module behind an area. */
  HXAPI_OWNERSHIP_NO_MODULE = -6,
};

/**
 * Names this client; every later request carries the name. NULL or an empty name removes it and gives -1.
 * Otherwise returns 0, HXAPI_OWNERSHIP_UNAVAILABLE or HXAPI_OWNERSHIP_NOT_FULL_ADMIN.
 */
HXAPI_EXPORT int32_t HXAPI_SetOwnershipName(HXAPI_Handle handle, const char* name);

/**
 * Claims the areas and lists of `info`, or gives them up when `release` is not 0. The size and the owner are not read.
 * Returns 0 when queued, an HXAPI_OWNERSHIP_* result, or -1, also for a NULL list with a count or a NULL text in one.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateOwnership(HXAPI_Handle handle, const HXAPI_OwnershipInfo* info, int32_t release);

#endif
