#pragma once

#include <hxapi/window.h>

#include <optional>

#include "platform/ui/window.h"

namespace hx {

/// Tells a window's parent which frame is shown. The host may do anything during a notification.
class ParentNotifier {
 public:
  /// `window` must outlive this object.
  explicit ParentNotifier(const ui::Window& window) : window_(window) {}

  void SetMessageId(uint32_t id) { messageId_ = id; }

  /// `seconds` count from 1970, UTC.
  void SetShownTime(uint32_t seconds, uint16_t milliseconds);
  bool hasShownFrame() const { return shownSeconds_.has_value(); }

  void NotifyPainted() const;
  void NotifyFrameSet(uint32_t index) const;

 private:
  const ui::Window& window_;
  uint32_t messageId_ = 0;
  std::optional<uint32_t> shownSeconds_;
  HXAPI_LocalTime shownTime_{};
};

}  // namespace hx
