#pragma once

#include <cstdint>
#include <optional>

#include "media/pictures/camera_view.h"
#include "media/pictures/dib.h"

namespace hx {

class Rights;

/// Hands out the picture of one camera. Results are those of the exports. Without a size, a picture gets its own,
/// corrected to its display aspect ratio.
class Pictures {
 public:
  /// Both must outlive this object.
  Pictures(const CameraViews& views, const Rights& rights) : views_(views), rights_(rights) {}

  int32_t GetDib(SourceId camera, DibTarget target, std::optional<Size> size = std::nullopt) const;
  bool SaveDib(SourceId camera, const char* path) const;
  int32_t GetJpeg(SourceId camera, ImageBuffer buffer, uint8_t quality, std::optional<Size> size = std::nullopt) const;
  /// `format` is an HXAPI_YUV_* number.
  int32_t GetYUV(SourceId camera, int32_t format, uint8_t* const* planes, Size size, int32_t pitch) const;

 private:
  const CameraViews& views_;
  const Rights& rights_;
};

}  // namespace hx
