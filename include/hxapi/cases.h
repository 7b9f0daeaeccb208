/*
 * Cases: named collections of bookmarks. A bookmark marks a span of recorded time over cameras, audio inputs,
 * point-of-sale ports and event links. Both are named by GUID texts, which are compared exactly.
 *
 * Cases are for full admins, power users and case admins. For any other user, and before the first status, the getters
 * return -1, the requests HXAPI_CASE_NOT_ALLOWED, and HXAPI_EVENT_CASE_CHANGED is not raised. The latest configuration
 * with cases says whether the server keeps them (its `SupportsCases`); one that does not takes only the bookmarks of
 * "(No Case)". A connection's cases end with it.
 *
 * In the structures, a size or count gives the room and receives the room needed, and a text or list is copied whole or
 * not at all. An empty text or list leaves both of its fields as they were, so clear them first.
 */
#ifndef HXAPI_CASES_H
#define HXAPI_CASES_H

#include <hxapi/base.h>

/** The entry "(No Case)", which holds the bookmarks that belong to no case. */
#define HXAPI_NO_CASE_GUID "00000000-0000-0000-0000-000000000000"
/** In a request: make a new case or bookmark. The library overwrites it with the new GUID. */
#define HXAPI_NEW_GUID "ffffffff-ffff-ffff-ffff-ffffffffffff"
/** As `bookmarkCount` in a request: remove the case. */
#define HXAPI_DELETE_CASE 0xFFFFFFFFu
/** As `videoCount` in a request for an existing bookmark: remove it, whatever else the structure holds. */
#define HXAPI_DELETE_BOOKMARK 0xFFFFFFFFu

enum { HXAPI_CASE_NOTICE_CASE = 0, HXAPI_CASE_NOTICE_BOOKMARK = 1 };

/** The data of HXAPI_EVENT_CASE_CHANGED. A case is reported after its bookmarks. */
typedef struct HXAPI_CaseNotice {
  uint32_t kind; /**< HXAPI_CASE_NOTICE_* */
  const char* caseGuid;
  const char* bookmarkGuid; /**< NULL for a case. */
} HXAPI_CaseNotice;

typedef struct HXAPI_CaseInfo {
  uint32_t size;                   /**< sizeof(HXAPI_CaseInfo), set by the caller. */
  char guid[HXAPI_GUID_TEXT_SIZE]; /**< Set by the caller. */
  uint32_t nameSize;
  char* name;
  uint32_t descriptionSize;
  char* description;
  uint32_t bookmarkCount;
} HXAPI_CaseInfo;

typedef struct HXAPI_BookmarkInfo {
  uint32_t size;                   /**< sizeof(HXAPI_BookmarkInfo), set by the caller. */
  char guid[HXAPI_GUID_TEXT_SIZE]; /**< Set by the caller. */
  uint32_t nameSize;
  char* name;
  uint64_t sizeKB; /**< What its recordings take, the sum over the server's parts. A request does not read it. */
  uint32_t descriptionSize;
  char* description;
  /**
   * Seconds since 1970, UTC, as the server wrote them. A request sends them as given, and refuses one that 32 bits do
   * not hold (from -2^31 to 2^32 - 1); one that the server wrote wider reads as 0.
   */
  int64_t start;
  int64_t end;
  uint32_t videoCount;
  uint32_t* video;
  uint32_t audioCount;
  uint32_t* audio;
  uint32_t posPortCount;
  uint32_t* posPorts; /**< The ids of serial ports. */
  uint32_t eventCount;
  uint32_t* events; /**< The ids of event links. */
} HXAPI_BookmarkInfo;

/* Getters */

/** The number of cases, "(No Case)" included when the server lists it. */
HXAPI_EXPORT int32_t HXAPI_GetNumCases(HXAPI_Handle handle);

enum { HXAPI_CASE_GUID_BAD_BUFFER = -2, HXAPI_CASE_GUID_BAD_INDEX = -3, HXAPI_CASE_GUID_TOO_LONG = -4 };

/**
 * A case, in ascending order of GUID texts. `size` must hold exactly HXAPI_GUID_TEXT_SIZE, and receives the room
 * needed. Returns 0, -1, or one of those three.
 */
HXAPI_EXPORT int32_t HXAPI_GetCaseGuid(HXAPI_Handle handle, int32_t index, char* guid, int32_t* size);

enum {
  HXAPI_BOOKMARK_GUID_BAD_CASE = -2,
  HXAPI_BOOKMARK_GUID_BAD_BUFFER = -3,
  HXAPI_BOOKMARK_GUID_UNKNOWN_CASE = -4,
  HXAPI_BOOKMARK_GUID_BAD_INDEX = -5,
  HXAPI_BOOKMARK_GUID_TOO_LONG = -6,
};

/**
 * A bookmark of a case, in ascending order of GUID texts. `caseGuidSize` must be HXAPI_GUID_TEXT_SIZE; `size` must hold
 * at least that, and receives the room needed. Returns 0, -1, or one of those five.
 */
HXAPI_EXPORT int32_t HXAPI_GetBookMarkGuid(HXAPI_Handle handle, int32_t index, const char* caseGuid,
                                           int32_t caseGuidSize, char* guid, int32_t* size);

enum {
  /** The structure is NULL or too small. */
  HXAPI_CASE_GET_BAD_INFO = -2,
  HXAPI_CASE_GET_UNKNOWN = -3,
  HXAPI_CASE_GET_UNKNOWN_BOOKMARK = -4,
};

/** What had no room. */
enum {
  HXAPI_CASE_MISSING_NAME = 1,
  HXAPI_CASE_MISSING_DESCRIPTION = 2,
  HXAPI_CASE_MISSING_AUDIO = 4,
  HXAPI_CASE_MISSING_VIDEO = 8,
  HXAPI_CASE_MISSING_EVENTS = 16,
  HXAPI_CASE_MISSING_POS_PORTS = 32,
};

/**
 * Fills `info` for the case that its `guid` names. Returns 0, -1, an HXAPI_CASE_GET_* result, or HXAPI_CASE_MISSING_*
 * bits, with the rest filled.
 */
HXAPI_EXPORT int32_t HXAPI_GetCaseInfo(HXAPI_Handle handle, HXAPI_CaseInfo* info);
/**
 * The same for the bookmark that `info->guid` names in the case `caseGuid`. At most `caseGuidSize` bytes of it are
 * read, up to its first zero, so the text needs no terminating zero when the size ends it; a size of 0 or less names no
 * case.
 */
HXAPI_EXPORT int32_t HXAPI_GetBookmarkInfo(HXAPI_Handle handle, const char* caseGuid, int32_t caseGuidSize,
                                           HXAPI_BookmarkInfo* info);

/* Requests. Each returns 0 when queued, -1, or one of these. A NULL text is sent empty. */

enum {
  /** The user lacks the rights, or the server keeps no cases and so takes only the bookmarks of "(No Case)". */
  HXAPI_CASE_NOT_ALLOWED = -2,
  /** NULL, a wrong size, or no name where a bookmark comes with it and the server wrote the case with one. */
  HXAPI_CASE_BAD_CASE = -3,
  /** NULL, a wrong size, or a NULL list with a count. */
  HXAPI_CASE_BAD_BOOKMARK = -4,
  /** `end` is not after `start`, or one of them does not fit 32 bits. */
  HXAPI_CASE_BAD_SPAN = -5,
  /** A new bookmark names a source or link that the server does not have. */
  HXAPI_CASE_UNKNOWN_SOURCE = -6,
};

/**
 * Asks the server to add or change a case, sent with the name and the description given. HXAPI_DELETE_CASE removes it,
 * and so does a name that is empty but not NULL, unless the server wrote the case without a name: then the case goes
 * back nameless with the description given. A case that the library does not list is removed by an empty name.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateCaseInfo(HXAPI_Handle handle, HXAPI_CaseInfo* info);

/**
 * Asks the server to add or change a bookmark, sent with the texts and the lists given, so give all that
 * HXAPI_GetBookmarkInfo gave. An existing bookmark is removed by HXAPI_DELETE_BOOKMARK; by a NULL or empty name where
 * the server wrote one; and by four counts of 0 or four NULL lists where the server wrote any list. One that the server
 * wrote without a name or lists thus goes back so, with the other fields changed, and only HXAPI_DELETE_BOOKMARK
 * removes it; one that the library does not list is removed by any of the three. A new bookmark is never a removal, and
 * one with HXAPI_DELETE_BOOKMARK is refused with HXAPI_CASE_BAD_BOOKMARK. The case is sent with it, as by
 * HXAPI_UpdateCaseInfo, so give its name (which may be empty only where the server wrote none) and description too;
 * "(No Case)" needs neither.
 */
HXAPI_EXPORT int32_t HXAPI_UpdateBookmarkInfo(HXAPI_Handle handle, HXAPI_CaseInfo* caseInfo,
                                              HXAPI_BookmarkInfo* bookmark);

#endif
