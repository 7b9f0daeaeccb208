#pragma once

#include <xcb/xcb.h>

#include "platform/ui/message.h"
#include "platform/ui/x_reply.h"

namespace hx::ui {

/// Turns key events into messages, by the display's keyboard layout.
class XKeyboard {
 public:
  explicit XKeyboard(xcb_connection_t* connection) : connection_(connection) {}

  Message Translate(const xcb_key_press_event_t& event, bool pressed, bool isRepeat);
  /// Call it when the layout has changed.
  void Forget() { layout_.reset(); }

 private:
  uint8_t VirtualKey(xcb_keycode_t key, bool numLock);

  xcb_connection_t* connection_;
  XReply<xcb_get_keyboard_mapping_reply_t> layout_;
};

}  // namespace hx::ui
