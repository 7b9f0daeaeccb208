#pragma once

#include <hxapi/server_log.h>

#include "connection/request_sender.h"
#include "core/event_sink.h"

namespace hx {

/// An entry of the server's audit trail, in the order of its own event.
struct AuditRecord {
  int64_t time = 0;  ///< Seconds since 1970, UTC.
  uint32_t action = 0;
  int32_t milliseconds = 0;
  uint32_t sourceId = 0;
  uint32_t reserved = 0;
  int64_t start = 0;
  int64_t end = 0;
  const char* text1 = nullptr;
  const char* text2 = nullptr;
};

/// The entry in the order of the log's records, for HXAPI_EVENT_LOG with HXAPI_LOG_RECORD_AUDIT: its milliseconds
/// stand where a message has its level, before the action. The texts are the entry's.
HXAPI_LogRecord CopyLogRecord(const AuditRecord& entry);

/// Raises a record of the log, or the event alone when `record` is null.
void PostLogRecord(const EventSink& events, int32_t code, intptr_t value, const HXAPI_LogRecord* record);

/// Asks for the server's log or audit trail, and reports the messages of the log.
class ServerLog {
 public:
  /// All three must outlive this object.
  ServerLog(const hxPlugin& modules, RequestSender& requests, const EventSink& events)
      : modules_(modules), requests_(requests), events_(events) {}

  /// Returns whether the query was queued.
  bool GetServerLog(const HXAPI_ServerLogRequest& request);

  /// Takes the `Logs` element of a reply. Without one the log is empty.
  void OnLogMessages(XmlElement logs) const;

 private:
  const hxPlugin& modules_;
  RequestSender& requests_;
  const EventSink& events_;
};

}  // namespace hx
