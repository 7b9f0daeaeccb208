#include "platform/ui/x_mouse.h"

#include <cstdlib>
#include <utility>

namespace hx::ui {
namespace {

constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;

struct Button {
  uint16_t mask;
  uint32_t down;
  uint32_t up;
  uint32_t doubleClick;
};

/// X's buttons 1 to 3. Its buttons 4 and 5 are the wheel.
constexpr Button kButtons[] = {
    {XCB_BUTTON_MASK_1, HXPLAT_WM_LBUTTONDOWN, HXPLAT_WM_LBUTTONUP, HXPLAT_WM_LBUTTONDBLCLK},
    {XCB_BUTTON_MASK_2, HXPLAT_WM_MBUTTONDOWN, HXPLAT_WM_MBUTTONUP, kMiddleDoubleClickMessage},
    {XCB_BUTTON_MASK_3, HXPLAT_WM_RBUTTONDOWN, HXPLAT_WM_RBUTTONUP, HXPLAT_WM_RBUTTONDBLCLK},
};

uint16_t HeldFlags(int state) {
  constexpr std::pair<int, uint16_t> kFlags[] = {{XCB_BUTTON_MASK_1, HXPLAT_MK_LBUTTON},
                                                 {XCB_BUTTON_MASK_2, HXPLAT_MK_MBUTTON},
                                                 {XCB_BUTTON_MASK_3, HXPLAT_MK_RBUTTON},
                                                 {XCB_MOD_MASK_SHIFT, HXPLAT_MK_SHIFT},
                                                 {XCB_MOD_MASK_CONTROL, HXPLAT_MK_CONTROL}};
  uint16_t flags = 0;
  for (const auto& [mask, flag] : kFlags) {
    if (state & mask) flags |= flag;
  }
  return flags;
}

}  // namespace

std::optional<Message> XMouse::Translate(uint8_t type, const xcb_button_press_event_t& event, Size windowSize) {
  origin_ = {event.root_x - event.event_x, event.root_y - event.event_y};
  const bool inside =
      event.event_x >= 0 && event.event_x < windowSize.width && event.event_y >= 0 && event.event_y < windowSize.height;
  if (!inside && !captured_) return std::nullopt;

  const auto point = static_cast<intptr_t>(PackWords(event.event_x, event.event_y));
  if (type == XCB_MOTION_NOTIFY) return Message{HXPLAT_WM_MOUSEMOVE, HeldFlags(event.state), point};

  const bool pressed = type == XCB_BUTTON_PRESS;
  if (pressed && (event.detail == XCB_BUTTON_INDEX_4 || event.detail == XCB_BUTTON_INDEX_5)) {
    const int delta = event.detail == XCB_BUTTON_INDEX_4 ? HXPLAT_WHEEL_NOTCH : -HXPLAT_WHEEL_NOTCH;
    return Message{HXPLAT_WM_MOUSEWHEEL, PackWords(HeldFlags(event.state), delta),
                   static_cast<intptr_t>(PackWords(event.root_x, event.root_y))};
  }
  if (event.detail < XCB_BUTTON_INDEX_1 || event.detail > XCB_BUTTON_INDEX_3) return std::nullopt;

  // An event's state is the one before it.
  const Button& button = kButtons[event.detail - XCB_BUTTON_INDEX_1];
  if (!pressed) return Message{button.up, HeldFlags(event.state & ~button.mask), point};
  return Message{CompletesDoubleClick(event) ? button.doubleClick : button.down, HeldFlags(event.state | button.mask),
                 point};
}

bool XMouse::CompletesDoubleClick(const xcb_button_press_event_t& press) {
  const auto first = std::exchange(firstClick_, press);
  const bool completes = first && first->detail == press.detail && press.time - first->time <= kDoubleClickMs &&
                         std::abs(press.root_x - first->root_x) <= kDoubleClickDistance &&
                         std::abs(press.root_y - first->root_y) <= kDoubleClickDistance;
  if (completes) firstClick_.reset();
  return completes;
}

}  // namespace hx::ui
