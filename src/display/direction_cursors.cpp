#include "display/direction_cursors.h"

#include <string>

namespace hx {

ui::Cursor DirectionCursors::For(PanTilt direction) {
  using enum ui::SystemCursor;
  constexpr ui::SystemCursor kFallBacks[] = {
      kSizeFalling,  kSizeNorthSouth, kSizeRising,    //
      kSizeWestEast, kCross,          kSizeWestEast,  //
      kSizeRising,   kSizeNorthSouth, kSizeFalling,
  };
  const auto index = static_cast<size_t>(4 + direction.pan - 3 * direction.tilt);
  ui::Cursor& cursor = cursors_.at(index);
  if (cursor == ui::Cursor::kNone) cursor = window_.LoadCursorFromFile("CursorArrow" + std::to_string(index) + ".cur");
  if (cursor == ui::Cursor::kNone) cursor = window_.LoadCursor(kFallBacks[index]);
  return cursor;
}

}  // namespace hx
