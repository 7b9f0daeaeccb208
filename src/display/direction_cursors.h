#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/window.h"

namespace hx {

/// A way to move a camera, in HXAPI_PTZ_* directions: tilt +1 is up.
struct PanTilt {
  int32_t pan = 0;
  int32_t tilt = 0;

  bool operator==(const PanTilt&) const = default;
};

/// A window's cursors for the eight directions, and for none, which stands for selecting. Each direction also has a
/// form for a move that is not possible. Each cursor is loaded on first use, from "CursorArrow<n>.cur" or
/// "CursorArrow<n>Disabled.cur" in the current folder, where n counts row by row from 0 at the top left, or else from
/// the system.
class DirectionCursors {
 public:
  /// `window` must outlive this object.
  explicit DirectionCursors(ui::Window& window) : window_(window) {}

  /// kNone only without a window.
  ui::Cursor For(PanTilt direction, bool possible = true);

 private:
  /// Fills an empty `slot`.
  ui::Cursor Load(ui::Cursor& slot, const std::string& file, ui::SystemCursor fallBack);

  ui::Window& window_;
  std::array<ui::Cursor, 9> cursors_{};  // Row by row, from the top left.
  std::array<ui::Cursor, 9> disabled_{};
};

}  // namespace hx
