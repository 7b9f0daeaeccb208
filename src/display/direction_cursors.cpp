/*
 * Maps a direction to one of nine cursor slots and fills the slot on demand, from a file or else
 * from the system.
 */
#include "display/direction_cursors.h"

namespace hx {

ui::Cursor DirectionCursors::For(PanTilt direction, bool possible) {
  using enum ui::SystemCursor;
  constexpr ui::SystemCursor kFallBacks[] = {
      kSizeFalling,  kSizeNorthSouth, kSizeRising,    //
      kSizeWestEast, kCross,          kSizeWestEast,  //
      kSizeRising,   kSizeNorthSouth, kSizeFalling,
  };
  // Up and left (pan -1, tilt +1) gives 4 - 1 - 3 = 0, no direction gives 4, and down and right
  // gives 8.
  const auto index = static_cast<size_t>(4 + direction.pan - 3 * direction.tilt);
  const std::string name = "CursorArrow" + std::to_string(index);
  const ui::Cursor cursor = Load(cursors_.at(index), name + ".cur", kFallBacks[index]);
  if (possible) return cursor;
  const ui::Cursor disabled = Load(disabled_.at(index), name + "Disabled.cur", kNo);
  return disabled != ui::Cursor::kNone ? disabled : cursor;
}

ui::Cursor DirectionCursors::Load(ui::Cursor& slot, const std::string& file, ui::SystemCursor fallBack) {
  // A slot stays empty only if both loads fail, and is then tried again on the next call.
  if (slot == ui::Cursor::kNone) slot = window_.LoadCursorFromFile(file);
  if (slot == ui::Cursor::kNone) slot = window_.LoadCursor(fallBack);
  return slot;
}

}  // namespace hx
