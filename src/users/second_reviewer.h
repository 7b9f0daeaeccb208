#pragma once

#include <hxapi/users.h>

#include "connection/request_sender.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "core/xml.h"

namespace hx {

/// The server's demand that a second person consents before video is viewed, searched or exported.
class SecondReviewer {
 public:
  enum class Activity : int32_t { kLive = 0, kSearch = 1, kExport = 2 };

  explicit SecondReviewer(const EventSink& events) : events_(events) {}

  /// Takes the `SecondReviewer` child of a configuration's `Users` section, which may be absent.
  void ReadSecondReviewerSettings(XmlElement element);

  /// Takes the server's verdict on a second reviewer's password.
  void OnResult(int16_t status);

  /// A reviewer is accepted for one connection: a new one starts with nothing of the last.
  void OnClosed();

  /// True until a second reviewer is accepted, where the server's settings want one for `activity`.
  bool IsSecondReviewerRequired(Activity activity) const;

  /// Fills all but the passwords. False for a wrong size.
  bool GetSecondReviewerInfo(HXAPI_SecondReviewerInfo& info) const;

 private:
  void ResetSecondReviewerSettings();

  const EventSink& events_;
  bool present_ = false;
  bool enabled_ = false;
  bool live_ = false;
  bool search_ = false;
  bool export_ = false;
  bool authenticated_ = false;
};

/// Changes the server's second-reviewer settings, and hands it a second reviewer's passwords.
class SecondReviewerRequests {
 public:
  /// All must outlive this object.
  SecondReviewerRequests(const SecondReviewer& reviewer, const Rights& rights, RequestSender& requests)
      : reviewer_(reviewer), rights_(rights), requests_(requests) {}

  // These return the results of the exports of the same names.
  int32_t GetSecondReviewerInfo(HXAPI_SecondReviewerInfo& info) const;
  int32_t SetSecondReviewerInfo(const HXAPI_SecondReviewerInfo& info);
  int32_t SecondReviewerAuthenticate(const char* password1, const char* password2);

 private:
  const SecondReviewer& reviewer_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
