#include "control/ptz/digital_ptz_cameras.h"

namespace hx {

CDigitalPTZ& DigitalPTZCamera::GetDigitalPTZ(bool forMoves) {
  if (!forMoves || holder_->GetMode() == CDigitalPTZ::kNormalMode || !UsesSourceRect()) return *holder_;
  if (!crop_) {
    crop_ = std::make_unique<NormalDigitalPTZ>();
    crop_->SetEnabled(true);
  }
  return *crop_;
}

SourceId DigitalPTZCameras::Add(SourceId camera) {
  const SourceId id = ids_.Next();
  if (id.value == 0 || records_.contains(id)) return {};
  records_[id].holder()->SetEnabled(true);
  cameras_.AddAlias(id, camera);
  return id;
}

DigitalPTZCamera* DigitalPTZCameras::Find(SourceId id) {
  const auto found = records_.find(id);
  return found == records_.end() ? nullptr : &found->second;
}

}  // namespace hx
