/*
 * Tells the parent window what has been painted, using one message id with a code for the event.
 * SetShownTime prepares the local time that the next NotifyPainted sends.
 */
#include "display/parent_notifier.h"

#include "platform/clock.h"

namespace hx {
namespace {

HXAPI_LocalTime MakeFrameSystemTime(int64_t seconds) {
  constexpr int kFirstYear = 1900;
  const std::optional<std::tm> local = LocalTime(seconds);
  if (!local) return {};
  const auto word = [](int value) { return static_cast<uint16_t>(value); };
  // std::tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 become year
  // 2000, month 1.
  return {.year = word(kFirstYear + local->tm_year),
          .month = word(1 + local->tm_mon),
          .day = word(local->tm_mday),
          .hour = word(local->tm_hour),
          .minute = word(local->tm_min),
          .second = word(local->tm_sec)};
}

}  // namespace

void ParentNotifier::SetShownTime(uint32_t seconds, uint16_t milliseconds) {
  // Looking up the zone can cost a system call, and most frames share their second with the one before.
  if (shownSeconds_ != seconds) shownTime_ = MakeFrameSystemTime(seconds);
  shownSeconds_ = seconds;
  shownTime_.milliseconds = milliseconds;
}

void ParentNotifier::NotifyPainted() const {
  // The parent gets a pointer to this copy, so a SetShownTime during the call cannot alter it. It
  // is valid only until SendToParent returns.
  const HXAPI_LocalTime time = shownTime_;
  window_.SendToParent({messageId_, HXAPI_WINDOW_PAINTED, reinterpret_cast<intptr_t>(&time)});
}

void ParentNotifier::NotifyFrameSet(uint32_t index) const {
  window_.SendToParent({messageId_, HXAPI_WINDOW_FRAME_SET, static_cast<intptr_t>(index)});
}

}  // namespace hx
