#pragma once

#include <array>

#include "platform/ui/x_canvas.h"
#include "platform/ui/x_cursors.h"
#include "platform/ui/x_display.h"
#include "platform/ui/x_mouse.h"

namespace hx::ui {

/// Owns a child window on the X server, and follows its state. The display must outlive it.
class XWindow {
 public:
  /// Makes and maps the window that the constructor takes over. 0 when the parent is unknown, or its screen has no
  /// 24-bit colour.
  static WindowId Create(XDisplay& display, WindowId parent);

  XWindow(XDisplay& display, WindowId id, WindowId parent);
  ~XWindow();

  /// Takes note of one of this window's events and returns its messages, in order. An unused one has the id 0.
  std::array<Message, 2> Translate(const XEvent& event);

  void SetInvalid(bool invalid) { invalid_ = invalid; }
  bool needsPaint() const { return invalid_ && mapped_; }

  WindowId id() const { return id_; }
  WindowId parent() const { return parent_; }
  Size size() const { return size_; }
  XCanvas& canvas() { return canvas_; }
  XCursors& cursors() { return cursors_; }
  XMouse& mouse() { return mouse_; }

 private:
  std::array<Message, 2> TranslatePointer(const XEvent& event);

  XDisplay& display_;
  WindowId id_;
  WindowId parent_;
  Size size_{1, 1};
  bool mapped_ = true;
  bool invalid_ = false;
  XCanvas canvas_;
  XCursors cursors_;
  XMouse mouse_;
};

}  // namespace hx::ui
