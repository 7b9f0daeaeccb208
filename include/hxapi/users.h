/*
 * Users and authentication: the server's accounts and user groups, the logged-in user's own rights, the directory
 * service that vouches for directory users, and second reviewers.
 *
 * A user has a role (HXAPI_ROLE_* of <hxapi/rights.h>). A user of HXAPI_ROLE_CUSTOM takes its rights from a user group,
 * which the server names by GUID. The lists of users and groups are for full admins and user admins; what a host may
 * read of them otherwise is said at each function. Changes are requests: the lists show them when the server sends its
 * next configuration.
 *
 * In the structures, a text's size gives the room and receives the room needed (length + 1), and a text is copied whole
 * or not at all. A list's count gives the room, in items, and receives the number of items; a list is copied whole or
 * not at all. Where a text or a list found no room, a positive result says how much it needs.
 */
#ifndef HXAPI_USERS_H
#define HXAPI_USERS_H

#include <hxapi/base.h>
#include <hxapi/rights.h>

/** As the `role` of HXAPI_UpdateUser: remove the user. */
enum { HXAPI_USER_DELETE = -1 };

/** Kinds of priority that a user group has over other users. */
enum { HXAPI_PRIORITY_PTZ = 1, HXAPI_PRIORITY_TWO_WAY_AUDIO = 2, HXAPI_PRIORITY_REMOTE_CONTROL = 3 };

/** A priority of a group, from 1 (lowest) to 10. */
typedef struct HXAPI_Priority {
  uint32_t kind; /**< HXAPI_PRIORITY_* */
  int32_t value;
} HXAPI_Priority;

/** A user. */
typedef struct HXAPI_UserInfo {
  uint32_t size; /**< sizeof(HXAPI_UserInfo), set by the caller. */
  char* name;
  uint32_t nameSize;
  char* password; /**< Empty for a directory user. */
  uint32_t passwordSize;
  uint32_t directory; /**< 1 for a directory user, whose name is its directory id; else 0. */
  int32_t role;       /**< HXAPI_ROLE_*, or HXAPI_USER_DELETE in a request. */
  /**
   * The user's group for HXAPI_ROLE_CUSTOM, else the built-in role. Filled only when its `size` is
   * sizeof(HXAPI_RoleDescription); a request does not read it.
   */
  HXAPI_RoleDescription description;
  HXAPI_Guid groupGuid; /**< The group of HXAPI_ROLE_CUSTOM; all zero for a built-in role. */
} HXAPI_UserInfo;

/** A user group. Its lists hold source ids. */
typedef struct HXAPI_UserGroupInfo {
  uint32_t size; /**< sizeof(HXAPI_UserGroupInfo), set by the caller. */
  HXAPI_Guid guid;
  /** The group's name and grants. Its `size` must be sizeof(HXAPI_RoleDescription). */
  HXAPI_RoleDescription description;
  HXAPI_Priority* priorities;
  uint32_t priorityCount;
  /** The resources that the group has one by one, for each kind that `description.resourceFlags` does not grant whole.
   */
  uint32_t* videoInputs;
  uint32_t videoInputCount;
  uint32_t* audioInputs;
  uint32_t audioInputCount;
  uint32_t* serialPorts;
  uint32_t serialPortCount;
  uint32_t* softTriggers;
  uint32_t softTriggerCount;
} HXAPI_UserGroupInfo;

/* The logged-in user. Both return -1 until the server has listed its users. */

/** The user's HXAPI_PRIVILEGE_* bits. */
HXAPI_EXPORT int32_t HXAPI_GetUserPermissions(HXAPI_Handle handle);

/**
 * HXAPI_ADMIN_ACCESS_FULL for a full admin, HXAPI_ADMIN_ACCESS_POWER_USER for a power user, else the user's
 * HXAPI_ADMIN_* bits.
 */
HXAPI_EXPORT int32_t HXAPI_GetAdminAccess(HXAPI_Handle handle);

/* Users, in the server's order: local users first, then directory users. */

/** The number of users; 0 for a user who is neither full admin nor user admin. */
HXAPI_EXPORT int32_t HXAPI_GetNumUsers(HXAPI_Handle handle);

/**
 * Copies as much of a user's name as fits `size`, terminated. Returns 0, or -1 for an index out of range or a user who
 * is neither full admin nor user admin.
 */
HXAPI_EXPORT int32_t HXAPI_GetUserName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);

/** Results of the user getters. */
enum { HXAPI_USER_UNKNOWN = -2, HXAPI_USER_NO_RIGHTS = -3 };

/**
 * Describes a user. Needs full admin or user admin. Returns 0; -1 for a NULL structure or a wrong size;
 * HXAPI_USER_UNKNOWN for an index out of range; HXAPI_USER_NO_RIGHTS; or, when a text found no room, the largest size
 * that one of them needs.
 */
HXAPI_EXPORT int32_t HXAPI_GetUserInfo(HXAPI_Handle handle, uint32_t index, HXAPI_UserInfo* info);

/** As HXAPI_GetUserInfo, for the logged-in user, for whom no rights are needed. */
HXAPI_EXPORT int32_t HXAPI_GetUserInfoForLoggedInUser(HXAPI_Handle handle, HXAPI_UserInfo* info);

/**
 * Adds, changes or removes (HXAPI_USER_DELETE) a user, named by `name`; a local user needs a password. A user of
 * HXAPI_ROLE_CUSTOM needs `group`, which the request adds or changes too; a group whose GUID the server does not know
 * is made with a new one. Only the server's own administrator, "admin", is always a full admin. HXAPI_ROLE_USER_ADMIN
 * is for servers that number roles by level. Users and groups that another client owns (<hxapi/ownership.h>) keep their
 * settings; of such a group only the resources may change, and a change goes in its owner's name. A group with an
 * administrative right is sent with all resources, so one that the server holds with lists of its own is changed by
 * that. Needs full admin or user admin.
 * Returns 0 when queued, else -1, also for a group without a name or a NULL list with a count.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateUser(HXAPI_Handle handle, const HXAPI_UserInfo* user,
                                      const HXAPI_UserGroupInfo* group);

/**
 * Gives a user a new password. Needs full admin or user admin. The request carries all that the server sent of a local
 * user, with the new password over it, so that the user's role, group or inputs stay as they are. Returns 0 when
 * queued, else -1, also for a NULL password or a user that another client owns.
 */
HXAPI_EXPORT int32_t HXAPI_SetPassword(HXAPI_Handle handle, uint32_t index, const char* password);

/* User groups, in ascending order of their GUID texts */

/** The number of groups; 0 for a user who is neither full admin nor user admin. */
HXAPI_EXPORT int32_t HXAPI_GetNumUserGroups(HXAPI_Handle handle);

/**
 * Describes a group. Returns 0; -1 for a NULL argument or a wrong size; HXAPI_USER_UNKNOWN; HXAPI_USER_NO_RIGHTS; or
 * the room needed by the last of the name and the five lists that found none: the name's size, or a list's count.
 */
HXAPI_EXPORT int32_t HXAPI_GetUserGroup(HXAPI_Handle handle, uint32_t index, HXAPI_UserGroupInfo* info);

/** As HXAPI_GetUserGroup, for the group with that GUID, for any user. */
HXAPI_EXPORT int32_t HXAPI_GetUserGroupForGuid(HXAPI_Handle handle, const HXAPI_Guid* guid, HXAPI_UserGroupInfo* info);

/**
 * As HXAPI_GetUserGroup, for the group of the user of that name. A user who describes itself needs no rights. A power
 * user gets only the group's name, with 0, or 1 when it found no room. A user who is limited to cameras of its own has
 * the group "Restricted".
 */
HXAPI_EXPORT int32_t HXAPI_GetUserGroupForUsername(HXAPI_Handle handle, const char* name, HXAPI_UserGroupInfo* info);

/* The directory service */

/** How the server reaches its directory. A request reads what the notes say and no more. */
typedef struct HXAPI_DirectoryServiceInfo {
  uint32_t size; /**< sizeof(HXAPI_DirectoryServiceInfo), set by the caller. */
  uint8_t directorySupported;
  uint8_t directoryEnabled;
  uint8_t reserved1[2];
  char* ldapAddress; /**< A request leaves NULL texts as they are. */
  uint32_t ldapAddressSize;
  char* ldapServerPassword;
  uint32_t ldapServerPasswordSize;
  uint16_t ldapPort; /**< 0 when the server's does not fit. A request leaves 0 as it is. */
  uint8_t useSsl;
  uint8_t reserved2;
  int32_t ldapSchemaCount; /**< Not sent. */
  int32_t ldapSchemaType;  /**< A request leaves -1 as it is. */
  char* serverFqdn;        /**< Not sent. */
  uint32_t serverFqdnSize;
  char* serverSpn; /**< Not sent. */
  uint32_t serverSpnSize;
  char* ldapBaseDn;
  uint32_t ldapBaseDnSize;
  char* ldapBindingDn;
  uint32_t ldapBindingDnSize;
  uint8_t lockoutLocalAccounts;
  uint8_t setSpn;
  /** The server has the next four. Unless it is 1 they are neither filled nor sent. A request does not read it. */
  uint8_t hasExtendedSettings;
  uint8_t reserved3;
  uint32_t ldapSearchItemLimit;
  uint32_t ldapTimeoutMs;
  uint8_t ldapFollowReferrals;
  uint8_t enableUserDisabling;
} HXAPI_DirectoryServiceInfo;

/** Results of the directory functions, and the texts that found no room. */
enum {
  HXAPI_DIRECTORY_NO_RIGHTS = -2,
  HXAPI_DIRECTORY_UNSUPPORTED = -3,
  HXAPI_DIRECTORY_MISSING_ADDRESS = 1,
  HXAPI_DIRECTORY_MISSING_PASSWORD = 2,
  HXAPI_DIRECTORY_MISSING_FQDN = 4,
  HXAPI_DIRECTORY_MISSING_BASE_DN = 8,
  HXAPI_DIRECTORY_MISSING_BINDING_DN = 16,
  HXAPI_DIRECTORY_MISSING_SPN = 32,
};

/**
 * Describes the directory service. Once a configuration has begun to arrive, this needs full admin, since it shows the
 * directory's password; before that, the hello's few settings are there for any user. Returns 0, -1 for NULL or a wrong
 * size, HXAPI_DIRECTORY_NO_RIGHTS, or HXAPI_DIRECTORY_MISSING_* bits.
 */
HXAPI_EXPORT int32_t HXAPI_GetDirectoryServiceInfo(HXAPI_Handle handle, HXAPI_DirectoryServiceInfo* info);

/**
 * Changes how the server reaches its directory. Needs full admin. Returns 0 when queued, -1, HXAPI_DIRECTORY_NO_RIGHTS,
 * or HXAPI_DIRECTORY_UNSUPPORTED when the server has no directory service.
 */
HXAPI_EXPORT int32_t HXAPI_SetDirectoryServiceInfo(HXAPI_Handle handle, const HXAPI_DirectoryServiceInfo* info);

/**
 * Asks the directory for the users and groups that an LDAP filter matches; HXAPI_EVENT_DIRECTORY_RESULT answers.
 * Needs full admin or user admin. Returns 0 when queued, -1, also for a NULL filter, or HXAPI_DIRECTORY_NO_RIGHTS.
 */
HXAPI_EXPORT int32_t HXAPI_QueryDirectoryService(HXAPI_Handle handle, const char* filter);

/** An entry of the directory that HXAPI_EVENT_DIRECTORY_GROUPS lists. */
typedef struct HXAPI_DirectoryGroup {
  const char* id;
  uint32_t idLength;
  const char* name;
  uint32_t nameLength;
  int32_t orphaned; /**< Not 0 when the directory no longer has it. */
} HXAPI_DirectoryGroup;

typedef struct HXAPI_DirectoryGroupList {
  const HXAPI_DirectoryGroup* groups;
  uint32_t count;
} HXAPI_DirectoryGroupList;

/** A client that is connected to the server, in HXAPI_EVENT_CONNECTED_CLIENTS. */
typedef struct HXAPI_ConnectedClient {
  const char* name;
  uint32_t directory; /**< 1 when `name` is a directory id. */
  int32_t role;       /**< HXAPI_ROLE_*, or 0. */
  const char* address;
  uint32_t streams;
  uint32_t clientAudit; /**< Not 0 when the client audits itself. */
  const char* clientName;
} HXAPI_ConnectedClient;

/** Empty unless the user has configuration rights. */
typedef struct HXAPI_ConnectedClientList {
  const HXAPI_ConnectedClient* clients; /**< NULL when empty. */
  uint32_t count;
} HXAPI_ConnectedClientList;

/** The value of HXAPI_EVENT_DIRECTORY_RESULT. */
enum { HXAPI_DIRECTORY_ANSWERED = 0, HXAPI_DIRECTORY_REFUSED = 2 };

/** What an entry of a directory's answer is. */
enum { HXAPI_DIRECTORY_ENTRY_OTHER = -1, HXAPI_DIRECTORY_ENTRY_USER = 0, HXAPI_DIRECTORY_ENTRY_GROUP = 1 };

typedef struct HXAPI_DirectoryEntry {
  int32_t kind; /**< HXAPI_DIRECTORY_ENTRY_* */
  const char* name;
  const char* id;
} HXAPI_DirectoryEntry;

/** The data of HXAPI_EVENT_DIRECTORY_RESULT. */
typedef struct HXAPI_DirectoryQueryResult {
  uint16_t timeLimitReached;           /**< 1 when the directory stopped for time, so that more may match. */
  uint16_t sizeLimitReached;           /**< 1 when it stopped at its limit of entries. */
  const HXAPI_DirectoryEntry* entries; /**< NULL when there are none. */
  uint32_t count;
} HXAPI_DirectoryQueryResult;

/* Second reviewers: a second person whose passwords the server may demand before video is viewed, searched or
 * exported. Where its settings want one, the library refuses those activities until HXAPI_EVENT_SECOND_REVIEWER comes
 * with 0: then they are open for the rest of the connection, as long as the server keeps a second reviewer in its
 * settings. A later verdict other than 0, a configuration without a second reviewer, and the end of the connection
 * forget the reviewer. */

typedef struct HXAPI_SecondReviewerInfo {
  uint32_t size;     /**< sizeof(HXAPI_SecondReviewerInfo), set by the caller. */
  uint8_t supported; /**< The server has second reviewers. A request does not read it. */
  uint8_t enabled;
  uint8_t live;
  uint8_t search;
  uint8_t exportVideo;
  uint8_t authenticated; /**< A second reviewer was accepted on this connection. A request does not read it. */
  /** A request changes the passwords when both are given. The getter leaves them alone. */
  const char* password1;
  const char* password2;
} HXAPI_SecondReviewerInfo;

/** Results of the second-reviewer functions. */
enum { HXAPI_SECOND_REVIEWER_NO_RIGHTS = -2 };

/** Needs configuration rights. Returns 0, -1 for NULL or a wrong size, or HXAPI_SECOND_REVIEWER_NO_RIGHTS. */
HXAPI_EXPORT int32_t HXAPI_GetSecondReviewerInfo(HXAPI_Handle handle, HXAPI_SecondReviewerInfo* info);

/** Needs configuration rights. Returns 0 when queued, -1, or HXAPI_SECOND_REVIEWER_NO_RIGHTS. */
HXAPI_EXPORT int32_t HXAPI_SetSecondReviewerInfo(HXAPI_Handle handle, const HXAPI_SecondReviewerInfo* info);

/**
 * Hands the server a second reviewer's two passwords; NULL sends neither. HXAPI_EVENT_SECOND_REVIEWER brings its
 * verdict. Returns 0 when queued, else -1.
 */
HXAPI_EXPORT int32_t HXAPI_SecondReviewerAuthenticate(HXAPI_Handle handle, const char* password1,
                                                      const char* password2);

#endif
