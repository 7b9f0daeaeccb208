#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

/// WS-Discovery messages. `productNamespace` is always the URI that the product's type names belong to.
namespace hx::ws {

/// What our messages call the product's namespace.
inline constexpr std::string_view kProductPrefix = "zrv:";

/// A responder's description of itself on one interface.
struct SDiscoveryInfo {
  std::string endpoint;
  std::string mac_scope;           ///< When set, it replaces the scopes in a Hello.
  std::vector<std::string> types;  ///< Without the product's prefix.
  std::string xaddrs;              ///< Joined by blanks.
  std::vector<std::string> scopes;
};

enum class Announcement { kHello, kBye };

std::string NewUuid();

// Peers expect a zero byte after these two.
Bytes BuildProbe(std::string_view productNamespace, const std::string& types);
Bytes BuildProbeMatches(std::string_view productNamespace, const std::string& probeId, const SDiscoveryInfo& info);

/// A Hello or a Bye, without a zero byte.
Bytes BuildAnnouncement(std::string_view productNamespace, const SDiscoveryInfo& info, Announcement kind);

}  // namespace hx::ws
