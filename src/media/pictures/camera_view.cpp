#include "media/pictures/camera_view.h"

#include <hxapi/pictures.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "control/ptz/digital_ptz_cameras.h"
#include "media/decoders.h"

namespace hx {
namespace {

float Quotient(int32_t dividend, int32_t divisor) {
  return divisor == 0 ? 0 : static_cast<float>(dividend) / static_cast<float>(divisor);
}

/// value * factor / divisor, rounded down and at most INT32_MAX. All three are positive.
int32_t Scaled(int32_t value, int32_t factor, int32_t divisor) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{value} * factor / divisor, INT32_MAX));
}

/// The nearest whole number from 1 to `limit`, and 0 for a `value` that is not positive. A plug-in's aspect can make it
/// anything, not-a-number included. However wide or tall the shape, a row or a column of the picture is drawn.
int32_t RoundedSide(double value, int32_t limit) {
  return value > 0 && limit > 0 ? static_cast<int32_t>(std::clamp<double>(std::floor(value + 0.5), 1, limit)) : 0;
}

Rect Letterbox(Size target, float aspect) {
  if (aspect > Quotient(target.width, target.height)) {
    const int32_t height = RoundedSide(target.width / double{aspect}, target.height);
    return {0, (target.height - height) / 2, target.width, height};
  }
  const int32_t width = RoundedSide(target.height * double{aspect}, target.width);
  return {(target.width - width) / 2, 0, width, target.height};
}

bool KeepsStoredShape(const CDecompressor& decoder, MotionJpegShape shape) {
  return shape == MotionJpegShape::kStored && decoder.codec() == VideoCodec::kMotionJpeg;
}

void Blacken(const Picture& target, Rect rect) {
  if (rect.size().empty()) return;
  const Picture part = target.Part(rect);
  const Size extent = FindLayout(part.format)->PlaneExtent(0, part.size);
  for (int32_t row = 0; row < extent.height; ++row) std::memset(part.Row(0, row), 0, static_cast<size_t>(extent.width));
}

void BlackenAround(const Picture& target, Rect inner) {
  const auto right = static_cast<int32_t>(inner.right());
  const auto bottom = static_cast<int32_t>(inner.bottom());
  Blacken(target, {0, 0, target.size.width, inner.y});
  Blacken(target, {0, inner.y, inner.x, inner.height});
  Blacken(target, {right, inner.y, target.size.width - right, inner.height});
  Blacken(target, {0, bottom, target.size.width, target.size.height - bottom});
}

/// Gives a crop that has never been drawn the picture's displayed shape as its output.
void AssumeOutput(NormalDigitalPTZ& crop, const CDecompressor& decoder) {
  const auto [width, height] = decoder.GetSize();
  const auto [across, down] = decoder.GetAspectRatio();
  if (across < 1 || down < 1) return;
  crop.SetOutputSize(across < down ? Size{width, Scaled(width, down, across)}
                                   : Size{Scaled(height, across, down), height});
  crop.SetAspect(Quotient(across, down));
}

int32_t TestSourceRect(const DigitalPTZCamera* camera) {
  if (!camera) return HXAPI_FAILED;
  if (!camera->UsesSourceRect()) return HXAPI_DIGITAL_PTZ_NO_SOURCE_RECT;
  return HXAPI_OK;
}

}  // namespace

Size CameraView::CorrectToDisplayAspect(int32_t longest, MotionJpegShape shape) const {
  const Size size = decoder.GetSize();
  const auto [across, down] = decoder.GetAspectRatio();
  if (KeepsStoredShape(decoder, shape) || across < 1 || down < 1) return size;
  // In whole numbers, since rounding would cost a picture that has the right shape a row or a column.
  if (int64_t{size.width} * down > int64_t{size.height} * across) {
    return {size.width, std::max(size.height, std::min(Scaled(size.width, down, across), longest))};
  }
  return {std::max(size.width, std::min(Scaled(size.height, across, down), longest)), size.height};
}

ViewRects CameraView::FitPictureRect(Size target, MotionJpegShape shape) const {
  const Size picture = decoder.GetSize();
  if (target.empty()) return {Rect::Whole(picture), {}};

  const Ratio displayed = decoder.GetAspectRatio();
  float aspect = Quotient(displayed.numerator, displayed.denominator);
  if (digitalPtz) {
    aspect = digitalPtz->GetDigitalPTZ(false).MapValue(Quotient(target.width, target.height), aspect);
    if (NormalDigitalPTZ* crop = digitalPtz->GetCrop()) {
      // Without a picture the decoder gives the configured size, or none once closed.
      if (decoder.HasPicture()) crop->SetSourceSize(picture);
      crop->SetOutputSize(target);
      crop->SetAspect(aspect);
      return crop->GetViewRects();
    }
  } else if (KeepsStoredShape(decoder, shape)) {
    aspect = Quotient(picture.width, picture.height);
  }
  return {Rect::Whole(picture), Letterbox(target, aspect)};
}

CDigitalPTZ* CameraView::dewarper() const {
  CDigitalPTZ* ptz = digitalPtz ? &digitalPtz->GetDigitalPTZ(false) : nullptr;
  return ptz && ptz->GetMode() != CDigitalPTZ::kNormalMode ? ptz : nullptr;
}

int32_t CameraView::RenderDecodedFrame(const Picture& target) const {
  if (!target.IsValid()) return kPictureBadSize;
  const ViewRects rects = FitPictureRect(target.size);
  const int32_t result = rects.destination.size().empty()
                             ? kPictureBadSize
                             : decoder.GetPicture(target.Part(rects.destination), rects.source, dewarper());
  BlackenAround(target, result == 0 ? rects.destination : Rect{});
  return result;
}

std::optional<CameraView> CameraViews::Find(SourceId id) const {
  const SourceId camera = cameras_.Resolve(id);
  if (!cameras_.Find(camera)) return std::nullopt;
  return CameraView{camera, decoders_.GetDecompressor(camera), digitalPtzCameras_.Find(id)};
}

std::optional<CameraView> CameraViews::FindWithPicture(SourceId id) const {
  std::optional<CameraView> view = Find(id);
  return view && view->decoder.HasPicture() ? view : std::nullopt;
}

int32_t CameraViews::GetDigitalPTZSourceRect(SourceId id, Rect& rect) const {
  DigitalPTZCamera* camera = digitalPtzCameras_.Find(id);
  if (const int32_t refusal = TestSourceRect(camera)) return refusal;

  rect = camera->GetDigitalPTZ(true).GetSourceRect();
  if (NormalDigitalPTZ* crop = camera->GetCrop()) {
    // The picture may have changed its size or its shape since it was last drawn: the view is the one that its next
    // drawing in the same size takes.
    if (const std::optional<CameraView> view = FindWithPicture(id)) {
      crop->SetSourceSize(view->decoder.GetSize());
      if (crop->GetOutputSize().empty()) AssumeOutput(*crop, view->decoder);
      view->FitPictureRect(crop->GetOutputSize());
    }
    const Rect shown = crop->GetViewRects().source;
    if (shown.width != 0 && shown.height != 0) rect = shown;
  }
  return HXAPI_OK;
}

int32_t CameraViews::SetDigitalPTZSourceRect(SourceId id, Rect rect) const {
  DigitalPTZCamera* camera = digitalPtzCameras_.Find(id);
  if (const int32_t refusal = TestSourceRect(camera)) return refusal;
  camera->GetDigitalPTZ(true).SetSourceRect(rect);
  return HXAPI_OK;
}

}  // namespace hx
