#pragma once

#include <hxapi/platform.h>

#include <cstdint>

namespace hx::ui {

using WindowId = HXPLAT_Window;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The messages that never reach a parent. <hxapi/platform.h> has the others.
inline constexpr uint32_t kCreateMessage = 0x0001;
inline constexpr uint32_t kPaintMessage = 0x000F;
inline constexpr uint32_t kTimerMessage = 0x0113;  ///< wParam is the timer's id.
inline constexpr uint32_t kMiddleDoubleClickMessage = 0x0209;
inline constexpr uint32_t kSocketMessage = HXPLAT_WM_USER;  ///< wParam is the socket, lParam a SocketEvent.

enum class SocketEvent : uint16_t {
  kRead = 0x01,   ///< Comes again as long as bytes are left.
  kWrite = 0x02,  ///< Comes once the socket is connected, and whenever room follows a write that did not fit.
  kClose = 0x20,  ///< The stream has ended or failed, and every byte before that was read. Nothing follows.
};

struct Message {
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;

  Point point() const { return {HXPLAT_POINT_X(lParam), HXPLAT_POINT_Y(lParam)}; }
  int wheelDelta() const { return HXPLAT_WHEEL_DELTA(wParam); }
  /// True when all of these HXPLAT_MK_* flags are set.
  bool holds(uintptr_t flags) const { return (wParam & flags) == flags; }
  SocketEvent socketEvent() const { return static_cast<SocketEvent>(lParam); }
  bool operator==(const Message&) const = default;
};

/// Two 16-bit halves as one parameter.
constexpr uint32_t PackWords(int low, int high) {
  return uint32_t{static_cast<uint16_t>(high)} << 16 | static_cast<uint16_t>(low);
}

}  // namespace hx::ui
