#pragma once

#include "core/event_sink.h"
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

  bool IsSecondReviewerRequired(Activity activity) const;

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

}  // namespace hx
