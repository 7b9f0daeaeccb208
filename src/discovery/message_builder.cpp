#include "discovery/message_builder.h"

#include "core/guid.h"
#include "core/xml_document.h"

namespace hx::ws {
namespace {

constexpr const char* kSoapNamespace = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kAddressingNamespace = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
constexpr const char* kDiscoveryNamespace = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
constexpr const char* kAnonymousRole = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";
constexpr const char* kEveryone = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";

/// A message whose header has its action and id, and whose body holds the empty element of that action.
struct Envelope {
  XmlDocument document;
  XmlNode header;
  XmlNode content;
};

void AppendText(XmlNode parent, const char* name, const std::string& text) {
  XmlAppendChild(parent, name).SetContent(text.c_str());
}

Envelope CreateEnvelope(std::string_view productNamespace, const std::string& action, const char* idPrefix) {
  Envelope envelope{.document = XmlDocument("s:Envelope", R"(xml version="1.1" encoding="UTF-8")")};
  // Receivers take the first namespace that contains "/discovery" for the standard's, so the product's comes last.
  const XmlNode root = envelope.document.root()
                           .Set("xmlns:s", kSoapNamespace)
                           .Set("xmlns:wsa", kAddressingNamespace)
                           .Set("xmlns:wsd", kDiscoveryNamespace)
                           .Set("xmlns:zrv", productNamespace);
  envelope.header = XmlAppendChild(root, "s:Header");
  AppendText(envelope.header, "wsa:Action", kDiscoveryNamespace + ("/" + action));
  AppendText(envelope.header, "wsa:MessageID", idPrefix + NewUuid());
  envelope.content = XmlAppendChild(XmlAppendChild(root, "s:Body"), ("wsd:" + action).c_str());
  return envelope;
}

Bytes Print(const Envelope& envelope) {
  const std::string text = envelope.document.PrintIndented();
  return {text.begin(), text.end()};
}

Bytes PrintWithZero(const Envelope& envelope) {
  Bytes datagram = Print(envelope);
  datagram.push_back(0);
  return datagram;
}

/// Joins with single blanks, and puts `prefix` before every item that lacks it.
std::string Join(const std::vector<std::string>& items, std::string_view prefix = "") {
  std::string text;
  for (const std::string& item : items) {
    if (&item != &items.front()) text += ' ';
    if (!item.starts_with(prefix)) text += prefix;
    text += item;
  }
  return text;
}

void CreateEndpointReference(XmlNode parent, const std::string& endpoint) {
  AppendText(XmlAppendChild(parent, "wsa:EndpointReference"), "wsa:Address", endpoint);
}

void CreateTypes(XmlNode parent, const std::vector<std::string>& types) {
  AppendText(parent, "wsd:Types", Join(types, kProductPrefix));
}

void CreateScopes(XmlNode parent, const std::vector<std::string>& scopes) {
  if (!scopes.empty()) AppendText(parent, "wsd:Scopes", Join(scopes));
}

void CreateMacScope(XmlNode parent, const std::string& mac) { AppendText(parent, "wsd:Scopes", "mac:" + mac); }

void CreateXAddrs(XmlNode parent, const std::string& xaddrs) { AppendText(parent, "wsd:XAddrs", xaddrs); }

/// What a ProbeMatch and a Hello say of the responder. In a Hello a MAC scope stands for the scopes.
void CreateDescription(XmlNode parent, const SDiscoveryInfo& info, bool withMac) {
  CreateEndpointReference(parent, info.endpoint);
  CreateTypes(parent, info.types);
  if (withMac && !info.mac_scope.empty()) {
    CreateMacScope(parent, info.mac_scope);
  } else {
    CreateScopes(parent, info.scopes);
  }
  CreateXAddrs(parent, info.xaddrs);
  AppendText(parent, "wsd:MetadataVersion", "1");
}

}  // namespace

std::string NewUuid() { return GuidToStdString(NewGuid()); }

Bytes BuildProbe(std::string_view productNamespace, const std::string& types) {
  const Envelope envelope = CreateEnvelope(productNamespace, "Probe", "uuid:");
  AppendText(XmlAppendChild(envelope.header, "wsa:ReplyTo"), "wsa:Address", kAnonymousRole);
  AppendText(envelope.header, "wsa:To", kEveryone);
  CreateTypes(envelope.content, {types});
  return PrintWithZero(envelope);
}

Bytes BuildProbeMatches(std::string_view productNamespace, const std::string& probeId, const SDiscoveryInfo& info) {
  const Envelope envelope = CreateEnvelope(productNamespace, "ProbeMatches", "urn:uuid:");
  // The product's peers get this prefix even before an id that already has it.
  AppendText(envelope.header, "wsa:RelatesTo", "uuid:" + probeId);
  AppendText(envelope.header, "wsa:To", kAnonymousRole);
  CreateDescription(XmlAppendChild(envelope.content, "wsd:ProbeMatch"), info, /*withMac=*/false);
  return PrintWithZero(envelope);
}

Bytes BuildAnnouncement(std::string_view productNamespace, const SDiscoveryInfo& info, Announcement kind) {
  const bool hello = kind == Announcement::kHello;
  const Envelope envelope = CreateEnvelope(productNamespace, hello ? "Hello" : "Bye", "urn:uuid:");
  AppendText(envelope.header, "wsa:To", kEveryone);
  if (hello) {
    CreateDescription(envelope.content, info, /*withMac=*/true);
  } else {
    CreateEndpointReference(envelope.content, info.endpoint);
  }
  return Print(envelope);
}

}  // namespace hx::ws
