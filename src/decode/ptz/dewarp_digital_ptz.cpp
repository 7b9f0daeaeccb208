/*
 * Hands moves and settings to a dewarper object of the plug-in through its table of functions. In
 * Transform a decoded picture is converted into the dewarper's input buffer, the dewarper renders
 * into its output buffer, and that same memory, turned by 180 degrees in place, becomes the
 * caller's picture. The view is not copied, so it holds only until the dewarper writes there
 * again.
 */
#include "decode/ptz/dewarp_digital_ptz.h"

#include <hxapi/plugins/dewarp.h>
#include <libyuv/planar_functions.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace hx {
namespace {

using Ops = HXAPI_DewarperOps;
using Dewarper = std::shared_ptr<HXAPI_Dewarper>;

/// Calls an operation of the dewarper. Without one the result is nothing, false or null.
template <typename Result, typename... Parameters, typename... Arguments>
Result Forward(const Dewarper& dewarper, Result (*Ops::*operation)(HXAPI_Dewarper*, Parameters...),
               Arguments... arguments) {
  // Result() is valid for void too, so operations that return nothing take the same path and are
  // simply skipped.
  return dewarper ? (dewarper->ops->*operation)(dewarper.get(), arguments...) : Result();
}

/// A buffer as the dewarper describes it.
struct PluginBuffer {
  uint8_t* data = nullptr;
  int32_t pitch = 0;
  int32_t layout = 0;

  /// Not valid when the description makes no sense.
  Picture AsPicture(Size size) const {
    const std::optional<PixelFormat> format = FormatOfPluginLayout(layout);
    return format ? Picture::InBuffer(*format, size, data, pitch) : Picture{};
  }
};

/// The formats whose views arrive upside down, with the function that mirrors a row of each plane.
constexpr std::pair<PixelFormat, decltype(&libyuv::ARGBMirror)> kMirrors[] = {
    {PixelFormat::kI420, libyuv::I400Mirror},
    {PixelFormat::kBgra, libyuv::ARGBMirror},
    {PixelFormat::kBgr24, libyuv::RGB24Mirror},
};

}  // namespace

// The dewarper is asked for only here: an object made before the plug-in was loaded stays without
// one, yet still reports the mode it was given.
DewarpDigitalPTZBase::DewarpDigitalPTZBase(int32_t mode, const DewarpParameters& parameters)
    : mode_(mode), dewarper_(DewarpLibrary::CreateDewarper(mode, parameters)) {}

std::optional<DewarpParameters> DewarpDigitalPTZBase::GetParameters() const {
  const HXAPI_DewarpParameters* block = Forward(dewarper_, &Ops::parameters);
  return block ? std::optional(std::bit_cast<DewarpParameters>(*block)) : std::nullopt;
}

int32_t DewarpDigitalPTZBase::GetSetting() const { return dewarper_ ? Forward(dewarper_, &Ops::getSetting) : 1; }
void DewarpDigitalPTZBase::SetSetting(int32_t value) { Forward(dewarper_, &Ops::setSetting, value); }
bool DewarpDigitalPTZBase::TestSetting(int32_t value) const { return Forward(dewarper_, &Ops::testSetting, value); }
bool DewarpDigitalPTZBase::CheckSetting(int32_t value) const { return Forward(dewarper_, &Ops::checkSetting, value); }

bool DewarpDigitalPTZBase::CanPan(int32_t direction) const { return Forward(dewarper_, &Ops::canPan, direction); }
bool DewarpDigitalPTZBase::CanTilt(int32_t direction) const { return Forward(dewarper_, &Ops::canTilt, direction); }
bool DewarpDigitalPTZBase::CanZoom(int32_t direction) const { return Forward(dewarper_, &Ops::canZoom, direction); }

void DewarpDigitalPTZBase::Pan(int32_t direction, int32_t speed) { Forward(dewarper_, &Ops::pan, direction, speed); }
void DewarpDigitalPTZBase::Tilt(int32_t direction, int32_t speed) { Forward(dewarper_, &Ops::tilt, direction, speed); }
void DewarpDigitalPTZBase::Zoom(int32_t direction, int32_t speed) { Forward(dewarper_, &Ops::zoom, direction, speed); }

void DewarpDigitalPTZBase::SetPanTiltZoom(PanTiltZoom position) {
  Forward(dewarper_, &Ops::setPanTiltZoom, position.pan, position.tilt, position.zoom);
}

PanTiltZoom DewarpDigitalPTZBase::GetPanTiltZoom() const {
  PanTiltZoom position;
  Forward(dewarper_, &Ops::getPanTiltZoom, &position.pan, &position.tilt, &position.zoom);
  return position;
}

float DewarpDigitalPTZBase::MapValue(float key, float value) const {
  // Forward's 0 would be no usable aspect, so without a dewarper `value` comes back unchanged.
  return dewarper_ ? Forward(dewarper_, &Ops::mapValue, key, value) : value;
}

void DewarpDigitalPTZBase::Transform(Picture& picture, Size size) {
  if (!dewarper_) return;
  // Set first, as FillInput takes the input's size from source_.
  source_ = picture.size;
  if (!FillInput(picture)) return;

  // An odd side grows by one: 641 by 481 becomes 642 by 482.
  size = {size.width + size.width % 2, size.height + size.height % 2};
  PluginBuffer output;
  // The size goes by address: the dewarper may change it, and the view takes what comes back.
  if (!Forward(dewarper_, &Ops::outputBuffer, &size.width, &size.height, &output.data, &output.pitch, &output.layout)) {
    return;
  }
  const Picture view = output.AsPicture(size);
  if (!view.IsValid()) return;
  picture = view;
  // A second half turn of the same contents would undo the first, so only a run that reports
  // success is turned.
  if (Forward(dewarper_, &Ops::process)) TurnHalfway(view);
}

bool DewarpDigitalPTZBase::FillInput(const Picture& picture) {
  PluginBuffer input;
  return Forward(dewarper_, &Ops::inputBuffer, source_.width, source_.height, &input.data, &input.pitch,
                 &input.layout) &&
         converter_.Convert(picture, input.AsPicture(source_), {.toBt601 = true});
}

void DewarpDigitalPTZBase::TurnHalfway(const Picture& picture) {
  const auto* mirror = std::ranges::find(kMirrors, picture.format, [](const auto& entry) { return entry.first; });
  if (mirror == std::end(kMirrors)) return;

  const PixelLayout& layout = *FindLayout(picture.format);
  for (size_t plane = 0; std::cmp_less(plane, layout.planes); ++plane) {
    const auto [bytes, rows] = layout.PlaneExtent(plane, picture.size);
    const int32_t width = bytes / layout.bytesPerPixel;
    // Exactly one row long, because the copy below writes all of it: after a luma plane the vector
    // has to shrink for chroma.
    spareRow_.resize(static_cast<size_t>(bytes));
    // Works from both ends inwards. With 5 rows, 0 swaps with 4 and 1 with 3, each mirrored; row 2
    // is mirrored through the spare row onto itself. Stopping at top < bottom would leave that row
    // unmirrored.
    for (int32_t top = 0, bottom = rows - 1; top <= bottom; ++top, --bottom) {
      mirror->second(picture.Row(plane, top), 0, spareRow_.data(), 0, width, 1);
      if (top < bottom) mirror->second(picture.Row(plane, bottom), 0, picture.Row(plane, top), 0, width, 1);
      std::ranges::copy(spareRow_, picture.Row(plane, bottom));
    }
  }
}

}  // namespace hx
