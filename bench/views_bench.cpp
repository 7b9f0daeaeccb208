/*
 * Checks that applying views and a tour takes time in proportion to their number. It generates a
 * configuration with a given number of views, applies it to a handle again and again without a
 * server, and compares the time a view at 4096 views with that at 256.
 */
#include <hxapi/hxapi.h>

#include <memory>

#include "comparison.h"
#include "display/window_connection.h"
#include "meters.h"
#include "protocol/document_dispatcher.h"
#include "support/devices.h"

namespace hx::bench {
namespace {

constexpr uint32_t kMany = 4096;
constexpr uint32_t kFew = 256;
constexpr uint32_t kCameras = 16;

/// So many views of a camera each, in folders of 16, each view a step of one long tour.
std::string Views(uint32_t views) {
  std::string xml = "<Views>";
  for (uint32_t i = 0; i < views; ++i) {
    // Every sixteenth view closes the folder before it, except view 0, which has none, and opens
    // the next.
    if (i % 16 == 0) xml += (i == 0 ? "" : "</Folder>") + std::string("<Folder Name='Site ") + std::to_string(i) + "'>";
    xml += "<View Name='View " + std::to_string(i) +
           "' Layout='1'><Devices ID='{CameraPI}'><Device Number='1'>"
           "<Video><Input Number='" +
           std::to_string(i % kCameras) + "'/></Video></Device></Devices><Tour Name='All' Index='1' Position='" +
           std::to_string((i * 7919) % views) + "' Dwell='5'/></View>";
  }
  return xml + "</Folder></Views>";
}

/// A handle that is given its configuration as text, the way the transport hands it over.
class Mirror {
 public:
  explicit Mirror(uint32_t views)
      : config_(test::ConfigDocument(test::DevicesSection(kCameras) + Views(views))), views_(views) {
    Configure();
  }

  // Applies the same text each time and expects the same totals, so a repeat must replace the
  // views and steps and not add to them. These checks are part of the timed work on both sides.
  void Configure() {
    Require(ParseStatusDocument(CWindowConnection::From(handle_.get()).data(), DocumentKind::kConfig, config_),
            "the configuration was refused");
    HXAPI_TourInfo tour{.size = sizeof tour};
    Require(HXAPI_GetNumViews(handle_.get()) == static_cast<int32_t>(views_) &&
                HXAPI_GetTourInfo(handle_.get(), 0, &tour) == HXAPI_OK && tour.stepCount == views_,
            "views are missing");
  }

  double NanosecondsPerView() {
    return 1e9 * SecondsPerCall([&] { Configure(); }) / views_;
  }

 private:
  const std::string config_;
  const uint32_t views_;
  const std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
};

// Work that grew with the square of the views would make the larger side about 16 times dearer a
// view.
Figures ViewsScale() {
  Mirror many(kMany);
  Mirror few(kFew);
  return Compare([&] { return many.NanosecondsPerView(); }, [&] { return few.NanosecondsPerView(); });
}

const bool kRows[] = {
    AddRow({"users/views and a tour scale", "ns/view", "with 256 views", AtMost(1.3), ViewsScale}),
};

}  // namespace
}  // namespace hx::bench
