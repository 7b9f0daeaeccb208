#pragma once

#include <string>
#include <string_view>

#include "connection/packet.h"
#include "core/modules.h"
#include "core/xml_document.h"

namespace hx {

class CConnection;

/// The root element of the protocol's documents.
inline constexpr const char* kRootElement = "hxDVR";

/// A request being built.
struct Request {
  XmlDocument document;
  /// Where the builder adds its elements: the section, or the root when there is none.
  XmlNode body;
};

/// Frames requests and queues them. A request never changes the mirror; the server's next document does.
class RequestSender {
 public:
  /// All three must outlive the sender.
  RequestSender(CConnection& connection, const hxPlugin& modules, const std::string& clientId)
      : connection_(connection), modules_(modules), clientId_(clientId) {}

  /// The root with the client's id and, when named, one section, which carries the id of `module` when that is named.
  Request BuildRequestEnvelope(const char* section = nullptr, std::string_view module = {}) const;

  /// Returns whether the request was queued. `label` names it in the debug output only.
  bool SendRequest(PacketKind kind, const XmlDocument& document, const char* label);
  bool SendRequest(PacketKind kind, const Request& request, const char* label) {
    return SendRequest(kind, request.document, label);
  }

  /// Queues a packet that is no document.
  bool Send(PacketKind kind, ByteView payload = {});

 private:
  CConnection& connection_;
  const hxPlugin& modules_;
  const std::string& clientId_;
};

}  // namespace hx
