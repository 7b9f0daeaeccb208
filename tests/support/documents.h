// Documents for tests. Wherever the fixture takes XML, a module's name in braces stands for its id: ID="{EventPI}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hx::test {

/// The ids of the standard modules, as bits 16 to 27 of a source id hold them.
inline constexpr uint32_t kCameraModule = 0x010000;   // CameraPI: cameras
inline constexpr uint32_t kEncoderModule = 0x020000;  // EncoderPI: more cameras
inline constexpr uint32_t kCoreModule = 0x100000;
inline constexpr uint32_t kArchiveModule = 0x110000;
inline constexpr uint32_t kEventModule = 0x120000;
inline constexpr uint32_t kGroupsModule = 0x130000;
inline constexpr uint32_t kDetectModule = 0x140000;
inline constexpr uint32_t kLogModule = 0x150000;
inline constexpr uint32_t kPosModule = 0x160000;
inline constexpr uint32_t kStorageModule = 0x170000;
inline constexpr uint32_t kSerialModule = 0x180000;
inline constexpr uint32_t kSoftTriggerModule = 0x190000;
inline constexpr uint32_t kStreamModule = 0x1A0000;
inline constexpr uint32_t kSystemModule = 0x1B0000;
inline constexpr uint32_t kUpdateModule = 0x1C0000;
inline constexpr uint32_t kAccessModule = 0x1D0000;

struct StandardModule {
  std::string_view name;
  uint32_t id;
};

inline constexpr StandardModule kStandardModules[] = {
    {"core", kCoreModule},
    {"CameraPI", kCameraModule},
    {"EncoderPI", kEncoderModule},
    {"ArchivePI", kArchiveModule},
    {"EventPI", kEventModule},
    {"GroupsPI", kGroupsModule},
    {"IPCamDetectPI", kDetectModule},
    {"LogPI", kLogModule},
    {"POSPI", kPosModule},
    {"PSFPI", kStorageModule},
    {"SerialPI", kSerialModule},
    {"SoftTriggerPI", kSoftTriggerModule},
    {"StreamPI", kStreamModule},
    {"SysMgmtPI", kSystemModule},
    {"UpdatePI", kUpdateModule},
    {"VardexPI", kAccessModule},
};

/// The version of every standard module, and so of the server.
inline constexpr const char* kServerVersion = "9.4.1.200";

/// The `Modules` section with the standard modules, less the one named. It raises no HXAPI_EVENT_MODULES.
std::string ModulesSection(std::string_view without = {});

/// `sections` under a root `hxDVR`. A text that begins with that root or a declaration is a whole document already.
std::string Document(std::string_view sections = {});

/// As Document, with ModulesSection() in front of sections that have no `Modules` of their own.
std::string ConfigDocument(std::string_view sections = {});

/// `sections` under the root that most requests have.
std::string Envelope(std::string_view sections);

/// Replaces each "{Name}" of a standard module with its id.
std::string WithModuleIds(std::string_view xml);

/// `xml` without its declaration, one element a line, in double quotes. The order of attributes and elements stays.
/// Throws std::runtime_error when it is malformed.
std::string CanonicalXml(std::string_view xml);

/// An attribute of the element at `path` below the root ("Users/User"; empty for the root). Empty when there is none.
std::string AttributeAt(std::string_view xml, std::string_view path, const char* name);

/// `text`, fit to stand in an attribute.
std::string EscapeXml(std::string_view text);

std::string Repeated(std::string_view text, size_t count);

}  // namespace hx::test
