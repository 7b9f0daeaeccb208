#pragma once

#include <optional>
#include <vector>

#include "platform/ui/socket_watch.h"
#include "platform/ui/window.h"
#include "platform/ui/x_window.h"

namespace hx::ui {

/// What a Window shares with its loop. The loop holds on to it through a handler, which may free the Window.
struct WindowState {
  struct Timer {
    uintptr_t id;
    int64_t periodMs;
    int64_t dueMs;
  };

  WindowListener* listener = nullptr;  ///< Null once the window has gone, and `native` is empty.
  std::optional<XWindow> native;
  std::optional<SocketWatch> socket;
  std::vector<Timer> timers;
};

}  // namespace hx::ui
