/*
 * Swaps the owned object when the mode or the dewarp parameters change, and tells the two kinds
 * apart by mode alone. SetDewarp sends the normal mode to SetNormal, so a dewarp object never
 * carries it here; the cast in GetParameters depends on that.
 */
#include "decode/ptz/digital_ptz_holder.h"

#include "decode/ptz/dewarp_digital_ptz.h"
#include "decode/ptz/normal_digital_ptz.h"

namespace hx {

DigitalPTZHolder::DigitalPTZHolder() : ptz_(std::make_unique<NormalDigitalPTZ>()) {}

std::optional<DewarpParameters> DigitalPTZHolder::GetParameters() const {
  if (ptz_->GetMode() == CDigitalPTZ::kNormalMode) return std::nullopt;
  return static_cast<const DewarpDigitalPTZBase&>(*ptz_).GetParameters();
}

void DigitalPTZHolder::SetNormal() {
  if (ptz_->GetMode() != CDigitalPTZ::kNormalMode) ptz_ = std::make_unique<NormalDigitalPTZ>();
}

void DigitalPTZHolder::SetDewarp(int32_t mode, const DewarpParameters& parameters) {
  if (mode == CDigitalPTZ::kNormalMode) return SetNormal();
  // An object without a dewarper has no parameters and never matches, so the next call builds a
  // new one, which may find the plug-in loaded by then.
  if (ptz_->GetMode() == mode && GetParameters() == parameters) return;
  ptz_ = std::make_unique<DewarpDigitalPTZBase>(mode, parameters);
}

void DigitalPTZHolder::Recreate(const DigitalPTZHolder& other) {
  if (const std::optional<DewarpParameters> parameters = other.GetParameters()) {
    SetDewarp(other->GetMode(), *parameters);
  } else {
    SetNormal();
  }
}

bool DigitalPTZHolder::operator==(const DigitalPTZHolder& other) const {
  if (ptz_->GetMode() != other->GetMode() || ptz_->GetSetting() != other->GetSetting()) return false;
  if (ptz_->GetMode() == CDigitalPTZ::kNormalMode) return true;
  const std::optional<DewarpParameters> parameters = GetParameters();
  // Two empty optionals compare equal, hence the first test: without dewarpers the result is
  // false, even for a holder compared with itself.
  return parameters && parameters == other.GetParameters();
}

}  // namespace hx
