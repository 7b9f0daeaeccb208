/*
 * Turns environment variables into checked settings, looking them up at each call and caching
 * nothing. ReadHex decodes keys and curve points, and a malformed value is logged and refused,
 * never replaced by the default. DebugLog asks DebugOutput whether to write, so DebugOutput must
 * not log itself, or the two would call each other without end.
 */
#include "platform/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/debug_log.h"

namespace hx::settings {
namespace {

// secure_getenv hides the variables from a process with raised privileges, which then gets
// `whenUnset`. The view points into the environment and lasts only until the variable changes.
std::string_view Variable(const char* name, std::string_view whenUnset) {
  const char* value = secure_getenv(name);
  return value ? value : whenUnset;
}

bool ReadHex(const char* name, std::string_view whenUnset, std::span<uint8_t> out) {
  const std::string_view text = Variable(name, whenUnset);
  bool valid = text.size() == 2 * out.size();
  for (size_t i = 0; valid && i < out.size(); ++i) {
    const char* digits = text.data() + 2 * i;
    // Both digits must be consumed: "7f" passes, while "7g" stops after one. The length check
    // above keeps the reads inside `text`. After a failure `out` may be partly filled.
    valid = std::from_chars(digits, digits + 2, out[i], 16).ptr == digits + 2;
  }
  if (!valid) DebugLog("%s must hold %zu hexadecimal digits", name, 2 * out.size());
  return valid;
}

}  // namespace

bool DebugOutput() { return Variable("HXAPI_DEBUG", "") == "1"; }

std::string_view TempFolder() { return Variable("TMPDIR", ""); }

// The default is SHA-256("hxAPI container key 0"). It is no secret: it shows damage, not forgery.
bool ContainerKey(std::span<uint8_t, 32> key) {
  return ReadHex("HXAPI_CONTAINER_KEY", "fcafb721ede84b2ab6799a6d735a54159ec7e6b01c1fecdecb83f12476c40c85", key);
}

bool SettingsKey(std::span<uint8_t, 16> key) {
  constexpr const char* kName = "HXAPI_SETTINGS_KEY";
  // Asked separately so that the log tells a missing key from a malformed one.
  if (!secure_getenv(kName)) {
    DebugLog("%s is not set, so settings blobs can be neither made nor read", kName);
    return false;
  }
  return ReadHex(kName, "", key);
}

// The default points have x = SHA-224("hxAPI SPAKE2 M 0"), or "N 0", and the even y: nobody knows their logarithms.
bool Spake2M(std::span<uint8_t, 56> point) {
  return ReadHex("HXAPI_SPAKE2_M",
                 "0a800dcafd38aeae9c1c0ad0cdd1109f08a1fa941caad8b956cdb3e5"
                 "3587603068f48e85313f2e89b8992ea0228b25b96c5dcaf4381dcdd2",
                 point);
}

bool Spake2N(std::span<uint8_t, 56> point) {
  return ReadHex("HXAPI_SPAKE2_N",
                 "ecbc12a77e32e6e8ac5cf52a18b790a9447713d1536623a152198de4"
                 "e88a3af50df44dbef0eae903d3d7d40a9b539a1adc862821674b7102",
                 point);
}

bool DiscoveryNamespace(std::string& uri) {
  constexpr const char* kName = "HXAPI_DISCOVERY_NAMESPACE";
  constexpr std::string_view kScheme = "http://";
  // Every message carries the URI and has to fit a peer's receive buffer.
  constexpr size_t kMaxLength = 256;
  const std::string_view text = Variable(kName, "http://schemas.halvix.example/ws/2015/discovery");
  // Something must follow the scheme, and only printable ASCII without spaces passes. `uri` is
  // untouched on failure.
  if (!text.starts_with(kScheme) || text == kScheme || text.size() > kMaxLength ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; })) {
    DebugLog("%s must hold an http:// URI of at most %zu characters", kName, kMaxLength);
    return false;
  }
  uri = text;
  return true;
}

}  // namespace hx::settings
