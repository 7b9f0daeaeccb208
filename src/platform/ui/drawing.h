#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ui/message.h"

namespace hx::ui {

/// Pixels to draw into: blue, green, red and an unused byte, the top row first, without padding.
struct Frame {
  static constexpr size_t kBytesPerPixel = 4;

  std::span<uint8_t> bytes;
  Size size;

  size_t pitch() const { return static_cast<size_t>(size.width) * kBytesPerPixel; }
};

/// 0xRRGGBB.
using Colour = uint32_t;

/// The diagonals are named as they run from left to right.
enum class SystemCursor { kArrow, kCross, kNo, kSizeWestEast, kSizeNorthSouth, kSizeFalling, kSizeRising };
inline constexpr size_t kSystemCursorCount = static_cast<size_t>(SystemCursor::kSizeRising) + 1;

/// A cursor of the window that loaded it, which frees it.
enum class Cursor : uint32_t { kNone };

}  // namespace hx::ui
