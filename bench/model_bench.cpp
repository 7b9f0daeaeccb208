/*
 * Measures how a handle takes in configuration and status documents and lists cameras, and what
 * settings blobs cost. Some rows compare with plain tinyxml2, OpenSSL and zlib working on the same
 * content. Others compare the handle with itself at 256 cameras, where a ratio near 1 means that
 * the cost grows in line with the count. Mirror and SettingsBlobs prepare their input in the
 * constructor, outside the timing, and their work methods are passed as member pointers.
 */
#include <hxapi/hxapi.h>
#include <openssl/evp.h>
#include <tinyxml2.h>
#include <zlib.h>

#include "comparison.h"
#include "display/window_connection.h"
#include "meters.h"
#include "model/settings/settings_blob.h"
#include "protocol/document_dispatcher.h"
#include "support/devices.h"
#include "support/environment.h"
#include "support/wire.h"

namespace hx::bench {
namespace {

// Sixteen times kFew: a cost that grew with the square of the count would show a ratio near 16,
// far above the bound of 1.3.
constexpr uint32_t kMany = 4096;
constexpr uint32_t kFew = 256;

/// A handle that is given its documents as text, the way the transport hands them over.
class Mirror {
 public:
  explicit Mirror(uint32_t cameras, const test::CameraSpec& camera = {})
      : cameras_(cameras),
        config_(test::ConfigDocument(test::DevicesSection(cameras, camera))),
        status_(test::Document(test::DevicesStatus(cameras))) {
    HXAPI_SetCallbackEx(handle_.get(), CountEvent, &events_);
    // Status documents and enumeration need the cameras in place. It also means that every timed
    // ApplyConfig replaces a configuration that is already there.
    ApplyConfig();
  }

  void ApplyConfig() {
    Apply(DocumentKind::kConfig, config_);
    // An exact count, so cameras doubled by a repeated configuration fail as well as missing ones.
    Require(HXAPI_NumCameras(handle_.get()) == static_cast<int32_t>(cameras_), "cameras are missing");
  }

  void ApplyStatus() {
    // Without the reset, events from earlier calls would satisfy the check below.
    events_ = 0;
    Apply(DocumentKind::kStatus, status_);
    // Each application must raise at least three events per camera, 12,288 for 4096, even though
    // the text is the same as last time.
    Require(events_ >= 3 * cameras_, "events are missing");
  }

  /// What a host does to fill its list of cameras.
  void Enumerate() {
    char name[64];
    uint32_t width = 0;
    uint32_t height = 0;
    for (uint32_t i = 0; i < cameras_; ++i) {
      // Goes from index to id and then looks the id up twice. If such a lookup searched the whole
      // list, the time per camera would grow with the count.
      const uint32_t id = HXAPI_GetCameraId(handle_.get(), i);
      Require(HXAPI_GetCameraName(handle_.get(), id, name, sizeof name) == HXAPI_OK &&
                  HXAPI_GetCameraResolution(handle_.get(), id, &width, &height) == HXAPI_OK,
              "a camera is missing");
    }
  }

  // Builds the document tree and drops it, which is the least that any reader of this text through
  // tinyxml2 has to do.
  void ParseBare() {
    tinyxml2::XMLDocument document;
    Require(document.Parse(config_.data(), config_.size()) == tinyxml2::XML_SUCCESS, "the bare parse failed");
  }

  double NanosecondsPerCamera(void (Mirror::*work)()) {
    // A call that takes 8.192 ms for 4096 cameras gives 2000 ns per camera.
    return 1e9 * SecondsPerCall([&] { (this->*work)(); }) / cameras_;
  }

 private:
  // Counts every event, whatever its code.
  static int32_t CountEvent(int32_t, intptr_t, const void*, int32_t, void* count) {
    ++*static_cast<uint32_t*>(count);
    return 0;
  }

  void Apply(DocumentKind kind, const std::string& text) {
    // Goes straight to the handle's data, so no socket or server takes part in the figure.
    Require(ParseStatusDocument(CWindowConnection::From(handle_.get()).data(), kind, text), "a document was refused");
  }

  const uint32_t cameras_;
  const std::string config_;
  const std::string status_;
  uint32_t events_ = 0;
  // Declared last and so destroyed first, while the counter that the callback points to still
  // exists.
  const std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
};

/// Every camera may ask for the dewarp plug-in, which is not there.
Figures AgainstBareParse(const test::CameraSpec& camera) {
  Mirror mirror(kMany, camera);
  return Compare([&] { return mirror.NanosecondsPerCamera(&Mirror::ApplyConfig); },
                 [&] { return mirror.NanosecondsPerCamera(&Mirror::ParseBare); });
}

// The work is a template argument, so each instance can stand as a row's measure function without
// a lambda.
template <void (Mirror::*kWork)()>
Figures AgainstFew() {
  Mirror many(kMany);
  Mirror few(kFew);
  return Compare([&] { return many.NanosecondsPerCamera(kWork); }, [&] { return few.NanosecondsPerCamera(kWork); });
}

/// A large server's settings, as a blob and as a tool would read and write it: OpenSSL's AES and zlib.
class SettingsBlobs {
 public:
  SettingsBlobs() : document_(test::ConfigDocument(test::DevicesSection(kMany))) {
    const AesKey key = [] {
      AesKey bytes;
      std::copy(kKey.begin(), kKey.end(), bytes.begin());
      return bytes;
    }();
    codec_.emplace(key);
    // Encoded once here. Check and ParseBothAsATool both start from this blob, so encoding is not
    // part of their figures.
    blob_ = ToString(codec_->Encode(AsBytes(document_)));
  }

  void EncodeAndDecode() {
    const Bytes blob = codec_->Encode(AsBytes(document_));
    // Only the size is compared, which keeps the check cheap beside the work it guards.
    Require(codec_->Decode(blob)->size() == document_.size(), "the blob lost the document");
  }

  void EncodeAndDecodeAsATool() {
    uLongf size = compressBound(document_.size());
    // One spare block goes in front of the zlib stream and one leaves room to round its end up.
    // compress2 takes size as the room available and returns the length used.
    std::string stream(size + 2 * kBlock, '\0');
    Require(
        compress2(reinterpret_cast<Bytef*>(stream.data() + kBlock), &size,
                  reinterpret_cast<const Bytef*>(document_.data()), document_.size(), Z_DEFAULT_COMPRESSION) == Z_OK,
        "zlib failed");
    // The cipher needs whole blocks: a stream of 100 bytes is rounded up to 112, and the front
    // block makes it 128.
    stream.resize(kBlock + (size + kBlock - 1) / kBlock * kBlock);
    const std::string blob = Cipher(stream, true);
    // The front block is skipped after decryption, as the stream begins behind it.
    Require(test::InflatePadded(Cipher(blob, false).substr(kBlock)).size() == document_.size(),
            "zlib lost the document");
  }

  void Check() {
    const auto size = static_cast<uint32_t>(blob_.size());
    // Both sides get the same blob, so this times the check on equal settings. A negative result
    // means that it failed.
    Require(HXAPI_CheckFailoverCompatibility(blob_.data(), size, blob_.data(), size) >= 0, "the check failed");
  }

  /// Decodes both blobs and parses their documents, and compares nothing.
  void ParseBothAsATool() {
    // The check is given two blobs, so the tool does its work twice too, even though they are the
    // same.
    for (int i = 0; i < 2; ++i) {
      const std::string text = test::InflatePadded(Cipher(blob_, false).substr(kBlock));
      tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
      Require(document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS, "the bare parse failed");
    }
  }

  double MicrosecondsPer(void (SettingsBlobs::*work)()) {
    return 1e6 * SecondsPerCall([&] { (this->*work)(); });
  }

 private:
  static constexpr size_t kBlock = 16;
  static constexpr std::array<uint8_t, 16> kKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

  static std::string ToString(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

  // Works in place on its own copy of the bytes. With padding off the length does not change, but
  // it must be a multiple of 16. No final call is needed, because the update already returns every
  // whole block.
  static std::string Cipher(std::string bytes, bool encrypt) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    const uint8_t zero[kBlock] = {};
    int size = 0;
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    Require(EVP_CipherInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, kKey.data(), zero, encrypt ? 1 : 0) == 1 &&
                EVP_CIPHER_CTX_set_padding(cipher.get(), 0) == 1 &&
                EVP_CipherUpdate(cipher.get(), data, &size, data, static_cast<int>(bytes.size())) == 1,
            "OpenSSL failed");
    return bytes;
  }

  // Spells the bytes of kKey in hex, so the two must change together: the check has no parameter
  // for a key. As the first member it is set before the codec exists and restored last.
  const test::ScopedEnv key_{"HXAPI_SETTINGS_KEY", "0102030405060708090a0b0c0d0e0f10"};
  const std::string document_;
  // Optional because the codec needs a key that the constructor's body has yet to build.
  std::optional<SettingsBlobCodec> codec_;
  std::string blob_;
};

Figures BlobAgainstTool() {
  SettingsBlobs blobs;
  return Compare([&] { return blobs.MicrosecondsPer(&SettingsBlobs::EncodeAndDecode); },
                 [&] { return blobs.MicrosecondsPer(&SettingsBlobs::EncodeAndDecodeAsATool); });
}

Figures CheckAgainstParse() {
  SettingsBlobs blobs;
  return Compare([&] { return blobs.MicrosecondsPer(&SettingsBlobs::Check); },
                 [&] { return blobs.MicrosecondsPer(&SettingsBlobs::ParseBothAsATool); });
}

// The bounds are ratios: if the bare parse takes 500 ns per camera, configuring may take up to
// 1250 ns, parsing included.
const bool kRows[] = {
    AddRow({"model/configure 4096 cameras", "ns/camera", "tinyxml2's bare parse", AtMost(2.5),
            [] { return AgainstBareParse({}); }}),
    AddRow({"model/configure 4096 cameras with digital PTZ", "ns/camera", "tinyxml2's bare parse", AtMost(2.5),
            [] { return AgainstBareParse({.children = "<DigPTZ/>"}); }}),
    AddRow(
        {"model/configuration scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::ApplyConfig>}),
    AddRow({"model/status scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::ApplyStatus>}),
    AddRow({"model/enumeration scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::Enumerate>}),
    AddRow({"model/settings blob of 4096 cameras", "us", "OpenSSL and zlib", AtMost(1.0), BlobAgainstTool}),
    AddRow({"model/failover check of 4096 cameras", "us", "decoding and parsing both", AtMost(1.5), CheckAgainstParse}),
};

}  // namespace
}  // namespace hx::bench
