/*
 * The audit trail: what users did, as the server keeps it.
 *
 * The server audits the requests that it receives. What happens only on the client it learns from the client: each
 * export that wrote frames is audited by itself, and the host audits its own pictures and settings with an audit
 * record: HXAPI_BeginAuditRecord, any number of HXAPI_Audit, then HXAPI_EndAuditRecord, which sends them in one packet.
 * A record belongs to the connection on which it was begun: its entries name that server's sources and times, so
 * HXAPI_Close (or the loss of the connection) forgets it, and the next connection needs a record of its own.
 * With HXAPI_SetSelfAuditing (<hxapi/connection.h>) each login tells the server that the client audits itself.
 *
 * HXAPI_GetAuditTrail asks for the trail. Each entry arrives as HXAPI_EVENT_AUDIT_RECORD and again as HXAPI_EVENT_LOG
 * with HXAPI_LOG_RECORD_AUDIT (<hxapi/server_log.h>); then HXAPI_EVENT_SEARCH_END with value 1 and HXAPI_EVENT_LOG with
 * HXAPI_LOG_RECORD_NONE end the trail.
 */
#ifndef HXAPI_AUDIT_H
#define HXAPI_AUDIT_H

#include <hxapi/base.h>

/** What an entry of the trail records, from the kind of request that was audited. */
enum {
  HXAPI_AUDIT_OTHER = 0,
  HXAPI_AUDIT_HELLO = 1,
  /** A login whose entry carries a flag; the server says what it means. */
  HXAPI_AUDIT_LOGIN_FLAGGED = 2,
  HXAPI_AUDIT_LOGIN = 3,
  HXAPI_AUDIT_STREAM_ADDED = 4,
  HXAPI_AUDIT_STREAM_DROPPED = 5,
  /** A query other than a search for recordings, with the times that it asked for. */
  HXAPI_AUDIT_QUERY = 6,
  HXAPI_AUDIT_EXPORT = 7,
  HXAPI_AUDIT_SAVE_IMAGE = 8,
  HXAPI_AUDIT_COPY_CLIPBOARD = 9,
  HXAPI_AUDIT_PRINT_IMAGE = 10,
  HXAPI_AUDIT_BINARY_DATA = 11,
  HXAPI_AUDIT_CONFIG_CHANGE = 12,
  HXAPI_AUDIT_STATUS_REQUEST = 13,
  HXAPI_AUDIT_PTZ = 14,
  /** A login that announced self-auditing. */
  HXAPI_AUDIT_SELF_AUDITING = 15,
  HXAPI_AUDIT_SERVER_IDENTITY = 16,
  /** A search for recordings, with the times that it asked for. */
  HXAPI_AUDIT_SEARCH = 17,
  HXAPI_AUDIT_SERVER_EXPORT = 18,
  HXAPI_AUDIT_NOTIFY = 19,
  HXAPI_AUDIT_CAMERA_DETECTION = 20,
  /** A soft trigger was set; `milliseconds` holds its alarm state and `sourceId` its number. */
  HXAPI_AUDIT_SOFT_TRIGGER = 21,
  HXAPI_AUDIT_SOFTWARE_UPDATE = 22,
  HXAPI_AUDIT_EXPORT_SETTINGS = 23,
};

/** The data of HXAPI_EVENT_AUDIT_RECORD. An entry that names several sources comes once for each. */
typedef struct HXAPI_AuditRecord {
  int64_t time;         /**< Seconds since 1970, UTC, like `start` and `end`. */
  uint32_t action;      /**< HXAPI_AUDIT_* */
  int32_t milliseconds; /**< Of `time`. */
  uint32_t sourceId;    /**< 0 when the entry names none. */
  uint32_t reserved;
  int64_t start; /**< What the request asked for; 0 when it names no time. */
  int64_t end;
  const char* text1; /**< The entry's two texts, as the server wrote them. */
  const char* text2;
} HXAPI_AuditRecord;

/** Starts a new audit record; one that was begun and not ended is dropped. Returns 1. */
HXAPI_EXPORT int32_t HXAPI_BeginAuditRecord(HXAPI_Handle handle);

/**
 * Adds an entry to the audit record: HXAPI_AUDIT_SAVE_IMAGE, HXAPI_AUDIT_COPY_CLIPBOARD or HXAPI_AUDIT_PRINT_IMAGE
 * for a picture of `source` taken at `time` (seconds since 1970, UTC) and `milliseconds`, or
 * HXAPI_AUDIT_EXPORT_SETTINGS, which ignores the other arguments. Each call adds an entry of its own. A packet holds
 * entries of one action and each source once, so an entry of another action than those collected, one for a source
 * that the record holds already, and any second HXAPI_AUDIT_EXPORT_SETTINGS first send what was collected, as
 * HXAPI_EndAuditRecord does, and begin the next packet with it.
 * Returns 0, or -1 for another action, a `time` that 32 bits do not hold (from -2^31 to 2^32 - 1; it is sent as
 * given), `milliseconds` of 1000 or more, and when no record was begun since the handle was made or since the last
 * close. A packet sent early that could not be queued is reported by HXAPI_EndAuditRecord.
 */
HXAPI_EXPORT int32_t HXAPI_Audit(HXAPI_Handle handle, uint32_t source, int64_t time, uint32_t milliseconds,
                                 int32_t action);

/**
 * Sends the audit record when it has entries, and begins an empty one. Returns 1, or 0 when entries collected since
 * the last begin were not sent: their packet could not be queued (no connection is open, or the send queue is full),
 * or a close forgot them. They are not kept for another try.
 */
HXAPI_EXPORT int32_t HXAPI_EndAuditRecord(HXAPI_Handle handle);

/**
 * Asks for the entries from `start` to `end`, seconds since 1970, UTC, each sent as given. Returns 1 when the request
 * was queued, else 0, as for a time that 32 bits do not hold (from -2^31 to 2^32 - 1).
 */
HXAPI_EXPORT int32_t HXAPI_GetAuditTrail(HXAPI_Handle handle, int64_t start, int64_t end);

#endif
