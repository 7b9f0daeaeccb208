#include "discovery/message_parser.h"

#include <tinyxml2.h>

#include "core/text.h"
#include "core/xml_document.h"
#include "platform/debug_log.h"

namespace hx::ws {
namespace {

constexpr std::string_view kScheme = "http://";

/// The prefix, with its colon, of the first namespace that the element declares with `tail` in its URI. Else empty.
std::string FindNamespacePrefix(XmlElement element, std::string_view tail) {
  constexpr std::string_view kDeclaration = "xmlns:";
  for (const auto* attribute = element.raw()->FirstAttribute(); attribute; attribute = attribute->Next()) {
    const std::string_view name = attribute->Name();
    const std::string_view uri = attribute->Value();
    if (!name.starts_with(kDeclaration) || !uri.starts_with(kScheme) || uri.find(tail) == std::string_view::npos) {
      continue;
    }
    const std::string prefix(name.substr(kDeclaration.size()));
    return prefix.empty() ? prefix : prefix + ':';
  }
  return {};
}

/// Finds children by the names that one message's own prefixes give them.
class SElementNames {
 public:
  explicit SElementNames(XmlElement envelope)
      : soap_(FindNamespacePrefix(envelope, "/soap-envelope")),
        discovery_(FindNamespacePrefix(envelope, "/discovery")),
        addressing_(FindNamespacePrefix(envelope, "/addressing")) {}

  XmlElement Soap(XmlElement parent, const char* name) const { return parent.Child((soap_ + name).c_str()); }
  XmlElement Discovery(XmlElement parent, const char* name) const { return parent.Child((discovery_ + name).c_str()); }
  XmlElement Addressing(XmlElement parent, const char* name) const {
    return parent.Child((addressing_ + name).c_str());
  }

 private:
  std::string soap_;
  std::string discovery_;
  std::string addressing_;
};

std::string_view TextOf(XmlElement element) { return TextOrEmpty(element.Content()); }

/// Adds the keys that `message` still lacks.
void ReadDiscoveryFields(XmlElement element, const SElementNames& names, const char* action, Message& message) {
  const std::pair<const char*, XmlElement> fields[] = {
      {"endpoint", names.Addressing(names.Addressing(element, "EndpointReference"), "Address")},
      {"scopes", names.Discovery(element, "Scopes")},
      {"types", names.Discovery(element, "Types")},
      {"xaddrs", names.Discovery(element, "XAddrs")},
      {"meta_version", names.Discovery(element, "MetadataVersion")},
  };
  message.emplace("action", action);
  for (const auto& [key, field] : fields) {
    if (field) message.emplace(key, TextOf(field));
  }
}

}  // namespace

Message ParseMessage(ByteView datagram) {
  if (datagram.empty()) return {};
  const XmlDocument document = XmlDocument::Parse(AsText(datagram));
  if (const char* detail = document.parseError()) {
    DebugLog("Error: Failed to parse ws message with tinyxml2. Error: %s", detail);
    return {};
  }
  const XmlElement envelope = document.root();
  if (!envelope) {
    DebugLog("Envelope element not found");
    return {};
  }

  const SElementNames names(envelope);
  const std::string_view action = TextOf(names.Addressing(names.Soap(envelope, "Header"), "Action"));
  const XmlElement body = names.Soap(envelope, "Body");
  Message message;
  if (action.ends_with("ProbeMatches")) {
    XmlElement match = names.Discovery(names.Discovery(body, "ProbeMatches"), "ProbeMatch");
    for (; match; match = match.NextSibling(match.Name().data()))
      ReadDiscoveryFields(match, names, "ProbeMatch", message);
  }
  for (const char* kind : {"Hello", "Bye", "Probe"}) {
    if (!action.ends_with(kind)) continue;
    if (const XmlElement element = names.Discovery(body, kind)) ReadDiscoveryFields(element, names, kind, message);
  }
  return message;
}

std::optional<std::string> MatchProbe(std::string_view productNamespace, const std::vector<std::string>& types,
                                      ByteView datagram) {
  const XmlDocument document = XmlDocument::Parse(AsText(datagram));
  const XmlElement envelope = document.root();
  if (!envelope) return std::nullopt;

  const SElementNames names(envelope);
  const XmlElement header = names.Soap(envelope, "Header");
  const XmlElement id = names.Addressing(header, "MessageID");
  const XmlElement wanted = names.Discovery(names.Discovery(names.Soap(envelope, "Body"), "Probe"), "Types");
  if (!TextOf(names.Addressing(header, "Action")).ends_with("Probe") || !id || !wanted) return std::nullopt;

  if (productNamespace.starts_with(kScheme)) productNamespace.remove_prefix(kScheme.size());
  const std::string prefix = FindNamespacePrefix(envelope, productNamespace);
  for (const std::string& type : types) {
    if (TextOf(wanted).find(prefix + type) != std::string_view::npos) return std::string(TextOf(id));
  }
  return std::nullopt;
}

}  // namespace hx::ws
