#include "model/server/server_log.h"

#include "core/copy_out.h"
#include "core/source_id.h"

namespace hx {

HXAPI_LogRecord CopyLogRecord(const HXAPI_AuditRecord& entry) {
  return {.time = entry.time,
          .level = entry.milliseconds,
          .action = entry.action,
          .sourceId = entry.sourceId,
          .reserved = 0,
          .start = entry.start,
          .end = entry.end,
          .name = entry.text1,
          .text = entry.text2};
}

void PostLogRecord(const EventSink& events, int32_t code, intptr_t value, const HXAPI_LogRecord* record) {
  events.Notify(code, value, record, record ? sizeof *record : 0);
}

bool ServerLog::GetServerLog(const HXAPI_ServerLogRequest& request) {
  // A field is read only where the host's size reaches its end; the level is read for the messages alone.
  if (request.size < HX_END_OF(HXAPI_ServerLogRequest, end) || request.start > request.end) return false;
  if (request.kind < HXAPI_LOG_MESSAGES || request.kind > HXAPI_LOG_AUDIT_TRAIL) return false;
  // The server takes a time in 32 bits: a wider one is refused, not cut to another.
  if (!IsWireTime(request.start) || !IsWireTime(request.end)) return false;
  const bool wantsMessages = request.kind == HXAPI_LOG_MESSAGES;
  if (wantsMessages && request.size < HX_END_OF(HXAPI_ServerLogRequest, level)) return false;

  XmlDocument document(kRootElement);
  const XmlNode root = document.root().Set("Type", 0);
  root.Set("Start", request.start).Set("End", request.end);
  root.Set("Resolution", 0);

  const XmlNode section = XmlAppendChild(root, wantsMessages ? "Logs" : "Audit");
  section.Set("ID", static_cast<int32_t>(modules_.GetPluginId(wantsMessages ? kLogModule : kStreamModule)));
  if (wantsMessages) section.Set("Level", request.level);
  if (request.kind == HXAPI_LOG_AUDIT_LOGINS) section.Set("PacketType", PacketType::kLogin);
  return requests_.SendRequest(packet::kQuery, document, "server log");
}

void ServerLog::OnLogMessages(XmlElement logs) const {
  if (!logs.Child()) PostLogRecord(events_, HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_NONE, nullptr);
  for (const XmlElement message : logs.Children()) {
    HXAPI_LogRecord record{};
    record.time = TimeAttribute(message, "Time").value_or(0);
    record.level = IntAttributeOrZero(message, "Level");
    record.name = message.Name().data();
    record.text = message.Content();
    PostLogRecord(events_, HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_MESSAGE, &record);
  }
}

}  // namespace hx
