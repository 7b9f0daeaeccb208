#include "platform/ui/window.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/ui/cursor_file.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_state.h"

namespace hx::ui {

XWindow* Window::native() const { return state_ && state_->native ? &*state_->native : nullptr; }

template <typename Change>
auto Window::Modify(Change change) {
  if (!exists()) return decltype(change(*state_))();
  const MessageLoop::Batch batch(*loop_);
  return change(*state_);
}

Window::~Window() {
  if (exists()) loop_->Remove(*state_);
}

WindowId Window::Create(WindowId parent, WindowListener& listener) {
  if (exists()) return 0;
  loop_ = MessageLoop::OfThisThread();
  state_ = loop_->Add(parent, listener);
  const WindowId created = id();
  if (created != 0) listener.ProcessWindowMessage({kCreateMessage});
  return created;
}

bool Window::Destroy() {
  if (!exists()) return false;
  WindowListener& listener = *state_->listener;
  loop_->Remove(*state_);
  listener.OnFinalMessage();
  return true;
}

WindowId Window::id() const { return exists() ? native()->id() : 0; }

Size Window::size() const { return exists() ? native()->size() : Size{}; }

void Window::SendToParent(const Message& message) const {
  if (exists()) loop_->SendToParent(native()->parent(), message);
}

void Window::SetTimer(uintptr_t timerId, uint32_t periodMs) {
  KillTimer(timerId);
  const int64_t period = std::max(periodMs, 1u);
  Modify([&](WindowState& state) { state.timers.push_back({timerId, period, NowMs() + period}); });
}

void Window::KillTimer(uintptr_t timerId) {
  Modify(
      [&](WindowState& state) { std::erase_if(state.timers, [&](const auto& timer) { return timer.id == timerId; }); });
}

bool Window::WatchSocket(int socket) { return exists() && loop_->WatchSocket(*state_, socket); }

void Window::UnwatchSocket() {
  if (exists()) state_->socket.reset();
}

void Window::Invalidate() {
  Modify([](WindowState& state) { state.native->SetInvalid(true); });
}

Frame Window::BeginFrame() {
  return Modify([](WindowState& state) { return state.native->canvas().BeginFrame(state.native->size()); });
}

void Window::ShowFrame() {
  Modify([](WindowState& state) { state.native->canvas().ShowFrame(); });
}

void Window::DrawPolyline(std::span<const Point> points, Colour colour) {
  Modify([&](WindowState& state) { state.native->canvas().DrawPolyline(points, colour); });
}

void Window::SetCapture(bool on) {
  if (exists()) native()->mouse().SetCapture(on);
}

Point Window::ScreenToClient(Point point) const { return exists() ? native()->mouse().ScreenToClient(point) : Point{}; }

Cursor Window::LoadCursor(SystemCursor shape) {
  return Modify([&](WindowState& state) { return state.native->cursors().Load(shape); });
}

Cursor Window::LoadCursorFromFile(const std::string& path) {
  return Modify([&](WindowState& state) {
    const std::optional<CursorImage> image = ReadCursorFile(path);
    return image ? state.native->cursors().Load(*image) : Cursor::kNone;
  });
}

void Window::SetCursor(Cursor cursor) {
  if (cursor != Cursor::kNone) Modify([&](WindowState& state) { state.native->cursors().Choose(cursor); });
}

}  // namespace hx::ui
