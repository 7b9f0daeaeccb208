#pragma once

#include <string>

#include "model/records/record_form.h"

// Mail notifications and exports, which event links can start.

namespace hx {

/// A mail server.
struct NotifyServer {
  std::string description;
  std::string address;
  uint32_t port = 0;
  std::string username;
  SecretText password;

  bool operator==(const NotifyServer&) const = default;
  static constexpr Form kForm{
      "smtp",
      Field{"description", &NotifyServer::description},
      Field{"address", &NotifyServer::address},
      Field{"port", &NotifyServer::port},
      Form{"Authentication", Field{"username", &NotifyServer::username}, Field{"password", &NotifyServer::password}},
      Returned{"Authentication"}};
};

/// A mail, less its recipients.
struct NotifyProfile {
  int32_t id = 0;
  bool attach = false;
  std::string description;
  int64_t throttleSeconds = -1;
  std::string from;
  std::string subject;
  std::string body;

  bool operator==(const NotifyProfile&) const = default;
  static constexpr Form kForm{"smtp",
                              Field{"ID", &NotifyProfile::id},
                              Field{"attach", &NotifyProfile::attach},
                              Field{"description", &NotifyProfile::description},
                              Field{"ThrottleSeconds", &NotifyProfile::throttleSeconds},
                              Field{"from", &NotifyProfile::from},
                              Field{"subject", &NotifyProfile::subject},
                              Form{"body", Content{&NotifyProfile::body}}};
};

/// An export, less its sources.
struct ExportProfile {
  std::string name;
  int32_t id = 0;
  int64_t before = -1;
  int64_t after = -1;
  bool burnOpticalMedia = false;
  bool exportPsFileOnly = false;
  std::string exportPath;
  std::string exportName;

  bool operator==(const ExportProfile&) const = default;
  static constexpr Form kForm{"Profile",
                              Field{"Name", &ExportProfile::name},
                              Field{"ID", &ExportProfile::id},
                              Field{"Before", &ExportProfile::before},
                              Field{"After", &ExportProfile::after},
                              Field{"BurnOpticalMedia", &ExportProfile::burnOpticalMedia},
                              Field{"ExportPSFileOnly", &ExportProfile::exportPsFileOnly},
                              Field{"ExportPath", &ExportProfile::exportPath},
                              Field{"ExportName", &ExportProfile::exportName}};
};

struct NotifyCapabilities {
  int32_t id = 0;
  bool supportsThrottleSeconds = false;
  bool supportsAttach = false;
  bool supportsStatus = false;
  int32_t templateSupportLevel = -1;
  bool isSupported = false;
  bool ssl = false;
  std::string webAddress;

  bool operator==(const NotifyCapabilities&) const = default;
  static constexpr Form kForm{"Notify",
                              Field{"ID", &NotifyCapabilities::id},
                              Field{"SupportsThrottleSeconds", &NotifyCapabilities::supportsThrottleSeconds},
                              Field{"SupportsAttach", &NotifyCapabilities::supportsAttach},
                              Field{"SupportsStatus", &NotifyCapabilities::supportsStatus},
                              Field{"TemplateSupportLevel", &NotifyCapabilities::templateSupportLevel},
                              Field{"IsSupported", &NotifyCapabilities::isSupported},
                              Field{"SSL", &NotifyCapabilities::ssl},
                              Form{"Web", Field{"address", &NotifyCapabilities::webAddress}},
                              Returned{"Servers"}};
};

}  // namespace hx
