/*
 * The mails and exports that the server can carry out when an event link fires. The getters hand out pointers into the
 * mirror, which last until the handle is next driven. They return 0, or -1 for NULL, a wrong size or no such record.
 */
#ifndef HXAPI_PROFILES_H
#define HXAPI_PROFILES_H

#include <hxapi/base.h>

/** A mail server. */
typedef struct HXAPI_NotifyServerInfo {
  uint32_t size;  /**< sizeof(HXAPI_NotifyServerInfo), set by the caller. */
  uint32_t index; /**< Set by the caller. */
  const char* description;
  const char* address;
  uint32_t port;
  const char* username;
  const char* password;
} HXAPI_NotifyServerInfo;

/** The number of mail servers, which HXAPI_GetNotifyServerInfo reads by index. */
HXAPI_EXPORT int32_t HXAPI_NumNotifyServers(HXAPI_Handle handle);
/**
 * Fills `info` with the mail server at `info->index`; its texts live until the next configuration. The password is
 * given to a full admin or a power user alone, as device credentials are; others get an empty text. Returns 0, or -1
 * for a missing structure, a wrong `size` or an index out of range.
 */
HXAPI_EXPORT int32_t HXAPI_GetNotifyServerInfo(HXAPI_Handle handle, HXAPI_NotifyServerInfo* info);

/** A mail. */
typedef struct HXAPI_NotifyProfileInfo {
  uint32_t size;      /**< sizeof(HXAPI_NotifyProfileInfo), set by the caller. */
  uint32_t profileId; /**< Set by the caller. */
  int32_t attach;
  const char* description;
  int64_t throttleSeconds; /**< -1 when the server does not say. */
  const char* from;
  const char* subject;
  const char* body;
  uint32_t recipientCount;
} HXAPI_NotifyProfileInfo;

enum { HXAPI_RECIPIENT_TO = 1, HXAPI_RECIPIENT_CC = 2, HXAPI_RECIPIENT_BCC = 3 };

typedef struct HXAPI_NotifyRecipient {
  uint32_t size;      /**< sizeof(HXAPI_NotifyRecipient), set by the caller. */
  uint32_t profileId; /**< Set by the caller. */
  uint32_t index;     /**< Set by the caller. */
  int32_t kind;       /**< HXAPI_RECIPIENT_* */
  const char* address;
} HXAPI_NotifyRecipient;

/** The number of mails. */
HXAPI_EXPORT int32_t HXAPI_NumNotifyProfiles(HXAPI_Handle handle);
/** The ids in ascending order; 0 past the last. */
HXAPI_EXPORT uint32_t HXAPI_GetNotifyProfileId(HXAPI_Handle handle, uint32_t index);
HXAPI_EXPORT int32_t HXAPI_GetNotifyProfileInfo(HXAPI_Handle handle, HXAPI_NotifyProfileInfo* info);
/** Reads recipient `index` of a mail; there are `recipientCount`. */
HXAPI_EXPORT int32_t HXAPI_GetNotifyProfileRecip(HXAPI_Handle handle, HXAPI_NotifyRecipient* recipient);

/** An export of the recordings around an event. */
typedef struct HXAPI_ExportProfileInfo {
  uint32_t size;      /**< sizeof(HXAPI_ExportProfileInfo), set by the caller. */
  uint32_t profileId; /**< Set by the caller. */
  const char* name;
  int64_t before; /**< -1 when the server does not say. */
  int64_t after;  /**< -1 when the server does not say. */
  int32_t burnOpticalMedia;
  int32_t programStreamOnly;
  const char* exportPath;
  const char* exportName;
  uint32_t sourceCount;
  const uint32_t* sources; /**< Source ids; NULL when there are none. */
} HXAPI_ExportProfileInfo;

/** The number of exports. */
HXAPI_EXPORT int32_t HXAPI_NumExportProfiles(HXAPI_Handle handle);
/** The ids in ascending order; 0 past the last. */
HXAPI_EXPORT uint32_t HXAPI_GetExportProfileId(HXAPI_Handle handle, uint32_t index);
HXAPI_EXPORT int32_t HXAPI_GetExportProfileInfo(HXAPI_Handle handle, HXAPI_ExportProfileInfo* info);

#endif
