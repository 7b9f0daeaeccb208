#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/window.h"

namespace hx {

/// A way to move a camera, in HXAPI_PTZ_* directions: tilt +1 is up.
struct PanTilt {
  int32_t pan = 0;
  int32_t tilt = 0;

  bool operator==(const PanTilt&) const = default;
};

/// A window's cursors for the eight directions, and for none, which stands for selecting. Each is loaded on first use.
class DirectionCursors {
 public:
  /// `window` must outlive this object.
  explicit DirectionCursors(ui::Window& window) : window_(window) {}

  ui::Cursor For(PanTilt direction);

 private:
  ui::Window& window_;
  std::array<ui::Cursor, 9> cursors_{};  // Row by row, from the top left.
};

}  // namespace hx
