// Settings blobs that come back from a host, who may have kept or changed them: checked for failover, imported into a
// logged-in handle, and given to it with each failover state that takes settings. The first byte says what the rest
// is, since only the library can make a blob that decodes:
//
//   0  a blob as it stands
//   1  a zlib stream, which is encrypted into a blob
//   2  a primary's and a backup's configuration apart by a zero byte, each made into a blob. The primary's also comes
//      as the configuration that the host asked to export, and the host imports the blob of that event at once.
#include <hxapi/hxapi.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/fuzz_input.h"
#include "common/scripted_server.h"
#include "model/settings/settings_blob.h"

namespace {

enum class Form : uint8_t { kBlob = 0, kStream = 1, kDocuments = 2 };

const hx::SettingsBlobCodec& Codec() {
  static const auto codec = [] {
    setenv("HXAPI_SETTINGS_KEY", "000102030405060708090a0b0c0d0e0f", 1);
    return *hx::SettingsBlobCodec::FromSettings();
  }();
  return codec;
}

hx::Bytes ToBlob(std::string_view document) {
  return Codec().Encode({reinterpret_cast<const uint8_t*>(document.data()), document.size()});
}

void GiveToHandle(hx::fuzz::ScriptedServer& server, const hx::Bytes& blob) {
  HXAPI_ImportServerSettings(server.handle(), blob.data(), static_cast<uint32_t>(blob.size()));
  for (const int32_t state : {HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED}) {
    HXAPI_SetFailoverState(server.handle(), state, blob.data(), static_cast<uint32_t>(blob.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::fuzz::FuzzInput input(data, size);
  const auto form = Form{input.Take<uint8_t>()};
  const std::string_view rest = hx::AsText(input.rest());

  std::vector<hx::Bytes> blobs;
  std::string_view exported;
  switch (form) {
    case Form::kBlob: blobs.emplace_back(rest.begin(), rest.end()); break;
    case Form::kStream: blobs.push_back(Codec().Encrypt(input.rest())); break;
    case Form::kDocuments: {
      const size_t end = rest.find('\0');
      exported = rest.substr(0, end);
      blobs.push_back(ToBlob(exported));
      if (end != std::string_view::npos) blobs.push_back(ToBlob(rest.substr(end + 1)));
      break;
    }
    default: return 0;
  }

  for (const hx::Bytes& primary : blobs) {
    for (const hx::Bytes& backup : blobs) {
      HXAPI_CheckFailoverCompatibility(primary.data(), static_cast<uint32_t>(primary.size()), backup.data(),
                                       static_cast<uint32_t>(backup.size()));
    }
  }

  hx::fuzz::ScriptedServer server;
  server.onEvent = [&](int32_t code) {
    const void* blob = nullptr;
    uint32_t blobSize = 0;
    if (code == HXAPI_EVENT_CONFIG && HXAPI_GetServerSettings(server.handle(), &blob, &blobSize) == HXAPI_OK) {
      HXAPI_ImportServerSettings(server.handle(), blob, blobSize);
    }
  };
  server.LogIn();
  for (const hx::Bytes& blob : blobs) GiveToHandle(server, blob);
  if (form == Form::kDocuments && HXAPI_ExportServerSettings(server.handle()) == HXAPI_OK) {
    server.Say({hx::test::kConfig, 2, std::string(exported)});
  }
  return 0;
}
