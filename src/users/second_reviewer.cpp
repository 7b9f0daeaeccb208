#include "users/second_reviewer.h"

namespace hx {

void SecondReviewer::ReadSecondReviewerSettings(XmlElement element) {
  present_ = static_cast<bool>(element);
  if (!present_) {
    ResetSecondReviewerSettings();
    return;
  }
  enabled_ = element.Int("Enabled") == 1;
  live_ = element.Int("Live") == 1;
  search_ = element.Int("Search") == 1;
  export_ = element.Int("Export") == 1;
}

void SecondReviewer::ResetSecondReviewerSettings() {
  enabled_ = false;
  authenticated_ = false;
}

void SecondReviewer::OnResult(int16_t status) {
  authenticated_ = status == 0;
  events_.NotifyCode(HXAPI_EVENT_SECOND_REVIEWER, status);
}

bool SecondReviewer::IsSecondReviewerRequired(Activity activity) const {
  if (!present_ || !enabled_) return false;
  switch (activity) {
    case Activity::kLive: return live_;
    case Activity::kSearch: return search_;
    case Activity::kExport: return export_;
  }
  return false;
}

}  // namespace hx
