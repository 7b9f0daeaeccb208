#include "users/second_reviewer.h"

namespace hx {
namespace {

/// Both passwords, or neither.
void SetPasswords(XmlNode element, const char* password1, const char* password2) {
  if (password1 && password2) element.Set("Password1", password1).Set("Password2", password2);
}

}  // namespace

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

void SecondReviewer::OnClosed() {
  present_ = live_ = search_ = export_ = false;
  ResetSecondReviewerSettings();
}

bool SecondReviewer::IsSecondReviewerRequired(Activity activity) const {
  // The server serves the gated activities to a connection whose second reviewer it accepted.
  if (!present_ || !enabled_ || authenticated_) return false;
  switch (activity) {
    case Activity::kLive: return live_;
    case Activity::kSearch: return search_;
    case Activity::kExport: return export_;
  }
  return false;
}

bool SecondReviewer::GetSecondReviewerInfo(HXAPI_SecondReviewerInfo& info) const {
  if (info.size != sizeof info) return false;
  info.supported = present_;
  info.enabled = enabled_;
  info.live = live_;
  info.search = search_;
  info.exportVideo = export_;
  info.authenticated = authenticated_;
  return true;
}

int32_t SecondReviewerRequests::GetSecondReviewerInfo(HXAPI_SecondReviewerInfo& info) const {
  if (!rights_.MayConfigure()) return HXAPI_SECOND_REVIEWER_NO_RIGHTS;
  return reviewer_.GetSecondReviewerInfo(info) ? HXAPI_OK : HXAPI_FAILED;
}

int32_t SecondReviewerRequests::SetSecondReviewerInfo(const HXAPI_SecondReviewerInfo& info) {
  if (!rights_.MayConfigure()) return HXAPI_SECOND_REVIEWER_NO_RIGHTS;
  Request request = requests_.BuildRequestEnvelope();
  const XmlNode element = XmlGetOrCreateChild(XmlGetOrCreateChild(request.body, "Users"), "SecondReviewer");
  element.Set("Enabled", info.enabled != 0);
  SetPasswords(element, info.password1, info.password2);
  element.Set("Live", info.live != 0).Set("Search", info.search != 0).Set("Export", info.exportVideo != 0);
  return requests_.SendRequest(packet::kConfigChange, request, "second reviewer") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t SecondReviewerRequests::SecondReviewerAuthenticate(const char* password1, const char* password2) {
  const Request request = requests_.BuildRequestEnvelope("Users");
  SetPasswords(XmlGetOrCreateChild(request.body, "SecondReviewer"), password1, password2);
  return requests_.SendRequest(packet::kSecondReviewerLogin, request, "second reviewer login") ? HXAPI_OK
                                                                                               : HXAPI_FAILED;
}

}  // namespace hx
