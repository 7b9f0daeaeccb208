#pragma once

#include <hxapi/server_log.h>

#include "connection/request_sender.h"
#include "core/event_sink.h"

namespace hx {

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
