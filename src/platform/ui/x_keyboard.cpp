#include "platform/ui/x_keyboard.h"

#include <X11/keysym.h>

#include <span>

namespace hx::ui {
namespace {

/// X's key codes are the kernel's scan codes plus this.
constexpr int kScanCodeOffset = 8;

/// `count` symbols in a row that stand for as many virtual keys in a row.
struct KeyRun {
  xcb_keysym_t symbol;
  uint8_t key;
  uint8_t count = 1;
};

constexpr KeyRun kKeyRuns[] = {
    {XK_a, 'A', 26},
    {XK_A, 'A', 26},
    {XK_0, '0', 10},
    {XK_F1, HXPLAT_VK_F1, 24},
    {XK_space, HXPLAT_VK_SPACE},
    {XK_BackSpace, HXPLAT_VK_BACK},
    {XK_Tab, HXPLAT_VK_TAB},
    {XK_Return, HXPLAT_VK_RETURN},
    {XK_Escape, HXPLAT_VK_ESCAPE},
    {XK_Pause, HXPLAT_VK_PAUSE},
    {XK_Caps_Lock, HXPLAT_VK_CAPITAL},
    {XK_Num_Lock, HXPLAT_VK_NUMLOCK},
    {XK_Shift_L, HXPLAT_VK_SHIFT},
    {XK_Shift_R, HXPLAT_VK_SHIFT},
    {XK_Control_L, HXPLAT_VK_CONTROL},
    {XK_Control_R, HXPLAT_VK_CONTROL},
    {XK_Alt_L, HXPLAT_VK_MENU},
    {XK_Alt_R, HXPLAT_VK_MENU},
    {XK_Home, HXPLAT_VK_HOME, 5},
    {XK_KP_Home, HXPLAT_VK_HOME, 5},
    {XK_Prior, HXPLAT_VK_PRIOR, 3},
    {XK_KP_Prior, HXPLAT_VK_PRIOR, 3},
    {XK_Insert, HXPLAT_VK_INSERT},
    {XK_Delete, HXPLAT_VK_DELETE},
    {XK_KP_Insert, HXPLAT_VK_INSERT, 2},
    {XK_KP_Begin, HXPLAT_VK_CLEAR},
    {XK_KP_0, HXPLAT_VK_NUMPAD0, 10},
    {XK_KP_Multiply, HXPLAT_VK_MULTIPLY, 6},
    {XK_KP_Enter, HXPLAT_VK_RETURN},
    {XK_plus, HXPLAT_VK_PLUS, 4},
};

uint8_t KeyOf(xcb_keysym_t symbol) {
  for (const KeyRun& run : kKeyRuns) {
    if (symbol - run.symbol < run.count) return static_cast<uint8_t>(run.key + (symbol - run.symbol));
  }
  return HXPLAT_VK_OTHER;
}

bool IsOnKeypad(xcb_keysym_t symbol) { return symbol >= XK_KP_Space && symbol <= XK_KP_9; }

}  // namespace

Message XKeyboard::Translate(const xcb_key_press_event_t& event, bool pressed, bool isRepeat) {
  uint32_t details = PackWords(1, static_cast<uint8_t>(event.detail - kScanCodeOffset));
  if (isRepeat || !pressed) details |= HXPLAT_KEY_WAS_DOWN;
  if (!pressed) details |= HXPLAT_KEY_RELEASED;
  return {pressed ? HXPLAT_WM_KEYDOWN : HXPLAT_WM_KEYUP, VirtualKey(event.detail, event.state & XCB_MOD_MASK_2),
          static_cast<intptr_t>(details)};
}

uint8_t XKeyboard::VirtualKey(xcb_keycode_t key, bool numLock) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  if (!setup || key < setup->min_keycode) return HXPLAT_VK_OTHER;
  if (!layout_) {
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    layout_ = Own(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
    if (!layout_) return HXPLAT_VK_OTHER;
  }

  const std::span all(xcb_get_keyboard_mapping_keysyms(layout_.get()), layout_->length);
  const size_t width = layout_->keysyms_per_keycode;
  const size_t first = size_t{key} * width - size_t{setup->min_keycode} * width;
  if (first + width > all.size()) return HXPLAT_VK_OTHER;
  const auto symbols = all.subspan(first, width);
  if (numLock && width > 1 && IsOnKeypad(symbols[1])) return KeyOf(symbols[1]);
  // Some layouts have the digits, or the Latin letters, only on a later level.
  for (const xcb_keysym_t symbol : symbols) {
    if (const uint8_t virtualKey = KeyOf(symbol); virtualKey != HXPLAT_VK_OTHER) return virtualKey;
  }
  return HXPLAT_VK_OTHER;
}

}  // namespace hx::ui
