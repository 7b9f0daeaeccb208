#include <hxapi/hxapi.h>
#include <tinyxml2.h>

#include "comparison.h"
#include "display/window_connection.h"
#include "meters.h"
#include "protocol/document_dispatcher.h"
#include "support/devices.h"

namespace hx::bench {
namespace {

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
    ApplyConfig();
  }

  void ApplyConfig() {
    Apply(DocumentKind::kConfig, config_);
    Require(HXAPI_NumCameras(handle_.get()) == static_cast<int32_t>(cameras_), "cameras are missing");
  }

  void ApplyStatus() {
    events_ = 0;
    Apply(DocumentKind::kStatus, status_);
    Require(events_ >= 3 * cameras_, "events are missing");
  }

  /// What a host does to fill its list of cameras.
  void Enumerate() {
    char name[64];
    uint32_t width = 0;
    uint32_t height = 0;
    for (uint32_t i = 0; i < cameras_; ++i) {
      const uint32_t id = HXAPI_GetCameraId(handle_.get(), i);
      Require(HXAPI_GetCameraName(handle_.get(), id, name, sizeof name) == HXAPI_OK &&
                  HXAPI_GetCameraResolution(handle_.get(), id, &width, &height) == HXAPI_OK,
              "a camera is missing");
    }
  }

  void ParseBare() {
    tinyxml2::XMLDocument document;
    Require(document.Parse(config_.data(), config_.size()) == tinyxml2::XML_SUCCESS, "the bare parse failed");
  }

  double NanosecondsPerCamera(void (Mirror::*work)()) {
    return 1e9 * SecondsPerCall([&] { (this->*work)(); }) / cameras_;
  }

 private:
  static int32_t CountEvent(int32_t, intptr_t, const void*, int32_t, void* count) {
    ++*static_cast<uint32_t*>(count);
    return 0;
  }

  void Apply(DocumentKind kind, const std::string& text) {
    Require(ParseStatusDocument(CWindowConnection::From(handle_.get()).data(), kind, text), "a document was refused");
  }

  const uint32_t cameras_;
  const std::string config_;
  const std::string status_;
  uint32_t events_ = 0;
  const std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
};

/// Every camera may ask for the dewarp plug-in, which is not there.
Figures AgainstBareParse(const test::CameraSpec& camera) {
  Mirror mirror(kMany, camera);
  return Compare([&] { return mirror.NanosecondsPerCamera(&Mirror::ApplyConfig); },
                 [&] { return mirror.NanosecondsPerCamera(&Mirror::ParseBare); });
}

template <void (Mirror::*kWork)()>
Figures AgainstFew() {
  Mirror many(kMany);
  Mirror few(kFew);
  return Compare([&] { return many.NanosecondsPerCamera(kWork); }, [&] { return few.NanosecondsPerCamera(kWork); });
}

const bool kRows[] = {
    AddRow({"model/configure 4096 cameras", "ns/camera", "tinyxml2's bare parse", AtMost(2.5),
            [] { return AgainstBareParse({}); }}),
    AddRow({"model/configure 4096 cameras with digital PTZ", "ns/camera", "tinyxml2's bare parse", AtMost(2.5),
            [] { return AgainstBareParse({.children = "<DigPTZ/>"}); }}),
    AddRow(
        {"model/configuration scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::ApplyConfig>}),
    AddRow({"model/status scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::ApplyStatus>}),
    AddRow({"model/enumeration scales", "ns/camera", "with 256 cameras", AtMost(1.3), AgainstFew<&Mirror::Enumerate>}),
};

}  // namespace
}  // namespace hx::bench
