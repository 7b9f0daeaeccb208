#pragma once

#include <cstdint>
#include <optional>

#include "core/source_id.h"
#include "decode/decompressor.h"
#include "decode/ptz/normal_digital_ptz.h"

namespace hx {

class Cameras;
class Decoders;
class DigitalPTZCamera;
class DigitalPTZCameras;

/// The shape that a Motion JPEG picture is given: that for display, like any other, or that of its pixels.
enum class MotionJpegShape { kDisplayed, kStored };

/// What a camera id shows: a decoder's picture, perhaps through a digital-PTZ camera. It is valid until the next event.
struct CameraView {
  SourceId sourceCamera;
  CDecompressor& decoder;
  DigitalPTZCamera* digitalPtz;  ///< Null for a plain camera.

  /// The picture's size, with one side stretched to give the display aspect ratio, but to no more than `longest`: a
  /// stream may state any shape of samples. The picture is then drawn on black in that size.
  Size CorrectToDisplayAspect(int32_t longest, MotionJpegShape shape = MotionJpegShape::kDisplayed) const;

  /// Which part of the picture is shown, and where in a target of that size. The destination lies inside the target.
  ViewRects FitPictureRect(Size target, MotionJpegShape shape = MotionJpegShape::kDisplayed) const;

  /// The object that the picture must pass through on its way out, or null.
  CDigitalPTZ* dewarper() const;

  /// Draws the picture on black, over all of a `target` in a packed RGB format. Returns 0 or a PictureError.
  int32_t RenderDecodedFrame(const Picture& target) const;
};

/// Finds the view behind a camera id.
class CameraViews {
 public:
  /// All three must outlive this object.
  CameraViews(const Cameras& cameras, DigitalPTZCameras& digitalPtzCameras, Decoders& decoders)
      : cameras_(cameras), digitalPtzCameras_(digitalPtzCameras), decoders_(decoders) {}

  /// Nothing when the id names no camera.
  std::optional<CameraView> Find(SourceId id) const;
  /// Nothing, too, when it has no picture.
  std::optional<CameraView> FindWithPicture(SourceId id) const;

  // These two return 0 or the failures of their exports.
  int32_t GetDigitalPTZSourceRect(SourceId id, Rect& rect) const;
  int32_t SetDigitalPTZSourceRect(SourceId id, Rect rect) const;

 private:
  const Cameras& cameras_;
  DigitalPTZCameras& digitalPtzCameras_;
  Decoders& decoders_;
};

}  // namespace hx
