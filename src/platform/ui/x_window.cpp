/*
 * Creates a child window inside a given parent, then turns its X events into messages and keeps
 * its size, parent, mapping and need to paint up to date. `Create` comes first and yields a bare
 * id; the object built around that id destroys the window at its end. Key and pointer events are
 * handed to the keyboard and mouse translators, while the other events handled here, except a
 * destroy, only change fields.
 */
#include "platform/ui/x_window.h"

#include "platform/debug_log.h"

namespace hx::ui {
namespace {

constexpr Colour kBackground = 0xFFFFFF;
// Structure events bring the destroy, configure, map, unmap and reparent cases of `Translate`.
// Plain pointer motion is asked for, so moves arrive with no button held too.
constexpr uint32_t kEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
                             XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_POINTER_MOTION;
/// What HXPLAT_WM_MOUSEACTIVATE says was hit: a window without a frame has only its inside.
constexpr int kHitInside = 1;

// Matches the root window in the geometry reply against the roots of the setup. It waits for the
// server, and gives null if the window does not exist.
const xcb_screen_t* ScreenOf(xcb_connection_t* connection, WindowId window) {
  const auto geometry = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry) return nullptr;
  for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen)) {
    if (screen.data->root == geometry->root) return screen.data;
  }
  return nullptr;
}

}  // namespace

WindowId XWindow::Create(XDisplay& display, WindowId parent) {
  xcb_connection_t* connection = display.connection();
  const xcb_screen_t* screen = ScreenOf(connection, parent);
  const xcb_visualid_t visual = screen ? XCanvas::FindVisual(*xcb_get_setup(connection), *screen) : 0;
  if (visual == 0) {
    DebugLog("window %#x %s", parent, screen ? "is on a screen without 24-bit colour" : "does not exist");
    return 0;
  }

  // The parent may be of another depth, so nothing is inherited from it. A visual other than the screen's needs a
  // colour map to be created with, though true colour never reads it.
  const xcb_colormap_t colours = xcb_generate_id(connection);
  xcb_create_colormap(connection, XCB_COLORMAP_ALLOC_NONE, colours, screen->root, visual);
  // The server reads these in ascending order of the mask bits, whatever the order of the flags in
  // the call. The border pixel is needed although the border is 0 wide: the default copies the
  // parent's, which fails when the depths differ.
  const uint32_t values[] = {kBackground, 0, kEvents,
                             visual == screen->root_visual ? screen->default_colormap : colours};
  const WindowId id = xcb_generate_id(connection);
  xcb_create_window(connection, XCanvas::kDepth, id, parent, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
  xcb_free_colormap(connection, colours);
  // Checking the map request alone is enough: if the creation failed, the id names no window and
  // mapping it fails as well.
  return display.Succeeded(xcb_map_window_checked(connection, id)) ? id : 0;
}

XWindow::XWindow(XDisplay& display, WindowId id, WindowId parent)
    : display_(display), id_(id), parent_(parent), canvas_(display, id), cursors_(display, id) {}

// The wait lets the host's next request find the window gone.
XWindow::~XWindow() { display_.Succeeded(xcb_destroy_window_checked(display_.connection(), id_)); }

std::array<Message, 2> XWindow::Translate(const XEvent& event) {
  switch (event.type()) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
      return {display_.keyboard().Translate(event.as<xcb_key_press_event_t>(), event.type() == XCB_KEY_PRESS,
                                            event.isRepeat)};
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY: return TranslatePointer(event);
    case XCB_DESTROY_NOTIFY: return {Message{HXPLAT_WM_DESTROY}};
    // Only marks the window, so several exposures before a paint add up to one.
    case XCB_EXPOSE: invalid_ = true; break;
    case XCB_CONFIGURE_NOTIFY:
      // A new size exposes the whole window.
      size_ = {event.as<xcb_configure_notify_event_t>().width, event.as<xcb_configure_notify_event_t>().height};
      break;
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: mapped_ = event.type() == XCB_MAP_NOTIFY; break;
    case XCB_REPARENT_NOTIFY: parent_ = event.as<xcb_reparent_notify_event_t>().parent; break;
  }
  return {};
}

std::array<Message, 2> XWindow::TranslatePointer(const XEvent& event) {
  const std::optional<Message> message = mouse_.Translate(event.type(), event.as<xcb_button_press_event_t>(), size_);
  if (!message) return {};
  if (!mouse_.isCaptured()) cursors_.Choose(cursors_.Load(SystemCursor::kArrow));
  // X reports a turn of the wheel as a button press, so the message id tells it apart. Any other
  // press yields two messages, with the activation ahead of the press itself.
  if (event.type() != XCB_BUTTON_PRESS || message->id == HXPLAT_WM_MOUSEWHEEL) return {*message};
  const auto cause = static_cast<intptr_t>(PackWords(kHitInside, static_cast<int>(message->id)));
  return {Message{HXPLAT_WM_MOUSEACTIVATE, parent_, cause}, *message};
}

}  // namespace hx::ui
