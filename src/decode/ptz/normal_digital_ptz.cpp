#include "decode/ptz/normal_digital_ptz.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hx {
namespace {

constexpr int32_t kLeastCropWidth = 80;
constexpr int32_t kLeastCropHeight = 60;
constexpr double kLeastCropArea = kLeastCropWidth * kLeastCropHeight;
/// An aspect this close to the output's gets no bars.
constexpr float kAspectTolerance = 0.02f;

/// Towards zero. Sizes and rectangles come from hosts and servers, so any value must give some number.
int32_t Truncate(double value) {
  using Limits = std::numeric_limits<int32_t>;
  return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

float Real(int32_t value) { return static_cast<float>(value); }

float AspectOf(Size size) { return size.height == 0 ? 0 : Real(size.width) / Real(size.height); }

/// The pixels that one move covers.
double Step(int32_t speed) { return speed * 4.0 + 4; }

int32_t Within(int32_t length, int32_t limit) { return std::max(0, std::min(length, limit)); }

/// The start nearest to `start` at which `length` fits into `limit`.
double StartWithin(double start, int32_t length, int32_t limit) {
  return std::max(0.0, std::min(start, static_cast<double>(limit) - length));
}

/// Whether a move along one axis shows anything new: neither the crop nor the view has reached that edge.
bool CanMove(int32_t direction, int32_t start, int64_t end, int32_t limit) {
  return direction == 0 || (direction > 0 ? end < limit : start > 0);
}

/// Gives a stretch of the picture a new length around the same middle, inside the picture.
void Resize(int32_t& start, int32_t& length, int32_t newLength, int32_t limit) {
  const int64_t centred = start - (int64_t{newLength} - length) / 2;
  length = Within(newLength, limit);
  start = Truncate(StartWithin(static_cast<double>(centred), length, limit));
}

/// Stretches the letterboxed side of the destination by `zoom`. True when bars remain.
bool SpreadIntoBars(int32_t& start, int32_t& length, float zoom, int32_t output) {
  length = Within(Truncate(Real(length) * zoom), output);
  start = (output - length) / 2;
  return length < output;
}

/// One side of a box drawn in the output, relative to the picture drawn there and with a positive length.
void RelateToPicture(double& start, double& length, int32_t pictureStart, int32_t pictureLength) {
  if (pictureStart > 0) {
    start = std::max(0.0, start - pictureStart);
    length = std::min<double>(length, pictureLength);
  }
  if (length < 0) {
    start += length;
    length = -length;
  }
}

}  // namespace

void NormalDigitalPTZ::AssumeSourceSize(Size size) {
  SetSourceSize(size);
  sizeAssumed_ = !source_.empty();
}

void NormalDigitalPTZ::SetSourceSize(Size size) {
  // A decoder that has no picture yet knows no size, while the last picture may still be shown and zoomed.
  if (size.empty()) return;
  if (std::exchange(sizeAssumed_, false) && size != source_) {
    // The crop was chosen against a size that no picture had: it keeps showing the same part of the real one.
    const Size assumed = std::exchange(source_, size);
    const Rect crop = GetSourceRect();
    const auto scaled = [](int32_t value, int32_t to, int32_t from) {
      return static_cast<int32_t>(int64_t{value} * to / from);
    };
    const int32_t width = std::clamp(scaled(crop.width, size.width, assumed.width), 1, size.width);
    const int32_t height = std::clamp(scaled(crop.height, size.height, assumed.height), 1, size.height);
    SetSourceRect({std::clamp(scaled(crop.x, size.width, assumed.width), 0, size.width - width),
                   std::clamp(scaled(crop.y, size.height, assumed.height), 0, size.height - height), width, height});
    return;
  }
  if (size == source_) return;
  // A view of the whole picture shows the whole of the new one: pictures may come larger than configured.
  const bool whole = GetSourceRect() == Rect::Whole(source_);
  source_ = size;
  if (whole || crop_.empty() || crop_.width >= size.width || crop_.height >= size.height) {
    SetSourceRect(Rect::Whole(size));
  }
}

float NormalDigitalPTZ::GetAspect() const {
  if (aspectFromOutput_) return AspectOf(output_);
  return displayAspect_ != 0 ? displayAspect_ : AspectOf(source_);
}

float NormalDigitalPTZ::SampleCorrection() const {
  return displayAspect_ != 0 ? Real(source_.width) / (GetAspect() * Real(source_.height)) : 1;
}

Rect NormalDigitalPTZ::GetSourceRect() const { return {Truncate(cropX_), Truncate(cropY_), crop_.width, crop_.height}; }

void NormalDigitalPTZ::SetSourceRect(Rect rect) {
  cropX_ = Real(rect.x);
  cropY_ = Real(rect.y);
  crop_ = rect.size();
}

void NormalDigitalPTZ::MoveCrop(double right, double down) {
  cropX_ = static_cast<float>(StartWithin(cropX_ + right, crop_.width, source_.width));
  cropY_ = static_cast<float>(StartWithin(cropY_ + down, crop_.height, source_.height));
}

bool NormalDigitalPTZ::CanPan(int32_t direction) const {
  const Rect crop = GetSourceRect();
  const Rect view = GetViewRects().source;
  return CanMove(direction, std::min(crop.x, view.x), std::max(crop.right(), view.right()), source_.width);
}

bool NormalDigitalPTZ::CanTilt(int32_t direction) const {
  const Rect crop = GetSourceRect();
  const Rect view = GetViewRects().source;
  return CanMove(direction, std::min(crop.y, view.y), std::max(crop.bottom(), view.bottom()), source_.height);
}

bool NormalDigitalPTZ::CanZoom(int32_t direction) const {
  if (direction > 0) return crop_.width > kLeastCropWidth && crop_.height > kLeastCropHeight;
  return direction == 0 || crop_.width < source_.width || crop_.height < source_.height;
}

void NormalDigitalPTZ::Pan(int32_t direction, int32_t speed) {
  if (!source_.empty()) MoveCrop(direction * Step(speed), 0);
}

void NormalDigitalPTZ::Tilt(int32_t direction, int32_t speed) {
  if (!source_.empty()) MoveCrop(0, direction * (Step(speed) * source_.height / source_.width + 0.5));
}

void NormalDigitalPTZ::ZoomAt(int32_t direction, int32_t speed, Point point) {
  if (direction == 0 || source_.empty()) return;

  const double wanted = crop_.width - 2 * direction * Step(speed);
  if (wanted > source_.width) return SetSourceRect(Rect::Whole(source_));
  const int32_t width = std::max(Truncate(wanted), std::min(kLeastCropWidth, source_.width));
  if (width == crop_.width) return;
  const int32_t height = Within(Truncate(Real(width) / GetAspect() / SampleCorrection()), source_.height);

  double right = (static_cast<double>(crop_.width) - width) / 2;
  double down = (static_cast<double>(crop_.height) - height) / 2;
  if (point != kCentre && !output_.empty()) {
    const Point middle{output_.width / 2, output_.height / 2};
    right += (static_cast<double>(point.x) - middle.x) * crop_.width / output_.width + 0.5;
    down += (static_cast<double>(point.y) - middle.y) * crop_.height / output_.height + 0.5;
  }
  crop_ = {width, height};
  MoveCrop(right, down);
}

void NormalDigitalPTZ::ZoomToRect(Rect rect) {
  const Rect drawn = GetViewRects().destination;
  if (source_.empty() || crop_.empty() || drawn.size().empty()) return;

  double x = rect.x, y = rect.y, width = rect.width, height = rect.height;
  RelateToPicture(x, width, drawn.x, drawn.width);
  RelateToPicture(y, height, drawn.y, drawn.height);
  if (output_.height * width > output_.width * height) {
    height = std::trunc(output_.height * width / output_.width);
  } else {
    width = std::trunc(output_.width * height / output_.height);
  }

  // The new crop has the picture's shape, and at least the least area.
  double cropWidth = std::trunc(crop_.width * width / drawn.width);
  double cropHeight = std::trunc(crop_.height * height / drawn.height);
  const bool tooSmall = cropWidth * cropHeight < kLeastCropArea;
  if (tooSmall) cropHeight = std::trunc(std::sqrt(kLeastCropArea * source_.height / source_.width));
  if (tooSmall || source_.width < source_.height) {
    cropWidth = std::trunc(cropHeight * source_.width / source_.height);
  } else {
    cropHeight = std::trunc(cropWidth * source_.height / source_.width);
  }

  const double scaleX = static_cast<double>(crop_.width) / drawn.width;
  const double scaleY = static_cast<double>(crop_.height) / drawn.height;
  if (width == 0 && height == 0) {
    // A click: its point becomes the middle.
    x = std::max(0.0, x - std::trunc(cropWidth / 2 / scaleX));
    y = std::max(0.0, y - std::trunc(cropHeight / 2 / scaleY));
  }
  crop_ = {Within(Truncate(cropWidth), source_.width), Within(Truncate(cropHeight), source_.height)};
  MoveCrop(scaleX * x, scaleY * y);
}

Rect NormalDigitalPTZ::GetOutputRect(float aspect) const {
  Rect rect = Rect::Whole(output_);
  if (output_.empty() || std::abs(AspectOf(output_) - aspect) < kAspectTolerance) return rect;
  // However wide or tall the picture, a row or a column of it is drawn.
  if (aspect > AspectOf(output_)) {
    rect.height = std::clamp(Truncate(Real(output_.width) / aspect), 1, output_.height);
    rect.y = (output_.height - rect.height) / 2;
  } else {
    rect.width = std::clamp(Truncate(aspect * Real(output_.height)), 1, output_.width);
    rect.x = (output_.width - rect.width) / 2;
  }
  return rect;
}

Rect NormalDigitalPTZ::CropShowing(Rect box) const {
  const Rect whole = GetOutputRect(GetAspect());
  if (source_.empty() || whole.size().empty() || box.size().empty()) return box;
  // The zoom draws the picture this many times as large as it is drawn whole; the crop's width sets it.
  const double across =
      static_cast<double>(output_.width) * source_.width / (static_cast<double>(box.width) * whole.width);
  const double down =
      static_cast<double>(output_.height) * source_.height / (static_cast<double>(box.height) * whole.height);
  const double zoom = std::max(1.0, std::min(across, down));
  const int32_t width = std::max(1, Within(Truncate(source_.width / zoom), source_.width));
  const int32_t height = std::max(1, Within(Truncate(source_.height / zoom), source_.height));
  const double middleX = box.x + box.width / 2.0;
  const double middleY = box.y + box.height / 2.0;
  return {Truncate(StartWithin(middleX - width / 2.0, width, source_.width)),
          Truncate(StartWithin(middleY - height / 2.0, height, source_.height)), width, height};
}

ViewRects NormalDigitalPTZ::GetViewRects() const {
  const float aspect = GetAspect();
  Rect view = GetSourceRect();
  Rect drawn = GetOutputRect(aspect);
  if (view.size().empty()) view = {view.x, view.y, source_.width, source_.height};
  if (view.size().empty() || drawn.size().empty()) return {view, drawn};
  if (view.x < 0 || view.y < 0 || view.right() > source_.width || view.bottom() > source_.height) {
    view = Rect::Whole(source_);
  }
  if (view.width == source_.width || source_.empty()) return {view, drawn};

  const float zoom = Real(source_.width) / Real(view.width);
  const float correction = SampleCorrection();
  Size shown{Truncate(Real(source_.width) / zoom), Truncate(Real(source_.height) / zoom)};
  if (drawn.y > 0) {
    const bool bars = SpreadIntoBars(drawn.y, drawn.height, zoom, output_.height);
    shown.height = bars ? source_.height : Truncate(Real(shown.width) / AspectOf(drawn.size()) / correction);
  } else if (drawn.x > 0) {
    const bool bars = SpreadIntoBars(drawn.x, drawn.width, zoom, output_.width);
    shown.width = bars ? source_.width : Truncate(AspectOf(drawn.size()) * Real(shown.height) * correction);
  } else {
    shown.height = Truncate(Real(shown.width) / aspect / correction);
  }
  // However small the crop, the view keeps a pixel each way: a picture can always show it.
  Resize(view.x, view.width, std::max(shown.width, 1), source_.width);
  Resize(view.y, view.height, std::max(shown.height, 1), source_.height);
  return {view, drawn};
}

}  // namespace hx
