/* What a user may do: privileges, administrative rights and the built-in roles. */
#ifndef HXAPI_RIGHTS_H
#define HXAPI_RIGHTS_H

#include <hxapi/base.h>

/** The bits of a privilege mask. A function that needs one says so; the others are for the host to honour. */
enum {
  HXAPI_PRIVILEGE_ALLOW_LIVE = 0x000001,
  HXAPI_PRIVILEGE_LIVE_GROUPS = 0x000002,
  HXAPI_PRIVILEGE_LIVE_MAPS = 0x000004,
  HXAPI_PRIVILEGE_LIVE_VIEWS = 0x000008,
  HXAPI_PRIVILEGE_REPLAY = 0x000010,
  HXAPI_PRIVILEGE_PTZ = 0x000020,
  HXAPI_PRIVILEGE_TWO_WAY_AUDIO = 0x000040,
  HXAPI_PRIVILEGE_EVENT_MONITOR = 0x000080,
  HXAPI_PRIVILEGE_ALLOW_SEARCH = 0x000100,
  HXAPI_PRIVILEGE_SEARCH_GROUPS = 0x000200,
  HXAPI_PRIVILEGE_SEARCH_MAPS = 0x000400,
  HXAPI_PRIVILEGE_SEARCH_VIEWS = 0x000800,
  HXAPI_PRIVILEGE_SEARCH_EVENTS = 0x001000,
  HXAPI_PRIVILEGE_SAVE_IMAGE = 0x002000,
  HXAPI_PRIVILEGE_PRINT_IMAGE = 0x004000,
  HXAPI_PRIVILEGE_BURN_DISC = 0x008000,
  HXAPI_PRIVILEGE_EXPORT_VIDEO = 0x010000,
  HXAPI_PRIVILEGE_SMART_SEARCH = 0x020000,
  HXAPI_PRIVILEGE_SEARCH_CASES = 0x040000,
  HXAPI_PRIVILEGE_LIVE_SAVE_IMAGE = 0x080000,
  HXAPI_PRIVILEGE_LIVE_PRINT_IMAGE = 0x100000,
  HXAPI_PRIVILEGE_LIVE_CAMERAS = 0x200000,
  HXAPI_PRIVILEGE_SEARCH_CAMERAS = 0x400000,
  HXAPI_PRIVILEGE_ALLOW_REMOTE = 0x800000,
  HXAPI_PRIVILEGE_ALL = 0xFFFFFF,
};

/** What a user may administer. */
enum { HXAPI_ADMIN_USERS = 1, HXAPI_ADMIN_VIEWS = 2, HXAPI_ADMIN_CASES = 4, HXAPI_ADMIN_USER_VIEWS = 8 };

/** What HXAPI_GetAdminAccess (<hxapi/users.h>) gives for the two roles that may administer everything. */
enum { HXAPI_ADMIN_ACCESS_POWER_USER = 14, HXAPI_ADMIN_ACCESS_FULL = 15 };

/** Kinds of resource that are granted as a whole. */
enum {
  HXAPI_RESOURCES_VIDEO_INPUTS = 1,
  HXAPI_RESOURCES_AUDIO_INPUTS = 2,
  HXAPI_RESOURCES_SERIAL_PORTS = 4,
  HXAPI_RESOURCES_SOFT_TRIGGERS = 8,
  HXAPI_RESOURCES_ALL = 15,
};

/** Roles. "Configuration rights" in these headers means Full Admin or Power User. */
enum {
  /** The rights come from the user's group. */
  HXAPI_ROLE_CUSTOM = 3,
  HXAPI_ROLE_POWER_USER = 4,
  HXAPI_ROLE_FULL_ADMIN = 5,
  HXAPI_ROLE_USER_ADMIN = 6,
  HXAPI_ROLE_LIVE_ONLY = 10,
  HXAPI_ROLE_SEARCH_ONLY = 11,
  HXAPI_ROLE_LIVE_AND_SEARCH = 12,
};

/** What a role or a user group grants. */
typedef struct HXAPI_RoleDescription {
  uint32_t size; /**< sizeof(HXAPI_RoleDescription), set by the caller. */
  char* name;
  uint32_t nameSize;      /**< In: the room at `name`. Out: the room needed. */
  uint32_t privileges;    /**< HXAPI_PRIVILEGE_* */
  uint32_t resourceFlags; /**< HXAPI_RESOURCES_* */
  uint32_t adminBits;     /**< HXAPI_ADMIN_* */
} HXAPI_RoleDescription;

/** Results of HXAPI_GetUserGroupForRole. */
enum { HXAPI_ROLE_NAME_NOT_COPIED = 1, HXAPI_ROLE_UNKNOWN = -2 };

/**
 * Describes a built-in role. The handle is not used and may be NULL. Returns 0, HXAPI_ROLE_NAME_NOT_COPIED when the
 * name has no room (the rest is filled), HXAPI_ROLE_UNKNOWN, or -1 for a missing structure or a wrong size.
 */
HXAPI_EXPORT int32_t HXAPI_GetUserGroupForRole(HXAPI_Handle handle, int32_t role, HXAPI_RoleDescription* description);

#endif
