#include "model/settings/failover_check.h"

#include <hxapi/failover.h>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>

#include "core/numbers.h"
#include "core/xml_document.h"
#include "model/settings/settings_blob.h"

namespace hx {
namespace {

template <typename Predicate>
uint32_t CountChildren(XmlElement parent, const char* name, Predicate predicate) {
  uint32_t count = 0;
  for (const XmlElement child : parent.Children(name)) count += predicate(child) ? 1 : 0;
  return count;
}

template <typename Predicate>
bool AnyChild(XmlElement parent, const char* name, Predicate predicate) {
  for (const XmlElement child : parent.Children(name)) {
    if (predicate(child)) return true;
  }
  return false;
}

// Integers read as a server writes them: a number that trails other text still counts.

bool IsNonZero(XmlElement element, const char* name) { return element.Int(name).value_or(0) != 0; }

bool IntEquals(XmlElement element, const char* name, int32_t value) { return element.Int(name) == value; }

void ReadFlag(XmlElement element, const char* name, bool& flag) {
  if (const auto value = element.Int(name)) flag = *value != 0;
}

/// Up to four numbers apart by dots; reading stops at the first that is not there.
std::array<int32_t, 4> ParseVersion(std::string_view text) {
  std::array<int32_t, 4> version{};
  const char* next = text.data();
  const char* const end = next + text.size();
  for (int32_t& number : version) {
    while (next != end && std::string_view(". \t\n\v\f\r").find(*next) != std::string_view::npos) ++next;
    if (next != end && *next == '+') ++next;
    const auto [after, error] = std::from_chars(next, end, number);
    if (error != std::errc()) break;
    next = after;
  }
  return version;
}

FailoverDirectory ReadDirectory(XmlElement element) {
  FailoverDirectory directory;
  ReadFlag(element, "DirectoryEnabled", directory.enabled);
  ReadFlag(element, "UseSSL", directory.useSsl);
  ReadFlag(element, "LockoutLocalAccounts", directory.lockoutLocalAccounts);
  directory.schemaType = element.Int("LdapSchemaType").value_or(directory.schemaType);
  directory.address = element.Text("LdapAddress");
  directory.port = element.Text("LdapPort");
  directory.baseDn = element.Text("LdapBaseDN");
  directory.bindingDn = element.Text("LdapBindingDN");
  directory.password = element.Text("LdapServerPassword");
  return directory;
}

bool IsSerialPortInUse(XmlElement device) {
  if (!IsNonZero(device, "Use")) return false;
  return device.Has("Baud") || (device.Has("Address") && IntEquals(device, "Type", 2));
}

/// Whether `reference`, the first `Devices` below an event or a profile, names the device.
bool NamesDevice(XmlElement reference, int32_t devicesId, int32_t number) {
  return IntEquals(reference, "ID", devicesId) && IntEquals(reference.Child("Device"), "Number", number);
}

bool HasPath(XmlElement element, std::initializer_list<const char*> path) {
  for (const char* name : path) element = element.Child(name);
  return static_cast<bool>(element);
}

/// A device with triggers is in use while an event link or a monitoring profile takes it as source or target.
bool IsTriggerDeviceInUse(XmlElement events, int32_t devicesId, int32_t number) {
  bool anyEvent = false;
  for (const XmlElement event : events.Children("Event")) {
    anyEvent = true;
    if (HasPath(event, {"Devices", "Device", "Trigger", "Input"})) {
      if (NamesDevice(event.Child("Devices"), devicesId, number)) return true;
    } else if (HasPath(event, {"Action", "Devices", "Device", "Trigger", "Output"})) {
      if (NamesDevice(event.Child("Action").Child("Devices"), devicesId, number)) return true;
    }
  }
  if (!anyEvent) return false;
  return AnyChild(events, "Profile", [&](XmlElement profile) {
    return HasPath(profile, {"ClientEvent", "Devices", "Device", "Trigger"}) &&
           NamesDevice(profile.Child("ClientEvent").Child("Devices"), devicesId, number);
  });
}

/// A device that records is in use while one of its audio or video channels is.
bool IsRecordingDeviceInUse(XmlElement device) {
  const XmlElement encoder = device.Child("Codec").Child("Encoder");
  if (!encoder) return false;
  const auto enabled = [](XmlElement channel) { return IsNonZero(channel, "Enabled"); };
  if (AnyChild(encoder, "AudioChannel", enabled)) return true;
  if (!encoder.Child("Sequence")) return AnyChild(encoder, "Channel", enabled);
  for (XmlElement each = encoder; each; each = each.NextSibling("Encoder")) {
    const auto hasInput = [](XmlElement entry) {
      const auto input = entry.Int("Input");
      return input && *input != -1;
    };
    if (AnyChild(each.Child("Sequence"), "Entry", hasInput)) return true;
  }
  return false;
}

bool HasConnectedPoeAdapter(XmlElement network) {
  return AnyChild(network, "Adapter", [](XmlElement adapter) {
    return adapter.Text("Handle").starts_with("poe") && IsNonZero(adapter, "Connected");
  });
}

void CountSpecialDevices(XmlElement root, std::map<FailoverDevice, uint32_t>& counts) {
  const XmlElement events = root.Child("Events");
  const XmlElement network = root.Child("Servers").Child("Server").Child("Network");
  for (const XmlElement devices : root.Children("Devices")) {
    const auto devicesId = devices.Int("ID");
    if (!devicesId) continue;
    for (const XmlElement device : devices.Children("Device")) {
      const auto number = device.Int("Number");
      if (device.Has("ipAddress") || !number) continue;
      const bool poe = static_cast<bool>(device.Child("PoE"));
      const FailoverDevice kind = device.Has("Standard")        ? FailoverDevice::kCaptureCard
                                  : devices.Has("BufferLength") ? FailoverDevice::kSound
                                  : poe                         ? FailoverDevice::kPoe
                                                                : FailoverDevice::kUsbIo;
      bool inUse = false;
      if (device.Child("Trigger")) {
        if (!events) continue;
        inUse = IsTriggerDeviceInUse(events, *devicesId, *number);
      } else {
        inUse = IsRecordingDeviceInUse(device);
      }
      if (poe) {
        if (!network) continue;
        inUse = inUse || HasConnectedPoeAdapter(network);
      }
      if (inUse) ++counts[kind];
    }
  }
}

constexpr std::pair<FailoverDevice, uint32_t> kDeviceProblems[] = {
    {FailoverDevice::kCaptureCard, HXAPI_FAILOVER_CAPTURE_CARD},
    {FailoverDevice::kUsbIo, HXAPI_FAILOVER_USB_IO_DEVICE},
    {FailoverDevice::kSound, HXAPI_FAILOVER_SOUND_DEVICE},
    {FailoverDevice::kPoe, HXAPI_FAILOVER_POE_DEVICE},
};

constexpr std::pair<uint32_t, const char*> kProblemTexts[] = {
    {HXAPI_FAILOVER_UNSUPPORTED, "failover not supported"},
    {HXAPI_FAILOVER_OLDER_VERSION, "target version not compatible with current version"},
    {HXAPI_FAILOVER_LESS_MEMORY, "possible performance issue due to less memory"},
    {HXAPI_FAILOVER_MODULE_MISSING, "plugin mismatch"},
    {HXAPI_FAILOVER_CAPTURE_CARD, "has a capture card that will require manual configuration"},
    {HXAPI_FAILOVER_SOUND_DEVICE, "soundpi config mismatch"},
    {HXAPI_FAILOVER_USB_IO_DEVICE, "usbdio config mismatch"},
    {HXAPI_FAILOVER_SLOWER_STORAGE, "inadequate storage performance on backup server"},
    {HXAPI_FAILOVER_DIRECTORY_MISMATCH, "LDAP settings mismatch"},
    {HXAPI_FAILOVER_SERIAL_PORT, "has a serial port that will require manual configuration"},
    {HXAPI_FAILOVER_NO_WATCHDOG, "backup system may not watchdog after failover"},
};

std::optional<XmlDocument> DecodeDocument(ByteView blob) {
  const auto codec = SettingsBlobCodec::FromSettings();
  const auto text = codec ? codec->Decode(blob) : std::nullopt;
  if (!text) return std::nullopt;
  XmlDocument document = XmlDocument::ParseSecret(AsText(*text));
  return document.root() ? std::optional(std::move(document)) : std::nullopt;
}

}  // namespace

FailoverSystemProfile FailoverSystemProfile::Read(XmlElement root) {
  FailoverSystemProfile profile;
  const XmlElement modules = root.Child("Modules");
  for (const XmlElement module : modules.Children("Module")) profile.modules.emplace(module.Text("Name"));
  for (const XmlElement module : modules.Children("Module")) {
    if (module.Text("Name").find("Update") == std::string_view::npos) continue;
    profile.version = ParseVersion(module.Text("Version"));
    break;
  }

  CountSpecialDevices(root, profile.specialDevices);
  profile.serialPortsInUse = CountChildren(root.Child("Serial").Child("Input"), "Device", IsSerialPortInUse);
  profile.hasFailover = IsNonZero(root.Child("Update"), "HasFailover");
  for (const XmlElement storage : root.Children("Storage")) {
    const auto raid = [](XmlElement volume) { return volume.Text("Type").find("RAID") != std::string_view::npos; };
    profile.hasRaidStorage = profile.hasRaidStorage || AnyChild(storage, "Volume", raid);
  }
  const auto memory = ParseInteger(root.Child("SystemInfo").Child("Memory").Text("Size"));
  profile.memorySize = static_cast<uint64_t>(memory.value_or(0));
  profile.directory = ReadDirectory(root.Child("Servers").Child("Server").Child("DirectoryService").Child("Directory"));
  for (const XmlElement watchdogs : root.Children("Watchdogs")) {
    const auto enabled = [](XmlElement watchdog) { return IntEquals(watchdog, "Enabled", 1); };
    profile.enabledWatchdogs += CountChildren(watchdogs, "Watchdog", enabled);
  }
  return profile;
}

bool FailoverSystemProfile::CheckCompatibility(const FailoverSystemProfile& primary, uint32_t& problems) const {
  const uint32_t before = problems;
  const auto raise = [&](bool problem, uint32_t bit) {
    if (problem) problems |= bit;
  };
  raise(!hasFailover || !primary.hasFailover, HXAPI_FAILOVER_UNSUPPORTED);
  raise(std::pair(version[0], version[1]) < std::pair(primary.version[0], primary.version[1]),
        HXAPI_FAILOVER_OLDER_VERSION);
  raise(memorySize < primary.memorySize, HXAPI_FAILOVER_LESS_MEMORY);
  raise(!std::ranges::includes(modules, primary.modules), HXAPI_FAILOVER_MODULE_MISSING);
  for (const auto& [kind, bit] : kDeviceProblems) {
    const auto found = primary.specialDevices.find(kind);
    raise(found != primary.specialDevices.end() && found->second > 0, bit);
  }
  raise(primary.hasRaidStorage && !hasRaidStorage, HXAPI_FAILOVER_SLOWER_STORAGE);
  raise(directory != primary.directory, HXAPI_FAILOVER_DIRECTORY_MISMATCH);
  raise(primary.serialPortsInUse > 0, HXAPI_FAILOVER_SERIAL_PORT);
  raise(enabledWatchdogs == 0 && primary.enabledWatchdogs > 0, HXAPI_FAILOVER_NO_WATCHDOG);
  return problems == before;
}

int32_t CheckFailoverCompatibility(ByteView primaryBlob, ByteView backupBlob) {
  const auto primary = DecodeDocument(primaryBlob);
  const auto backup = primary ? DecodeDocument(backupBlob) : std::nullopt;
  if (!backup) return -1;
  uint32_t problems = 0;
  FailoverSystemProfile::Read(backup->root())
      .CheckCompatibility(FailoverSystemProfile::Read(primary->root()), problems);
  return static_cast<int32_t>(problems);
}

const char* FailoverProblemText(uint32_t bit) {
  for (const auto& [value, text] : kProblemTexts) {
    if (value == bit) return text;
  }
  return nullptr;
}

std::optional<SecretBytes> PrepareFailoverSettings(ByteView blob, int32_t state) {
  constexpr int32_t kStateWithSettings = HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL;
  auto document = DecodeDocument(blob);
  if (!document) return std::nullopt;
  const XmlNode update = document->root().Child("Update");
  const XmlNode server = document->root().Child("Servers").Child("Server");
  const XmlElement network = server.Child("Network");
  if (!update || !network) return std::nullopt;
  update.Set("FailoverState",
             state == kStateWithSettings ? kStateWithSettings : HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED);
  server.RemoveChild(network);
  SecretBytes text = document->Print();
  return text.empty() ? std::nullopt : std::optional(std::move(text));
}

}  // namespace hx
