#pragma once

#include <hxapi/connection.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml.h"

namespace hx {

// The server modules that the library addresses by name.
inline constexpr std::string_view kArchiveModule = "ArchivePI";
inline constexpr std::string_view kEventModule = "EventPI";
inline constexpr std::string_view kGroupsModule = "GroupsPI";
inline constexpr std::string_view kCameraDetectionModule = "IPCamDetectPI";
inline constexpr std::string_view kLogModule = "LogPI";
inline constexpr std::string_view kPosModule = "POSPI";
inline constexpr std::string_view kStorageModule = "PSFPI";
inline constexpr std::string_view kSerialModule = "SerialPI";
inline constexpr std::string_view kSoftTriggerModule = "SoftTriggerPI";
inline constexpr std::string_view kStreamModule = "StreamPI";
inline constexpr std::string_view kSystemModule = "SysMgmtPI";
inline constexpr std::string_view kUpdateModule = "UpdatePI";
inline constexpr std::string_view kAccessControlModule = "VardexPI";

/// The modules that a server runs, by name and by id. An id is kept as reported: it lies in bits 16 to 27 already.
class hxPlugin {
 public:
  struct Description {
    std::string name;
    std::string version;
  };

  /// Refills the registry and returns the libraries and plug-ins found. Their texts lie in the document.
  std::vector<HXAPI_Module> ParseModules(XmlElement section);
  /// A new connection's first configuration is about to be applied: another server's modules and version are gone.
  void OnNewServer() {
    coreVersion_.clear();
    ids_.clear();
    descriptions_.clear();
  }

  uint32_t GetPluginId(std::string_view name, uint32_t whenAbsent = 0) const;
  /// The module id that the module's sources carry: its id when that lies in bits 16 to 27 alone, else 0, as for a
  /// module that the server does not run. An id with other bits would make one source's id of another's number.
  uint32_t GetSourceModuleId(std::string_view name) const;
  bool HasPlugin(std::string_view name) const { return ids_.contains(name); }

  /// Null for an unknown id. Valid until the next configuration.
  const Description* Find(uint32_t id) const;

  /// The server's version. It outlasts a configuration that does not state it.
  const std::string& coreVersion() const { return coreVersion_; }

 private:
  std::string coreVersion_;
  std::map<std::string, uint32_t, std::less<>> ids_;
  std::map<uint32_t, Description> descriptions_;
};

}  // namespace hx
