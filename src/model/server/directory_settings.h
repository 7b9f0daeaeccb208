#pragma once

#include <string>

#include "connection/server_hello.h"
#include "core/secret.h"
#include "core/xml.h"

namespace hx {

/// How the server reaches its directory service. The login needs four more settings before any configuration, so they
/// are kept in ServerHello: the server's name and principal name, and whether a directory is supported and enabled.
struct DirectoryServiceSettings {
  int32_t schemaCount = 2;
  int32_t schemaType = 0;
  std::string bindingDn;
  SecretText password;
  std::string baseDn;
  std::string address;
  uint16_t port = 636;
  bool useSsl = true;
  bool lockoutLocalAccounts = false;
  /// The server stated at least one of the next four.
  bool hasExtendedSettings = false;
  int32_t searchItemLimit = 100;
  int32_t timeoutMs = 10000;
  bool followReferrals = false;
  bool enableUserDisabling = true;
  bool setSpn = false;
};

/// Reads a `Directory` element over the defaults, and brings the settings that `hello` holds up to date.
DirectoryServiceSettings ParseDirectoryService(XmlElement element, ServerHello& hello);

}  // namespace hx
