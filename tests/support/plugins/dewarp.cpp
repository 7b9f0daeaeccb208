/*
 * A dewarp plug-in with predictable results. CreateDewarper makes a Dewarper, and the host then
 * works through the function table kDewarperOps: it gets an input and an output buffer, and
 * process scales the one into the other. Both buffers must have been asked for before process,
 * which takes its sizes from them. The registry is a separate static object that answers questions
 * about modes and knows nothing of the dewarpers made.
 */
#include <hxapi/plugins/dewarp.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "support/plugins/behaviour.h"

namespace hx::test {
namespace {

// The planes lie one after another, without padding between rows or planes.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bytes;
};

struct Dewarper : HXAPI_Dewarper {
  HXAPI_DewarpParameters parameters{};
  int32_t setting = 1;
  float pan = 0;
  float tilt = 0;
  float zoom = 0;
  Image input;
  Image output;

  bool planar() const { return parameters.lens == HXAPI_LAYOUT_I420 || parameters.lens == HXAPI_LAYOUT_YV12; }
  // In planar layouts every sample of every plane is one byte.
  int32_t pixelBytes() const { return planar() ? 1 : parameters.lens == HXAPI_LAYOUT_BGRX ? 4 : 3; }
  // The field holds one value, so a dewarper has at most one quirk.
  bool Has(DewarpQuirk quirk) const { return parameters.scroll == quirk; }

  // The dewarper owns the bytes. The pointer holds until the same image is offered again or the
  // dewarper is deleted. Chroma sides round up: a planar 5x3 picture takes 15 + 2 * 3 * 2 = 27
  // bytes, a 24-bit one 5 * 3 * 3 = 45.
  void Offer(Image& image, int32_t width, int32_t height, uint8_t** buffer, int32_t* pitch, int32_t* layout) const {
    image.width = width;
    image.height = height;
    image.bytes.resize(width * height * pixelBytes() + (planar() ? 2 * ((width + 1) / 2) * ((height + 1) / 2) : 0));
    *buffer = image.bytes.data();
    *pitch = width * pixelBytes();
    *layout = parameters.lens;
  }

  /// Takes the nearest sample.
  void Scale() {
    const uint8_t* from = input.bytes.data();
    uint8_t* to = output.bytes.data();
    for (int plane = 0; plane < (planar() ? 3 : 1); ++plane) {
      // Must round as Offer does, or the later planes would be read and written at the wrong
      // place.
      const auto side = [&](int32_t length) { return plane == 0 ? length : (length + 1) / 2; };
      for (int32_t y = 0; y < side(output.height); ++y) {
        // Multiplies before dividing, as integer division first would lose the fraction: from
        // height 4 to height 2, output row 1 reads input row 1 * 4 / 2 = 2. The full heights serve
        // for chroma too, whose ratio is the same.
        const uint8_t* row = from + y * input.height / output.height * side(input.width) * pixelBytes();
        for (int32_t x = 0; x < side(output.width); ++x) {
          // The column is made whole before it is multiplied by the pixel size, so a copy starts
          // at a pixel's first byte. The output has no padding either, so `to` simply runs on
          // through rows and planes.
          to = std::copy_n(row + x * input.width / output.width * pixelBytes(), pixelBytes(), to);
        }
      }
      from += side(input.width) * side(input.height) * pixelBytes();
    }
  }
};

// The cast holds because CreateDewarper makes no other type.
Dewarper& Of(HXAPI_Dewarper* self) { return *static_cast<Dewarper*>(self); }

// The axis is a template argument, so that each instance is a plain function that fits the table.
template <float Dewarper::*kAxis>
void Move(HXAPI_Dewarper* self, int32_t direction, int32_t speed) {
  // Speed 0 still moves by one step; direction -1 at speed 3 moves by -4.
  Of(self).*kAxis += static_cast<float>(direction * (speed + 1));
}

constexpr HXAPI_DewarperOps kDewarperOps{
    .destroy = [](HXAPI_Dewarper* self, int32_t) { DeleteDewarper(self); },
    .getSetting = [](HXAPI_Dewarper* self) { return Of(self).setting; },
    .setSetting = [](HXAPI_Dewarper* self, int32_t setting) { Of(self).setting = setting; },
    .testSetting = [](HXAPI_Dewarper*, int32_t setting) -> HXAPI_Bool { return setting == 1 || setting == 2; },
    .checkSetting = [](HXAPI_Dewarper*, int32_t setting) -> HXAPI_Bool { return setting == 2; },
    .canPan = [](HXAPI_Dewarper*, int32_t direction) -> HXAPI_Bool { return direction > 0; },
    .canTilt = [](HXAPI_Dewarper*, int32_t direction) -> HXAPI_Bool { return direction < 0; },
    .canZoom = [](HXAPI_Dewarper*, int32_t direction) -> HXAPI_Bool { return direction != 0; },
    .pan = Move<&Dewarper::pan>,
    .tilt = Move<&Dewarper::tilt>,
    .zoom = Move<&Dewarper::zoom>,
    .setPanTiltZoom =
        [](HXAPI_Dewarper* self, float pan, float tilt, float zoom) {
          Of(self).pan = pan;
          Of(self).tilt = tilt;
          Of(self).zoom = zoom;
        },
    .getPanTiltZoom =
        [](HXAPI_Dewarper* self, float* pan, float* tilt, float* zoom) {
          *pan = Of(self).pan;
          *tilt = Of(self).tilt;
          *zoom = Of(self).zoom;
        },
    .inputBuffer = [](HXAPI_Dewarper* self, int32_t width, int32_t height, uint8_t** buffer, int32_t* pitch,
                      int32_t* layout) -> HXAPI_Bool {
      Of(self).Offer(Of(self).input, width, height, buffer, pitch, layout);
      return !Of(self).Has(kRefusesInput);
    },
    .outputBuffer = [](HXAPI_Dewarper* self, int32_t* width, int32_t* height, uint8_t** buffer, int32_t* pitch,
                       int32_t* layout) -> HXAPI_Bool {
      // The halved size is written back, which is how the caller learns of it: 640x480 becomes
      // 320x240. The buffer is then made for that size.
      if (Of(self).Has(kHalvesView)) {
        *width /= 2;
        *height /= 2;
      }
      Of(self).Offer(Of(self).output, *width, *height, buffer, pitch, layout);
      // Still reports success, so only the null pointer tells the caller.
      if (Of(self).Has(kGivesNoBuffer)) *buffer = nullptr;
      return !Of(self).Has(kRefusesOutput);
    },
    .process = [](HXAPI_Dewarper* self) -> HXAPI_Bool {
      // Scales first, so a reported failure comes with a finished picture in the output buffer.
      Of(self).Scale();
      return !Of(self).Has(kProcessFails);
    },
    .mapValue = [](HXAPI_Dewarper*, float targetAspect, float) { return targetAspect; },
    .parameters = [](HXAPI_Dewarper* self) -> const HXAPI_DewarpParameters* { return &Of(self).parameters; },
};

// The index is the mode, so the order must follow DewarpMode. Entry 0 stands for no mode.
constexpr std::array<std::string_view, 4> kModeNames{"", "Fisheye", "OwnLens", "Flat"};

constexpr HXAPI_DewarpRegistryOps kRegistryOps{
    .isCameraSpecificMode = [](HXAPI_DewarpRegistry*, int32_t mode) -> HXAPI_Bool { return mode == kOwnLensMode; },
    .isDewarpMode = [](HXAPI_DewarpRegistry*, int32_t mode) -> HXAPI_Bool {
      return mode == kFisheyeMode || mode == kOwnLensMode;
    },
    .modeName = [](HXAPI_DewarpRegistry*,
                   int32_t mode) { return mode > 0 && mode <= kFlatMode ? kModeNames[mode].data() : nullptr; },
    .loadState = [](HXAPI_DewarpRegistry*) { return 0; },
    .modeFromName =
        [](HXAPI_DewarpRegistry*, const char* name) {
          // Compares contents, not pointers. The position found is the mode, so "Flat" gives 3; an
          // unknown name gives 0.
          const auto* found = std::ranges::find(kModeNames, name);
          return static_cast<int32_t>(found == kModeNames.end() ? 0 : found - kModeNames.begin());
        },
    .modeForCamera = [](HXAPI_DewarpRegistry*, const char*, const char* name, const char*) -> int32_t {
      return name == std::string_view("Panorama") ? kOwnLensMode : 0;
    },
};

HXAPI_DewarpRegistry registry{&kRegistryOps};

}  // namespace
}  // namespace hx::test

HXAPI_Dewarper* CreateDewarper(int32_t /*mode*/, const HXAPI_DewarpParameters* parameters) {
  // The inner braces fill the base class with the table. The parameters are copied, so the
  // caller's need not outlive this call.
  return parameters->r < 0 ? nullptr : new hx::test::Dewarper{{&hx::test::kDewarperOps}, *parameters};
}
// Deletes through the derived type, so that the image buffers are freed as well.
void DeleteDewarper(HXAPI_Dewarper* dewarper) { delete &hx::test::Of(dewarper); }
HXAPI_Bool DewarperLoaded() { return true; }
HXAPI_DewarpRegistry* GetRegister() { return &hx::test::registry; }
