#include "connection/server_hello.h"

#include "core/text.h"
#include "core/xml_document.h"

namespace hx {

std::optional<ServerHello> ParseServerHello(ByteView payload) {
  constexpr int32_t kSpake2Mechanism = 1;
  const XmlDocument document = XmlDocument::Parse(AsText(payload));
  const XmlElement server = document.root().Child("Servers").Child("Server");
  if (!server) return std::nullopt;

  ServerHello hello;
  hello.model = server.Text("Model");
  hello.serial = server.Text("Serial");
  hello.description = server.Text("Description");
  hello.name = ToLower(server.Text("ServerFQDN"));
  hello.servicePrincipalName = server.Text("ServerSPN");
  hello.directorySupported = IntAttributeOrZero(server, "DirectorySupported") != 0;
  hello.directoryEnabled = IntAttributeOrZero(server, "DirectoryEnabled") != 0;
  if (const auto mechanisms = server.Int("NegotiateMechanisms")) {
    hello.offersPasswordExchange = (*mechanisms & kSpake2Mechanism) != 0;
  }
  return hello;
}

}  // namespace hx
