#include "platform/ui/message_loop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/ui/window_state.h"
#include "platform/ui/x_display.h"

namespace hx::ui {
namespace {

// These limits keep a flood from starving timers, paints and the host. Below them, a burst is painted once.
constexpr int kMaxReadsPerRound = 16;
constexpr int kMaxEventsPerRound = 256;

}  // namespace

std::shared_ptr<MessageLoop> MessageLoop::OfThisThread() {
  // A host's exit handlers run after the thread's objects are destroyed.
  thread_local bool ended = false;
  if (ended) throw std::runtime_error("the thread's message loop has ended");
  thread_local const struct Owner {
    std::shared_ptr<MessageLoop> loop = std::make_shared<MessageLoop>();
    ~Owner() { ended = true; }
  } owner;
  return owner.loop;
}

MessageLoop::MessageLoop() {
  for (const int part : {readers_.descriptor(), writers_.descriptor(), alarm_.descriptor()}) {
    if (!all_.Add(part, Poller::Interest::kReadable, 0)) throw std::runtime_error("cannot set up a message loop");
  }
}

MessageLoop::~MessageLoop() = default;

std::shared_ptr<WindowState> MessageLoop::Find(WindowId id) const {
  const auto found = windows_.find(id);
  return found == windows_.end() ? nullptr : found->second;
}

template <typename Visit>
void MessageLoop::ForEachWindow(Visit visit) {
  // Ids grow, so this leaves the windows that handlers create to the next round.
  const WindowId last = windows_.empty() ? 0 : windows_.rbegin()->first;
  for (auto next = windows_.begin(); next != windows_.end() && next->first <= last;) {
    const auto [id, window] = *next;
    visit(*window);
    next = windows_.upper_bound(id);
  }
}

int32_t MessageLoop::Pump(int32_t timeoutMs) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  if (batches_ > 0) return -1;
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (delivered_ = 0;;) {
    {
      const Batch round(*this);
      DispatchInput();
      DispatchSockets();
      DispatchTimers();
      DispatchPaints();
    }
    if (delivered_ > 0) return delivered_;
    const auto left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now()).count();
    if (timeoutMs >= 0 && left <= 0) return 0;
    if (!all_.Wait(timeoutMs < 0 ? -1 : static_cast<int>(left))) return -1;
  }
}

void MessageLoop::SetParentProc(WindowId parent, HXPLAT_ParentProc proc, void* user) {
  if (proc) {
    parentProcs_[parent] = {proc, user};
  } else {
    parentProcs_.erase(parent);
  }
}

void MessageLoop::SendToParent(WindowId parent, const Message& message) const {
  const auto found = parentProcs_.find(parent);
  if (found != parentProcs_.end())
    found->second.proc(parent, message.id, message.wParam, message.lParam, found->second.user);
}

std::shared_ptr<WindowState> MessageLoop::Add(WindowId parent, WindowListener& listener) {
  const Batch batch(*this);
  if (!display_ && !Connect()) return nullptr;
  auto window = std::make_shared<WindowState>();
  const WindowId id = XWindow::Create(*display_, parent);
  if (id == 0) return nullptr;
  window->listener = &listener;
  window->native.emplace(*display_, id, parent);
  windows_.emplace(id, window);
  return window;
}

void MessageLoop::Remove(WindowState& window) {
  const Batch batch(*this);
  windows_.erase(window.native->id());
  window.listener = nullptr;
  window.timers.clear();
  window.socket.reset();
  window.native.reset();
}

bool MessageLoop::WatchSocket(WindowState& window, int socket) {
  if (!window.socket.emplace(socket, window.native->id(), readers_, writers_).isWatching()) window.socket.reset();
  return window.socket.has_value();
}

bool MessageLoop::Connect() {
  display_ = XDisplay::Open();
  if (display_ && !all_.Add(display_->descriptor(), Poller::Interest::kReadable, 0)) display_.reset();
  return display_ != nullptr;
}

void MessageLoop::DispatchInput() {
  if (!display_) return;
  for (int i = 0; i < kMaxEventsPerRound; ++i) {
    const XEvent event = display_->NextEvent();
    if (!event) break;
    const auto window = Find(event.window());
    if (!window) continue;
    for (const Message& message : window->native->Translate(event)) {
      if (message.id == HXPLAT_WM_DESTROY) {
        Lose(*window);
      } else if (message.id != 0) {
        Deliver(*window, message);
      }
    }
  }
  if (display_->isBroken()) ForEachWindow([&](WindowState& window) { Lose(window); });
}

void MessageLoop::DispatchSockets() {
  Poller::Keys room;
  for (const WindowId id : writers_.Ready(room)) {
    const auto window = Find(id);
    if (window && window->socket) Deliver(*window, window->socket->MessageFor(SocketEvent::kWrite));
  }
  for (int pass = 0; pass < kMaxReadsPerRound; ++pass) {
    const std::span<const WindowId> ready = readers_.Ready(room);
    if (ready.empty()) break;
    for (const WindowId id : ready) {
      // An earlier handler may have read or replaced this socket, so only a fresh look counts.
      const auto window = Find(id);
      const auto event = window && window->socket ? window->socket->Peek() : std::nullopt;
      if (!event) continue;
      const Message message = window->socket->MessageFor(*event);
      if (event == SocketEvent::kClose) window->socket.reset();
      Deliver(*window, message);
    }
  }
}

void MessageLoop::DispatchTimers() {
  const int64_t now = NowMs();
  ForEachWindow([&](WindowState& window) {
    for (;;) {
      const auto timer = std::ranges::find_if(window.timers, [&](const auto& t) { return t.dueMs <= now; });
      if (timer == window.timers.end()) return;
      timer->dueMs = now + timer->periodMs - (now - timer->dueMs) % timer->periodMs;
      Deliver(window, {kTimerMessage, timer->id});
    }
  });
}

void MessageLoop::DispatchPaints() {
  ForEachWindow([&](WindowState& window) {
    if (!window.native->needsPaint()) return;
    window.native->SetInvalid(false);
    Deliver(window, {kPaintMessage});
  });
}

void MessageLoop::Deliver(WindowState& window, const Message& message) {
  if (!window.listener) return;
  ++delivered_;
  window.listener->ProcessWindowMessage(message);
}

void MessageLoop::Lose(WindowState& window) {
  ++delivered_;
  SendToParent(window.native->parent(), {HXPLAT_WM_DESTROY, window.native->id()});
  // The host may have cleaned up in there.
  if (WindowListener* listener = window.listener) {
    Remove(window);
    listener->OnFinalMessage();
  }
}

void MessageLoop::Settle() {
  if (display_ && windows_.empty()) {
    all_.Remove(display_->descriptor());
    display_.reset();
  }

  const int64_t now = NowMs();
  std::optional<int64_t> delay;
  const auto wakeAt = [&](int64_t time) { delay = std::min(delay.value_or(INT64_MAX), time - now); };
  for (const auto& [id, window] : windows_) {
    window->native->cursors().Apply();
    if (window->native->needsPaint()) wakeAt(now);
    for (const WindowState::Timer& timer : window->timers) wakeAt(timer.dueMs);
  }
  if (display_) {
    display_->Flush();
    if (display_->HasQueuedEvent() || display_->isBroken()) wakeAt(now);
  }
  alarm_.Set(delay);
}

}  // namespace hx::ui
