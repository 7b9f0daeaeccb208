#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/bytes.h"
#include "core/secret.h"
#include "core/xml.h"

namespace hx {

/// The directory settings that a backup must share with its primary. Texts are compared as they stand.
struct FailoverDirectory {
  bool enabled = false;
  bool useSsl = false;
  bool lockoutLocalAccounts = false;
  int32_t schemaType = -1;
  std::string address;
  std::string port;
  std::string baseDn;
  std::string bindingDn;
  SecretText password;

  bool operator==(const FailoverDirectory&) const = default;
};

/// The devices that a backup cannot take over by itself, as their problems name them.
enum class FailoverDevice { kCaptureCard = 1, kUsbIo = 2, kSound = 3, kPoe = 4 };

/// What decides whether one server can stand in for another, as its configuration document tells it.
struct FailoverSystemProfile {
  /// Of the update module; the first two numbers count.
  std::array<int32_t, 4> version{};
  std::set<std::string, std::less<>> modules;
  /// Only those in use.
  std::map<FailoverDevice, uint32_t> specialDevices;
  uint32_t serialPortsInUse = 0;
  bool hasFailover = false;
  bool hasRaidStorage = false;
  uint64_t memorySize = 0;
  FailoverDirectory directory;
  uint32_t enabledWatchdogs = 0;

  /// Reads the profile from the root of a configuration document. What is missing keeps its default.
  static FailoverSystemProfile Read(XmlElement root);

  /// With this profile as the backup, adds an HXAPI_FAILOVER_* bit to `problems` for each way in which it falls short
  /// of `primary`. Returns true when there is none.
  bool CheckCompatibility(const FailoverSystemProfile& primary, uint32_t& problems) const;
};

/// Decodes two settings blobs and compares them: the problem mask, or -1 when either holds no document.
int32_t CheckFailoverCompatibility(ByteView primaryBlob, ByteView backupBlob);

/// What one HXAPI_FAILOVER_* bit means; null for a bit without a text.
const char* FailoverProblemText(uint32_t bit);

/// The primary's settings in the form that a backup takes: its update section set to `state`, which is 100 or else
/// becomes 104, and its first server section without its network. Nothing when the blob does not decode, or the
/// document lacks either section or that network.
std::optional<SecretBytes> PrepareFailoverSettings(ByteView blob, int32_t state);

}  // namespace hx
