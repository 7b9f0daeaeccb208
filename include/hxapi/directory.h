/* The server's directory of users and groups (LDAP): what a query of it found. */
#ifndef HXAPI_DIRECTORY_H
#define HXAPI_DIRECTORY_H

#include <hxapi/base.h>

/** The value of HXAPI_EVENT_DIRECTORY_RESULT. */
enum { HXAPI_DIRECTORY_ANSWERED = 0, HXAPI_DIRECTORY_REFUSED = 2 };

/** What an entry of the directory is. */
enum { HXAPI_DIRECTORY_OTHER = -1, HXAPI_DIRECTORY_USER = 0, HXAPI_DIRECTORY_GROUP = 1 };

/** One entry that a query found. */
typedef struct HXAPI_DirectoryEntry {
  int32_t kind; /**< HXAPI_DIRECTORY_USER, _GROUP or _OTHER. */
  const char* name;
  const char* id;
} HXAPI_DirectoryEntry;

/** The data of HXAPI_EVENT_DIRECTORY_RESULT. An answer that names nothing has no entries. */
typedef struct HXAPI_DirectoryResult {
  uint16_t timeLimitReached;           /**< 1 when the directory stopped the query for its time, else 0. */
  uint16_t sizeLimitReached;           /**< 1 when it stopped at its most entries, else 0. */
  const HXAPI_DirectoryEntry* entries; /**< NULL when `count` is 0. */
  uint32_t count;
} HXAPI_DirectoryResult;

#endif
