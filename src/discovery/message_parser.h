#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

// Both functions take a datagram from anyone, and read it up to its end or its first zero byte.
namespace hx::ws {

/// A message as the host gets it. <hxapi/discovery.h> lists the keys.
using Message = std::map<std::string, std::string>;

/// Empty for anything but a Probe, a ProbeMatches, a Hello or a Bye.
Message ParseMessage(ByteView datagram);

/// The message id of a Probe that asks for one of `types`; nothing for any other datagram.
std::optional<std::string> MatchProbe(std::string_view productNamespace, const std::vector<std::string>& types,
                                      ByteView datagram);

}  // namespace hx::ws
