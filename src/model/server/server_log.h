#pragma once

#include <hxapi/audit.h>
#include <hxapi/server_log.h>

#include "connection/request_sender.h"
#include "core/event_sink.h"

namespace hx {

/// The entry in the order of the log's records, for HXAPI_EVENT_LOG with HXAPI_LOG_RECORD_AUDIT: its milliseconds
/// stand where a message has its level, before the action. The texts are the entry's.
HXAPI_LogRecord CopyLogRecord(const HXAPI_AuditRecord& entry);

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
