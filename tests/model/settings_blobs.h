// Settings blobs made and read the way a server-side tool would: OpenSSL's AES and zlib.
#pragma once

#include <string>
#include <string_view>

#include "support/environment.h"
#include "support/process.h"
#include "support/wire.h"

namespace hx::test {

inline constexpr const char* kSettingsKeyHex = "00112233445566778899aabbccddeeff";
inline const SessionKey kSettingsKey = [] {
  SessionKey key{};
  const std::string bytes = Unhex(kSettingsKeyHex);
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}();

/// Sets the key of the settings for the scope.
class WithSettingsKey {
 public:
  explicit WithSettingsKey(const char* hex = kSettingsKeyHex) : key_("HXAPI_SETTINGS_KEY", hex) {}

 private:
  ScopedEnv key_;
};

inline std::string MakeBlob(std::string_view document, const SessionKey& key = kSettingsKey) {
  return Encrypt(Compress(document), key);
}

/// Decrypts with the openssl program and inflates with zlib. Throws unless the blob has the form that it must.
inline std::string OpenBlob(std::string_view blob) {
  const TempFolder folder;
  WriteWholeFile(folder / "blob", blob);
  RunProgram({"openssl", "enc", "-d", "-aes-128-cbc", "-nopad", "-K", kSettingsKeyHex, "-iv", std::string(32, '0'),
              "-in", folder / "blob", "-out", folder / "plain"});
  return InflatePadded(ReadWholeFile(folder.path() / "plain").substr(16));
}

}  // namespace hx::test
