/*
 * Where the server keeps its recordings: its own volumes and drives, and the network targets that it archives to.
 * A getter with a `buffer` copies as much of its text as fits `size`, terminated, and returns 0, or -1 when there is no
 * such volume, drive or target.
 */
#ifndef HXAPI_STORAGE_H
#define HXAPI_STORAGE_H

#include <hxapi/base.h>

/* Volumes, by index. To list them, count up until a getter fails. A message is the last that a status brought. */

HXAPI_EXPORT int32_t HXAPI_GetStorageName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);
/** What the server calls this kind of volume, such as "Disk". */
HXAPI_EXPORT int32_t HXAPI_GetStorageType(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetStorageMessage(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);
/** How many drives lie on the volume; 0 when there is no such volume. */
HXAPI_EXPORT int32_t HXAPI_GetStorageNumDrives(HXAPI_Handle handle, uint32_t index);
/** The name of one of those drives. */
HXAPI_EXPORT int32_t HXAPI_GetStorageDrive(HXAPI_Handle handle, uint32_t index, uint32_t drive, char* buffer,
                                           uint32_t size);

/* Drives, by index. */

/** The number of drives. */
HXAPI_EXPORT int32_t HXAPI_NumDrives(HXAPI_Handle handle);
HXAPI_EXPORT int32_t HXAPI_GetDriveName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetDriveMessage(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size);

/** The settings of HXAPI_GetServerInt. */
enum {
  /** The time-lapse value of the whole server. */
  HXAPI_SERVER_INT_TIME_LAPSE = 0,
  /** Not 0 when cameras can have time-lapse schedules. Read-only. */
  HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE = 1,
};

/** The setting's value, or -1 for an unknown setting. */
HXAPI_EXPORT int32_t HXAPI_GetServerInt(HXAPI_Handle handle, int32_t setting);
/** Returns 0 when queued, else -1. It is sent for any user, and the server decides. */
HXAPI_EXPORT int32_t HXAPI_SetServerInt(HXAPI_Handle handle, int32_t setting, int32_t value);

/* Archiving. Times are seconds since 1970, and 0 until a status brings them. */

typedef struct HXAPI_ArchivingInfo {
  uint32_t size; /**< sizeof(HXAPI_ArchivingInfo), or offsetof(storageTime) to end there. Set by the caller. */
  uint32_t maxTargets;
  int64_t fullScanBegin;
  int64_t fullScanEnd;
  int64_t deltaScanBegin;
  int64_t deltaScanEnd;
  int64_t storageTime; /**< Changes with each HXAPI_EVENT_STORAGE_CHANGED. */
  int64_t contentAge;  /**< Of the server's own storage. */
} HXAPI_ArchivingInfo;

/** Returns 0, or -1 for NULL or too small a size. */
HXAPI_EXPORT int32_t HXAPI_GetArchivingInfo(HXAPI_Handle handle, HXAPI_ArchivingInfo* info);

/** The number of archive targets. */
HXAPI_EXPORT int32_t HXAPI_GetNumTargets(HXAPI_Handle handle);
/** The targets' ids in ascending order; -1 past the last. */
HXAPI_EXPORT int32_t HXAPI_GetTargetId(HXAPI_Handle handle, uint32_t index);
/** Another name for HXAPI_GetTargetId. */
HXAPI_EXPORT int32_t HXAPI_GetTargetID(HXAPI_Handle handle, uint32_t index);

/** The server's number for the kind of target, or -1 for an unknown target. */
HXAPI_EXPORT int32_t HXAPI_GetTargetType(HXAPI_Handle handle, int32_t target);
/** 1 or 0, or -1 for an unknown target. */
HXAPI_EXPORT int32_t HXAPI_GetTargetEnabled(HXAPI_Handle handle, int32_t target);
HXAPI_EXPORT int32_t HXAPI_GetTargetAddress(HXAPI_Handle handle, int32_t target, char* buffer, uint32_t size);
HXAPI_EXPORT int32_t HXAPI_GetTargetMountPoint(HXAPI_Handle handle, int32_t target, char* buffer, uint32_t size);

/** A text is cut to its room; its size field then receives the room that all of it needs. */
typedef struct HXAPI_TargetInfo {
  uint32_t size; /**< sizeof(HXAPI_TargetInfo), or up to the end of `archivedMb`. Set by the caller. */
  int32_t enabled;
  int32_t type;
  uint32_t percent;
  char* address;
  uint32_t addressSize;
  char* mountPoint;
  uint32_t mountPointSize;
  uint32_t usedGb;
  uint32_t totalGb;
  uint32_t freeGb;
  int64_t oldest; /**< The oldest recording on the target. */
  int64_t prematureDelete;
  int64_t taskBegin;
  int64_t taskEnd;
  int64_t hourBegin;
  int64_t hourEnd;
  int64_t hourCurrent;
  uint32_t archivedMb;
  int64_t contentAge;
} HXAPI_TargetInfo;

/** Returns 0, or -1 for NULL, too small a size or an unknown target. */
HXAPI_EXPORT int32_t HXAPI_GetTargetInfo(HXAPI_Handle handle, int32_t target, HXAPI_TargetInfo* info);

/* These three need configuration rights and the server's archive module. They return 0 when queued, else -1. A target
 * is named by its id of HXAPI_GetTargetId; requests carry the server's number of it, the id's low 16 bits, in the
 * section of the module in the id's bits 16 to 27. A server's section that names no module lists no target. */

/** Fails when the server has as many targets as it allows. No text may be NULL. */
HXAPI_EXPORT int32_t HXAPI_CreateTarget(HXAPI_Handle handle, const char* address, const char* username,
                                        const char* password, int32_t type, int32_t percent, int32_t enabled);
HXAPI_EXPORT int32_t HXAPI_UpdateTarget(HXAPI_Handle handle, int32_t target, const char* address, const char* username,
                                        const char* password, int32_t type, int32_t percent, int32_t enabled);
HXAPI_EXPORT int32_t HXAPI_DeleteTarget(HXAPI_Handle handle, int32_t target);

#endif
