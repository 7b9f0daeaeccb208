#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/ui/message.h"

namespace hx::ui {

/// Turns one window's pointer events into messages.
///
/// While a button is held, the server sends every pointer event to the window where it was pressed. A capture only
/// lets those from outside pass. It grabs nothing, so a host that hangs cannot lock the desktop.
class XMouse {
 public:
  /// `event` is a press, a release or a motion: the three share one layout.
  std::optional<Message> Translate(uint8_t type, const xcb_button_press_event_t& event, Size windowSize);

  void SetCapture(bool on) { captured_ = on; }
  bool isCaptured() const { return captured_; }
  Point ScreenToClient(Point point) const { return {point.x - origin_.x, point.y - origin_.y}; }

 private:
  bool CompletesDoubleClick(const xcb_button_press_event_t& press);

  bool captured_ = false;
  Point origin_;  ///< Of the window on the screen, at the last event.
  std::optional<xcb_button_press_event_t> firstClick_;
};

}  // namespace hx::ui
