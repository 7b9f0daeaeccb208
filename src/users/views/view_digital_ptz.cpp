#include "users/views/view_digital_ptz.h"

#include <hxapi/ptz.h>

#include <array>

namespace hx {
namespace {

/// By sub-mode: a crop, then the three dewarped views.
constexpr std::array<int32_t, 4> kTypeOfSubMode = {HXAPI_DIGITAL_PTZ_CROP, HXAPI_DIGITAL_PTZ_DEWARP_1,
                                                   HXAPI_DIGITAL_PTZ_DEWARP_2, HXAPI_DIGITAL_PTZ_DEWARP_3};

}  // namespace

int32_t ViewDigitalPtz::GetDigitalPTZTypeForView(const char* view, int32_t pane, uint32_t kind) const {
  const ViewItem* item = views_.FindViewItem(view, pane, kind);
  if (!item) return HXAPI_FAILED;
  int32_t subMode = item->digitalPTZ.subMode;
  // Settings without a sub-mode on a camera that dewarps are for its first dewarped view.
  if (subMode == 0 && digitalPtzCameras_.GetDigitalPTZTypes(item->source) > HXAPI_DIGITAL_PTZ_CROP) subMode = 1;
  return subMode >= 0 && static_cast<size_t>(subMode) < kTypeOfSubMode.size()
             ? kTypeOfSubMode[static_cast<size_t>(subMode)]
             : 0;
}

bool ViewDigitalPtz::ApplyDigitalPTZSettingsForView(const char* view, int32_t pane, SourceId camera, uint32_t kind) {
  const ViewItem* item = views_.FindViewItem(view, pane, kind);
  if (!item || item->digitalPTZ.subMode < 0) return false;
  DigitalPTZCamera* digital = digitalPtzCameras_.Find(camera);
  if (!digital || !cameras_.FindCamera(camera)) return false;
  digital->MoveTo(item->digitalPTZ);
  return true;
}

}  // namespace hx
