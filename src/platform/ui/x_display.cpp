#include "platform/ui/x_display.h"

#include <utility>

#include "platform/debug_log.h"

namespace hx::ui {
namespace {

bool IsLaterMotion(const XEvent& event, const XEvent& next) {
  return event.type() == XCB_MOTION_NOTIFY && next.type() == XCB_MOTION_NOTIFY && event.window() == next.window();
}

/// The server repeats a key as a release and a press with one time.
bool IsRepeat(const XEvent& event, const XEvent& next) {
  if (event.type() != XCB_KEY_RELEASE || next.type() != XCB_KEY_PRESS) return false;
  const auto& release = event.as<xcb_key_release_event_t>();
  const auto& press = next.as<xcb_key_press_event_t>();
  return release.detail == press.detail && release.time == press.time;
}

}  // namespace

WindowId XEvent::window() const {
  switch (type()) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: return as<xcb_button_press_event_t>().event;
    case XCB_EXPOSE: return as<xcb_expose_event_t>().window;
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_DESTROY_NOTIFY:
      // Only the server's word counts for what has become of a window.
      return isSynthetic() ? 0 : as<xcb_destroy_notify_event_t>().window;
    default: return 0;
  }
}

XDisplay::XDisplay()
    : connection_(xcb_connect(nullptr, nullptr)),
      descriptor_(xcb_get_file_descriptor(connection_)),
      keyboard_(connection_) {}

std::unique_ptr<XDisplay> XDisplay::Open() {
  std::unique_ptr<XDisplay> display(new XDisplay);
  if (!display->isBroken()) return display;
  DebugLog("cannot connect to the X display");
  return nullptr;
}

XEvent XDisplay::NextEvent() {
  XEvent event = Take();
  while (event && HasQueuedEvent() && IsLaterMotion(event, ahead_)) event = Take();
  if (!event) return event;
  // The press of a repeat may still be on its way. It arrives before the answer to any request.
  if (event.type() == XCB_KEY_RELEASE && !ahead_) Succeeded(xcb_no_operation_checked(connection_));
  if (HasQueuedEvent() && IsRepeat(event, ahead_)) return {Take().raw, true};
  if (event.type() == XCB_MAPPING_NOTIFY) keyboard_.Forget();
  return event;
}

XEvent XDisplay::Take() { return ahead_ ? std::exchange(ahead_, {}) : XEvent{Own(xcb_poll_for_event(connection_))}; }

bool XDisplay::HasQueuedEvent() {
  if (!ahead_) ahead_.raw = Own(xcb_poll_for_queued_event(connection_));
  return static_cast<bool>(ahead_);
}

bool XDisplay::Succeeded(xcb_void_cookie_t request) {
  return !Own(xcb_request_check(connection_, request)) && !isBroken();
}

// A request of an extension that the server lacks would break the connection.
bool XDisplay::HasExtension(xcb_extension_t& extension) {
  const xcb_query_extension_reply_t* reply = xcb_get_extension_data(connection_, &extension);
  return reply && reply->present;
}

}  // namespace hx::ui
