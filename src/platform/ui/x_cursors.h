#pragma once

#include <array>
#include <vector>

#include "platform/ui/cursor_file.h"
#include "platform/ui/drawing.h"
#include "platform/ui/x_display.h"

namespace hx::ui {

/// The cursors of one window.
class XCursors {
 public:
  XCursors(XDisplay& display, WindowId window) : display_(display), window_(window) {}
  XCursors(const XCursors&) = delete;
  XCursors& operator=(const XCursors&) = delete;
  ~XCursors();

  Cursor Load(SystemCursor shape);
  /// kNone when the server has no cursors in colour.
  Cursor Load(const CursorImage& image);

  /// Only the last choice before Apply() is shown, so the cursor does not flicker.
  void Choose(Cursor cursor) { chosen_ = cursor; }
  void Apply();

 private:
  XDisplay& display_;
  WindowId window_;
  std::vector<xcb_cursor_t> owned_;
  std::array<Cursor, kSystemCursorCount> system_{};
  Cursor chosen_ = Cursor::kNone;
  Cursor shown_ = Cursor::kNone;
};

}  // namespace hx::ui
