/* Reading the server's log and its audit trail. */
#ifndef HXAPI_SERVER_LOG_H
#define HXAPI_SERVER_LOG_H

#include <hxapi/base.h>

/** What HXAPI_GetServerLog asks for. */
enum {
  HXAPI_LOG_MESSAGES = 1,
  /** The audit trail, narrowed to logins. */
  HXAPI_LOG_AUDIT_LOGINS = 2,
  HXAPI_LOG_AUDIT_TRAIL = 3,
};

typedef struct HXAPI_ServerLogRequest {
  uint32_t size; /**< sizeof(HXAPI_ServerLogRequest). A request for the audit trail may end after `end`. */
  int32_t kind;  /**< HXAPI_LOG_* */
  int64_t start; /**< Seconds since 1970, UTC, like `end`. */
  int64_t end;
  int32_t level; /**< The least level of the messages; read only for HXAPI_LOG_MESSAGES. */
} HXAPI_ServerLogRequest;

/** The value of HXAPI_EVENT_LOG. */
enum {
  /** No data: the log held no message, or the audit trail is over. Nothing marks the last of some messages. */
  HXAPI_LOG_RECORD_NONE = 0,
  HXAPI_LOG_RECORD_MESSAGE = 1,
  HXAPI_LOG_RECORD_AUDIT = 3,
};

/** The data of HXAPI_EVENT_LOG. A message has only a time, a level, a name and a text. */
typedef struct HXAPI_LogRecord {
  int64_t time;  /**< Seconds since 1970, UTC, as the server wrote them, signed or not; 0 for a wider one. */
  int32_t level; /**< In an audit entry: its milliseconds. */
  uint32_t action;
  uint32_t sourceId;
  uint32_t reserved;
  int64_t start;
  int64_t end;
  const char* name;
  const char* text; /**< NULL when the message has none. */
} HXAPI_LogRecord;

/**
 * Asks for the entries of a time span; they arrive as HXAPI_EVENT_LOG. Returns 0 when the query was queued. Returns -1
 * for a NULL request, a `size` that ends before a field that the kind needs, an unknown kind, a start after the end,
 * and a time that 32 bits do not hold (from -2^31 to 2^32 - 1; each is sent as given).
 */
HXAPI_EXPORT int32_t HXAPI_GetServerLog(HXAPI_Handle handle, const HXAPI_ServerLogRequest* request);

#endif
