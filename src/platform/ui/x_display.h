#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "platform/ui/message.h"
#include "platform/ui/x_keyboard.h"
#include "platform/ui/x_reply.h"

namespace hx::ui {

/// An event or error from the X server, or none.
struct XEvent {
  XReply<xcb_generic_event_t> raw;
  bool isRepeat = false;  ///< A press of a key that is being held.

  explicit operator bool() const { return raw != nullptr; }
  uint8_t type() const { return raw->response_type & 0x7F; }
  /// True when another client made it up.
  bool isSynthetic() const { return raw->response_type != type(); }
  /// 0 for the types that no window asks for.
  WindowId window() const;

  template <typename T>
  const T& as() const {
    return *reinterpret_cast<const T*>(raw.get());
  }
};

/// A connection to the X server. Once it is broken, every request is dropped and every reply is null.
class XDisplay {
 public:
  /// Connects to the display of the environment. Null when there is none.
  static std::unique_ptr<XDisplay> Open();

  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  ~XDisplay() { xcb_disconnect(connection_); }

  /// Does not wait. A run of motions comes as its last one, and a held key as presses alone.
  XEvent NextEvent();
  /// Any request may read events ahead, and those do not make descriptor() readable.
  bool HasQueuedEvent();
  void Flush() { xcb_flush(connection_); }
  /// Waits for the outcome of a checked request.
  bool Succeeded(xcb_void_cookie_t request);
  bool HasExtension(xcb_extension_t& extension);

  xcb_connection_t* connection() const { return connection_; }
  int descriptor() const { return descriptor_; }
  bool isBroken() const { return xcb_connection_has_error(connection_) != 0; }
  XKeyboard& keyboard() { return keyboard_; }

 private:
  XDisplay();

  XEvent Take();

  xcb_connection_t* connection_;
  int descriptor_;
  XKeyboard keyboard_;
  XEvent ahead_;
};

}  // namespace hx::ui
