#pragma once

#include "decode/ptz/digital_ptz.h"

namespace hx {

/// Which part of a picture is shown, and where in the output.
struct ViewRects {
  Rect source;
  Rect destination;

  bool operator==(const ViewRects&) const = default;
};

/// Digital PTZ by cropping. It only keeps the geometry; the caller crops and scales by GetViewRects. Moves keep the
/// crop inside the picture, and do nothing until the picture's size is known.
class NormalDigitalPTZ final : public CDigitalPTZ {
 public:
  /// For ZoomAt: the middle of the view.
  static constexpr Point kCentre{-1, -1};

  /// A crop that is smaller than the new picture in both directions stays, unless it showed the whole of the last;
  /// any other becomes the whole picture. An empty size changes nothing.
  void SetSourceSize(Size size);
  /// A size to work with until a picture gives the real one, such as the configured one. A crop chosen against it is
  /// scaled to the first other size given, so that it shows the same part of the picture.
  void AssumeSourceSize(Size size);
  void SetOutputSize(Size size) { output_ = size; }
  Size GetOutputSize() const { return output_; }
  /// The picture's display aspect; 0 takes it from the picture's size.
  void SetAspect(float aspect) { displayAspect_ = aspect; }
  /// Makes the output's own shape count as the aspect.
  void SetAspectFromOutput(bool on) { aspectFromOutput_ = on; }
  float GetAspect() const;

  /// Where a whole picture of `aspect` lies in the output, letterboxed.
  Rect GetOutputRect(float aspect) const;
  /// The crop that shows all of `box`, a part of the picture, as large as the output holds it, around its middle. A
  /// zoomed view spreads into the bars, so this crop is smaller than the box where the picture is letterboxed.
  Rect CropShowing(Rect box) const;
  /// A zoomed view spreads into the letterbox bars. The destination never leaves the output; once the picture's size is
  /// known, the source lies in it and is not empty. A crop that leaves the picture shows all of it.
  ViewRects GetViewRects() const;

  bool CanPan(int32_t direction) const override;
  void Pan(int32_t direction, int32_t speed) override;
  bool CanTilt(int32_t direction) const override;
  void Tilt(int32_t direction, int32_t speed) override;
  bool CanZoom(int32_t direction) const override;
  void Zoom(int32_t direction, int32_t speed) override { ZoomAt(direction, speed, kCentre); }
  void ZoomAt(int32_t direction, int32_t speed, Point point) override;
  void ZoomToRect(Rect rect) override;

  Rect GetSourceRect() const override;
  /// Takes any rectangle as it is.
  void SetSourceRect(Rect rect) override;

 private:
  /// The width of a sample as stored over its width as shown.
  float SampleCorrection() const;
  void MoveCrop(double right, double down);

  Size output_;
  Size crop_;
  float cropX_ = 0;  ///< Fractions of a step add up.
  float cropY_ = 0;
  float displayAspect_ = 0;
  bool aspectFromOutput_ = false;
  bool sizeAssumed_ = false;
};

}  // namespace hx
