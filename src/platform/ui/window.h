#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/ui/drawing.h"
#include "platform/ui/message.h"

namespace hx::ui {

class MessageLoop;
struct WindowState;
class XWindow;

/// The owner of a window. Inside either call it may destroy the window, and free it and itself.
class WindowListener {
 public:
  /// Only kCreateMessage comes from outside a pump, and pumps do not nest.
  virtual void ProcessWindowMessage(const Message& message) = 0;
  /// Called once, when the window has gone: by Destroy(), with its parent or with the display. No message follows, but
  /// the handler that called Destroy() is still running.
  virtual void OnFinalMessage() = 0;

 protected:
  ~WindowListener() = default;
};

/// A child window whose messages come from the MessageLoop of the thread that creates it. Before Create() and after its
/// end, every operation does nothing and yields zeros.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  /// Destroys the window without a final message.
  ~Window();

  /// Shows a window of one pixel at the parent's origin and sends kCreateMessage. Returns 0, having sent nothing,
  /// without a display, for an unknown parent, or when the window exists already.
  WindowId Create(WindowId parent, WindowListener& listener);
  /// Returns false when there was no window.
  bool Destroy();

  bool exists() const { return native() != nullptr; }
  WindowId id() const;
  Size size() const;

  /// Calls the parent's procedure, if it has one. The host may do anything in there.
  void SendToParent(const Message& message) const;

  /// Starts or restarts a timer on the clock of NowMs(). Ticks that were missed come as one.
  void SetTimer(uintptr_t timerId, uint32_t periodMs);
  void KillTimer(uintptr_t timerId);

  /// Reports this socket, in place of any other, by kSocketMessage. The watch keeps the connection open, so call
  /// UnwatchSocket() when closing it. Returns false when the system refuses.
  bool WatchSocket(int socket);
  void UnwatchSocket();

  /// Asks for a kPaintMessage, which comes once after all other pending messages, and only while the window is shown.
  void Invalidate();
  /// Memory for a picture of size(), with any contents, valid until the next call or the window's end. It allocates
  /// only when the window has grown. Empty when memory is short.
  Frame BeginFrame();
  /// Shows the frame that was begun last. Without this call the window keeps its contents.
  void ShowFrame();
  /// Draws lines one pixel wide over the contents.
  void DrawPolyline(std::span<const Point> points, Colour colour);

  /// While it is on, a drag that leaves the window still sends its messages.
  void SetCapture(bool on);
  /// Converts the point of the mouse message being handled.
  Point ScreenToClient(Point point) const;

  Cursor LoadCursor(SystemCursor shape);
  /// Reads a ".cur" file. kNone when it is missing or not understood.
  Cursor LoadCursorFromFile(const std::string& path);
  /// Holds until the next mouse message outside a capture, which brings back the arrow. kNone changes nothing.
  void SetCursor(Cursor cursor);

 private:
  XWindow* native() const;
  /// Runs `change` on the state of an existing window, and lets the loop catch up with it.
  template <typename Change>
  auto Modify(Change change);

  std::shared_ptr<MessageLoop> loop_;
  std::shared_ptr<WindowState> state_;
};

}  // namespace hx::ui
