#pragma once

#include <map>
#include <memory>

#include "platform/ui/message.h"
#include "platform/ui/poller.h"

namespace hx::ui {

class WindowListener;
struct WindowState;
class XDisplay;

/// Turns the sockets, input, timers and paints of one thread's windows into messages. It is connected to the display
/// only while it has a window.
class MessageLoop {
 public:
  /// Groups changes to windows. When the outermost one ends, the X server is told of them and descriptor() is made to
  /// show what is now pending.
  class Batch {
   public:
    explicit Batch(MessageLoop& loop) : loop_(loop) { ++loop_.batches_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() {
      if (--loop_.batches_ == 0) loop_.Settle();
    }

   private:
    MessageLoop& loop_;
  };

  /// Made on first use. Throws when the system refuses, or the thread is ending.
  static std::shared_ptr<MessageLoop> OfThisThread();

  MessageLoop();
  ~MessageLoop();

  /// As HXPLAT_PumpMessages. The wait takes real time, whatever clock the timers run on.
  int32_t Pump(int32_t timeoutMs);
  int descriptor() const { return all_.descriptor(); }

  void SetParentProc(WindowId parent, HXPLAT_ParentProc proc, void* user);
  void SendToParent(WindowId parent, const Message& message) const;

  // For Window.

  /// Null when the window cannot be made.
  std::shared_ptr<WindowState> Add(WindowId parent, WindowListener& listener);
  /// Ends an existing window without telling its listener. The caller shares its state.
  void Remove(WindowState& window);
  bool WatchSocket(WindowState& window, int socket);

 private:
  struct ParentProc {
    HXPLAT_ParentProc proc;
    void* user;
  };

  bool Connect();
  void DispatchSockets();
  void DispatchInput();
  void DispatchTimers();
  void DispatchPaints();
  void Deliver(WindowState& window, const Message& message);
  void Lose(WindowState& window);
  void Settle();

  std::shared_ptr<WindowState> Find(WindowId id) const;
  /// Visits the windows while handlers add and remove them.
  template <typename Visit>
  void ForEachWindow(Visit visit);

  Poller readers_;
  Poller writers_;
  Alarm alarm_;  ///< Rings for the next timer, and for work that no other descriptor shows.
  Poller all_;   ///< The three above, and the display.
  std::unique_ptr<XDisplay> display_;
  std::map<WindowId, std::shared_ptr<WindowState>> windows_;
  std::map<WindowId, ParentProc> parentProcs_;
  int batches_ = 0;
  int32_t delivered_ = 0;
};

}  // namespace hx::ui
