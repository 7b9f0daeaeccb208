#include "control/ptz/digital_ptz_cameras.h"

#include <hxapi/ptz.h>

#include <utility>

namespace hx {
namespace {

/// The types of dewarped views, each with its sub-mode.
constexpr std::pair<uint32_t, int32_t> kDewarpTypes[] = {
    {HXAPI_DIGITAL_PTZ_DEWARP_1, 1}, {HXAPI_DIGITAL_PTZ_DEWARP_2, 2}, {HXAPI_DIGITAL_PTZ_DEWARP_3, 3}};

int32_t Step(int32_t direction) { return direction == 1 || direction == -1 ? direction : 0; }
/// A picture's rows count downwards.
int32_t TiltStep(int32_t direction) { return -Step(direction); }

}  // namespace

CDigitalPTZ& DigitalPTZCamera::GetDigitalPTZ(bool forMoves) {
  if (!forMoves || holder_->GetMode() == CDigitalPTZ::kNormalMode || !UsesSourceRect()) return *holder_;
  if (!crop_) {
    crop_ = std::make_unique<NormalDigitalPTZ>();
    crop_->SetEnabled(true);
  }
  return *crop_;
}

void DigitalPTZCamera::Pan(int32_t direction) { GetDigitalPTZ(true).Pan(Step(direction), speeds_.pan); }
void DigitalPTZCamera::Tilt(int32_t direction) { GetDigitalPTZ(true).Tilt(TiltStep(direction), speeds_.tilt); }
void DigitalPTZCamera::Zoom(int32_t direction) { GetDigitalPTZ(true).Zoom(Step(direction), speeds_.zoom); }

int32_t DigitalPTZCamera::CanMove(int32_t pan, int32_t tilt, int32_t zoom) {
  const CDigitalPTZ& ptz = GetDigitalPTZ(true);
  if (Step(pan) != 0 && !ptz.CanPan(pan)) return HXAPI_DIGITAL_PTZ_CANNOT_PAN;
  if (Step(tilt) != 0 && !ptz.CanTilt(TiltStep(tilt))) return HXAPI_DIGITAL_PTZ_CANNOT_TILT;
  if (Step(zoom) != 0 && !ptz.CanZoom(zoom)) return HXAPI_DIGITAL_PTZ_CANNOT_ZOOM;
  return HXAPI_OK;
}

void DigitalPTZCamera::MoveTo(const DigitalPTZPreset& preset) {
  if (UsesSourceRect()) {
    GetDigitalPTZ(true).SetSourceRect(preset.rect);
  } else {
    holder_->SetPanTiltZoom(preset.angles);
  }
}

void DigitalPTZCamera::StorePosition(DigitalPTZPreset& preset) {
  preset.subMode = holder_->GetSetting();
  if (UsesSourceRect()) {
    preset.rect = GetDigitalPTZ(true).GetSourceRect();
  } else {
    preset.angles = holder_->GetPanTiltZoom();
  }
}

uint32_t DigitalPTZCameras::GetDigitalPTZTypes(SourceId camera) const {
  const DigitalPTZHolder* holder = settings_.FindHolder(camera);
  if (!holder) return 0;
  if ((*holder)->GetMode() == CDigitalPTZ::kNormalMode) return HXAPI_DIGITAL_PTZ_CROP;
  uint32_t types = 0;
  for (const auto& [type, subMode] : kDewarpTypes) {
    if ((*holder)->TestSetting(subMode)) types |= type;
  }
  return types;
}

SourceId DigitalPTZCameras::CreateDigitalPTZCamera(SourceId camera, uint32_t type) {
  const CameraRecord* source = cameras_.Find(camera);
  if (!source || (type & GetDigitalPTZTypes(camera)) == 0) return {};

  DigitalPTZCamera view;
  view.holder().Recreate(*settings_.FindHolder(camera));
  view.holder()->SetEnabled(true);
  for (const auto& [dewarpType, subMode] : kDewarpTypes) {
    if (type == dewarpType) view.holder()->SetSetting(subMode);
  }
  if (NormalDigitalPTZ* crop = view.GetCrop()) {
    // The configured size stands in until the view's first picture.
    const Size size{source->width, source->height};
    crop->AssumeSourceSize(size);
    crop->SetOutputSize(size);
    crop->SetSourceRect(Rect::Whole(size));
  }

  const SourceId id = NewDigitalPTZCameraId();
  if (id.value == 0) return {};
  records_.emplace(id, std::move(view));
  cameras_.AddAlias(id, camera);
  return id;
}

SourceId DigitalPTZCameras::NewDigitalPTZCameraId() {
  SourceId id = ids_.Next();
  while (records_.contains(id)) id = ids_.Next();
  return id;
}

bool DigitalPTZCameras::DeleteDigitalPTZCamera(SourceId id) {
  cameras_.RemoveAlias(id);
  return records_.erase(id) != 0;
}

std::optional<SourceId> DigitalPTZCameras::FirstOf(SourceId camera) const {
  for (const auto& [id, view] : records_) {
    if (cameras_.Resolve(id) == camera) return id;
  }
  return std::nullopt;
}

SourceId DigitalPTZCameras::GetDigitalPTZSourceCamera(SourceId id) const {
  return cameras_.IsAlias(id) ? cameras_.Resolve(id) : SourceId{};
}

DigitalPTZCamera* DigitalPTZCameras::Find(SourceId id) {
  const auto found = records_.find(id);
  return found == records_.end() ? nullptr : &found->second;
}

}  // namespace hx
