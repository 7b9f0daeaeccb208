/*
 * The message loop that drives the handles' windows.
 *
 * A handle's window is an X11 child window on the display that $DISPLAY names. It belongs to the thread that created
 * it, and moves only while that thread calls HXPLAT_PumpMessages: the pump reads the handle's socket, raises its
 * events, paces playback, paints and handles the mouse. Each thread has a loop of its own, and each function here acts
 * on the calling thread's.
 *
 * The library has its own connection to the display, so the X server must already know a parent (flush and wait, as
 * XSync does) when a window is created in it. The window starts as one pixel at the parent's origin. The host moves,
 * sizes and hides it with the usual X requests.
 */
#ifndef HXAPI_PLATFORM_H
#define HXAPI_PLATFORM_H

#include <hxapi/base.h>

/** An X11 window id. 0 is no window. */
typedef uint32_t HXPLAT_Window;

/** The messages that a parent receives, besides the one that it named when it created the window. */
enum {
  /**
   * The window `wParam` has gone without HXAPI_Cleanup: with its parent, by an X request, or with the display. Its
   * handle is valid until the procedure returns, and is then freed.
   */
  HXPLAT_WM_DESTROY = 0x0002,
  /** Precedes each press of a button. `wParam` is the parent; `lParam` is 1, with the press's message in bits 16-31. */
  HXPLAT_WM_MOUSEACTIVATE = 0x0021,

  /**
   * `wParam` is a HXPLAT_VK_* code. `lParam` is 1, with the scan code in bits 16-23 and HXPLAT_KEY_* flags. The window
   * never takes the focus; it gets the keys that the X server gives it.
   */
  HXPLAT_WM_KEYDOWN = 0x0100,
  HXPLAT_WM_KEYUP = 0x0101,

  /**
   * `wParam` holds the HXPLAT_MK_* flags after the event, and `lParam` the point in the handle's window. A double click
   * comes as down, up, double click, up.
   */
  HXPLAT_WM_MOUSEMOVE = 0x0200,
  HXPLAT_WM_LBUTTONDOWN = 0x0201,
  HXPLAT_WM_LBUTTONUP = 0x0202,
  HXPLAT_WM_LBUTTONDBLCLK = 0x0203,
  HXPLAT_WM_RBUTTONDOWN = 0x0204,
  HXPLAT_WM_RBUTTONUP = 0x0205,
  HXPLAT_WM_RBUTTONDBLCLK = 0x0206,
  HXPLAT_WM_MBUTTONDOWN = 0x0207,
  HXPLAT_WM_MBUTTONUP = 0x0208,
  /** As the other mouse messages, with the wheel's turn in `wParam` too and the point on the screen. */
  HXPLAT_WM_MOUSEWHEEL = 0x020A,

  /** The first number that is free for a host's own messages. */
  HXPLAT_WM_USER = 0x0400
};

/** A mouse message's point, which may lie outside the window during a drag. */
#define HXPLAT_POINT_X(lParam) ((int16_t)(uint16_t)(uintptr_t)(lParam))
#define HXPLAT_POINT_Y(lParam) ((int16_t)(uint16_t)((uintptr_t)(lParam) >> 16))
/** The wheel's turn: HXPLAT_WHEEL_NOTCH for each notch, positive away from the user. */
#define HXPLAT_WHEEL_DELTA(wParam) HXPLAT_POINT_Y(wParam)
enum { HXPLAT_WHEEL_NOTCH = 120 };

/** What is held during a mouse message. */
enum {
  HXPLAT_MK_LBUTTON = 0x01,
  HXPLAT_MK_RBUTTON = 0x02,
  HXPLAT_MK_SHIFT = 0x04,
  HXPLAT_MK_CONTROL = 0x08,
  HXPLAT_MK_MBUTTON = 0x10
};

/** The key was down before this message: a repeat, or a release. */
#define HXPLAT_KEY_WAS_DOWN 0x40000000u
#define HXPLAT_KEY_RELEASED 0x80000000u

/** Virtual keys. A letter or digit is its upper-case ASCII code. */
enum {
  HXPLAT_VK_BACK = 0x08,
  HXPLAT_VK_TAB = 0x09,
  HXPLAT_VK_CLEAR = 0x0C,
  HXPLAT_VK_RETURN = 0x0D,
  HXPLAT_VK_SHIFT = 0x10,
  HXPLAT_VK_CONTROL = 0x11,
  HXPLAT_VK_MENU = 0x12, /**< Alt. */
  HXPLAT_VK_PAUSE = 0x13,
  HXPLAT_VK_CAPITAL = 0x14,
  HXPLAT_VK_ESCAPE = 0x1B,
  HXPLAT_VK_SPACE = 0x20,
  HXPLAT_VK_PRIOR = 0x21, /**< Page up. */
  HXPLAT_VK_NEXT = 0x22,  /**< Page down. */
  HXPLAT_VK_END = 0x23,
  HXPLAT_VK_HOME = 0x24,
  HXPLAT_VK_LEFT = 0x25,
  HXPLAT_VK_UP = 0x26,
  HXPLAT_VK_RIGHT = 0x27,
  HXPLAT_VK_DOWN = 0x28,
  HXPLAT_VK_INSERT = 0x2D,
  HXPLAT_VK_DELETE = 0x2E,
  HXPLAT_VK_NUMPAD0 = 0x60, /**< The keypad's other digits follow. */
  HXPLAT_VK_MULTIPLY = 0x6A,
  HXPLAT_VK_ADD = 0x6B,
  HXPLAT_VK_SUBTRACT = 0x6D,
  HXPLAT_VK_DECIMAL = 0x6E,
  HXPLAT_VK_DIVIDE = 0x6F,
  HXPLAT_VK_F1 = 0x70, /**< F2 to F24 follow. */
  HXPLAT_VK_NUMLOCK = 0x90,
  HXPLAT_VK_PLUS = 0xBB,
  HXPLAT_VK_COMMA = 0xBC,
  HXPLAT_VK_MINUS = 0xBD,
  HXPLAT_VK_PERIOD = 0xBE,
  HXPLAT_VK_OTHER = 0xFF /**< Only the scan code tells these apart. */
};

/**
 * Receives what the windows inside `parent` send to it. A pointer in `lParam` lives until the procedure returns. It
 * may call what an event callback may, HXAPI_Cleanup included, and must return normally.
 */
typedef void (*HXPLAT_ParentProc)(HXPLAT_Window parent, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                  void* user);

/**
 * Waits up to `timeoutMs` (0: not at all; negative: without limit) until this thread's windows have work, and does a
 * bounded amount of it. A signal does not end the wait. Returns the number of messages handled, 0 when the time ran
 * out, or -1 after a failure or when called from inside a pump.
 */
HXAPI_EXPORT int32_t HXPLAT_PumpMessages(int32_t timeoutMs);

/**
 * For a host with a loop of its own: a descriptor that is readable whenever HXPLAT_PumpMessages(0) is due. It stays the
 * same until the thread ends; never read or close it. Returns -1 when the system has no descriptor left.
 */
HXAPI_EXPORT int32_t HXPLAT_GetMessageFd(void);

/**
 * Sets the procedure of the parent `window`, before or after windows are created in it. It is kept, with `user`, until
 * it is replaced or removed by a NULL `proc`. Returns 0, or -1 for window 0.
 */
HXAPI_EXPORT int32_t HXPLAT_SetParentProc(HXPLAT_Window window, HXPLAT_ParentProc proc, void* user);

#endif
