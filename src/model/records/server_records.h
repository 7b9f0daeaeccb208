#pragma once

#include <string>

#include "model/records/record_form.h"

// The elements in which a server describes itself.

namespace hx {

struct AdapterConfig {
  std::string macAddress;
  std::string handle;
  std::string displayName;
  IPv4 ipAddress;
  IPv4 netmask;
  IPv4 gateway;
  bool isDhcp = false;
  IPv4 dns1;
  bool connected = false;
  int32_t linkspeed = -1;

  bool operator==(const AdapterConfig&) const = default;
  static constexpr Form kForm{"Adapter",
                              Field{"MACAddress", &AdapterConfig::macAddress},
                              Field{"Handle", &AdapterConfig::handle},
                              Field{"DisplayName", &AdapterConfig::displayName},
                              Field{"IPAddress", &AdapterConfig::ipAddress},
                              Field{"Netmask", &AdapterConfig::netmask},
                              Field{"Gateway", &AdapterConfig::gateway},
                              Field{"IsDHCP", &AdapterConfig::isDhcp},
                              Field{"DNS1", &AdapterConfig::dns1},
                              Field{"Connected", &AdapterConfig::connected},
                              Field{"Linkspeed", &AdapterConfig::linkspeed}};
};

struct ServerConfig {
  int32_t id = 0;
  std::string model;
  std::string serial;
  std::string description;
  std::string ipCameraNtpAddress;
  int64_t secondsPerConnect = -1;

  bool operator==(const ServerConfig&) const = default;
  static constexpr Form kForm{"Server",
                              Field{"ID", &ServerConfig::id},
                              Field{"Model", &ServerConfig::model},
                              Field{"Serial", &ServerConfig::serial},
                              Field{"Description", &ServerConfig::description},
                              Form{"Globals", Field{"IPCameraNTPAddress", &ServerConfig::ipCameraNtpAddress},
                                   Field{"SecondsPerConnect", &ServerConfig::secondsPerConnect}},
                              Returned{"DirectoryService"}};
};

struct TimeInfo {
  int64_t timeZoneDelta = -1;
  std::string timeZoneName;
  bool isDst = false;
  int64_t utcTime = -1;
  int64_t uptime = -1;

  bool operator==(const TimeInfo&) const = default;
  static constexpr Form kForm{"Time",
                              Field{"TimeZoneDelta", &TimeInfo::timeZoneDelta},
                              Field{"TimeZoneName", &TimeInfo::timeZoneName},
                              Field{"IsDST", &TimeInfo::isDst},
                              Field{"UTCTime", &TimeInfo::utcTime},
                              Field{"Uptime", &TimeInfo::uptime}};
};

struct TimeServerConfig {
  std::string server;
  bool enabled = false;

  bool operator==(const TimeServerConfig&) const = default;
  static constexpr Form kForm{"TimeServer", Field{"Server", &TimeServerConfig::server},
                              Field{"Enabled", &TimeServerConfig::enabled}};
};

struct DirectoryConfig {
  bool directoryEnabled = false;
  std::string ldapAddress;
  uint16_t ldapPort = 0;
  bool useSsl = false;
  bool lockoutLocalAccounts = false;
  std::string ldapBaseDn;
  std::string ldapBindingDn;
  SecretText ldapServerPassword;

  bool operator==(const DirectoryConfig&) const = default;
  static constexpr Form kForm{"Directory",
                              Field{"DirectoryEnabled", &DirectoryConfig::directoryEnabled},
                              Field{"LdapAddress", &DirectoryConfig::ldapAddress},
                              Field{"LdapPort", &DirectoryConfig::ldapPort},
                              Field{"UseSSL", &DirectoryConfig::useSsl},
                              Field{"LockoutLocalAccounts", &DirectoryConfig::lockoutLocalAccounts},
                              Field{"LdapBaseDN", &DirectoryConfig::ldapBaseDn},
                              Field{"LdapBindingDN", &DirectoryConfig::ldapBindingDn},
                              Field{"LdapServerPassword", &DirectoryConfig::ldapServerPassword}};
};

struct WatchdogConfig {
  std::string source;
  bool enabled = false;
  int64_t timeout = -1;

  bool operator==(const WatchdogConfig&) const = default;
  static constexpr Form kForm{"Watchdog", Field{"Source", &WatchdogConfig::source},
                              Field{"Enabled", &WatchdogConfig::enabled}, Field{"Timeout", &WatchdogConfig::timeout}};
};

struct OemInfo {
  std::string description;
  std::string defaultUsername;
  SecretText defaultPassword;

  bool operator==(const OemInfo&) const = default;
  static constexpr Form kForm{"OEM", Field{"Description", &OemInfo::description},
                              Field{"DefaultUsername", &OemInfo::defaultUsername},
                              Field{"DefaultPassword", &OemInfo::defaultPassword}};
};

struct BiosInfo {
  std::string vendor;
  std::string version;

  bool operator==(const BiosInfo&) const = default;
  static constexpr Form kForm{"BIOS", Field{"Vendor", &BiosInfo::vendor}, Field{"Version", &BiosInfo::version}};
};

struct MotherboardInfo {
  std::string vendor;
  std::string model;

  bool operator==(const MotherboardInfo&) const = default;
  static constexpr Form kForm{"Motherboard", Field{"Vendor", &MotherboardInfo::vendor},
                              Field{"Model", &MotherboardInfo::model}};
};

struct ProcessorInfo {
  std::string name;

  bool operator==(const ProcessorInfo&) const = default;
  static constexpr Form kForm{"Processor", Field{"Name", &ProcessorInfo::name}};
};

struct OperatingSystemInfo {
  std::string name;

  bool operator==(const OperatingSystemInfo&) const = default;
  static constexpr Form kForm{"OperatingSystem", Field{"Name", &OperatingSystemInfo::name}};
};

struct BandwidthInfo {
  int32_t rate = 0;
  std::string name;

  bool operator==(const BandwidthInfo&) const = default;
  static constexpr Form kForm{"Bandwidth", Field{"Rate", &BandwidthInfo::rate}, Field{"Name", &BandwidthInfo::name}};
};

}  // namespace hx
