#include "connection/request_sender.h"

#include "connection/connection.h"
#include "platform/debug_log.h"

namespace hx {

Request RequestSender::BuildRequestEnvelope(const char* section, std::string_view module) const {
  XmlDocument document(kRootElement);
  XmlNode body = document.root().Set("Delta", 1);
  if (!clientId_.empty()) body.Set("ClientID", clientId_);
  if (section) {
    body = XmlAppendChild(body, section);
    if (!module.empty()) body.Set("ID", static_cast<int32_t>(modules_.GetPluginId(module)));
  }
  return {std::move(document), body};
}

bool RequestSender::SendRequest(PacketKind kind, const XmlDocument& document, const char* label) {
  const bool queued = Send(kind, document.Print());
  if (!queued) {
    DebugLog("request \"%s\" was not queued%s", label, connection_.IsOpen() ? "" : ": no connection is open");
  }
  return queued;
}

bool RequestSender::Send(PacketKind kind, ByteView payload) { return connection_.Send(kind, payload); }

}  // namespace hx
