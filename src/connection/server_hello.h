#pragma once

#include <optional>
#include <string>

#include "core/bytes.h"

namespace hx {

/// What a server says of itself before the login.
struct ServerHello {
  std::string model;
  std::string serial;
  std::string description;
  /// Fully qualified, in lower case.
  std::string name;
  std::string servicePrincipalName;
  bool directorySupported = false;
  bool directoryEnabled = false;
  /// Nothing when the server did not say.
  std::optional<bool> offersPasswordExchange;
};

/// Nothing when the payload describes no server.
std::optional<ServerHello> ParseServerHello(ByteView payload);

}  // namespace hx
