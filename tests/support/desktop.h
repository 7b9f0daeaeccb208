// A private X server for tests and benchmarks, and a host's side of it. Nothing here needs GoogleTest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "support/environment.h"

struct xcb_connection_t;

namespace hx::test {

struct Screenshot {
  ui::Size size;
  std::vector<uint32_t> pixels;  ///< 0xRRGGBB, the top row first. A cursor's have alpha too.

  uint32_t at(int x, int y) const { return pixels.at(y * size.width + x); }
  /// Writes the format that the name's extension asks for.
  void Save(const std::string& path) const;
};

/// Runs Xvfb, without a window manager, and points $DISPLAY at it. Every request is done when its call returns; the
/// library learns of it at its next pump. Failures throw std::runtime_error.
class Desktop {
 public:
  static constexpr ui::Size kScreenSize{1600, 900};

  /// The arguments go to Xvfb: {"-extension", "MIT-SHM"}.
  explicit Desktop(const std::vector<std::string>& arguments = {});
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop() { Stop(); }

  /// Ends the server under its clients.
  void Stop();

  /// A black top-level window that is shown.
  ui::WindowId MakeParent(ui::Point origin, ui::Size size);
  void Place(ui::WindowId window, ui::Point origin, ui::Size size);
  void Show(ui::WindowId window, bool shown);
  void Reparent(ui::WindowId window, ui::WindowId parent);
  void Destroy(ui::WindowId window);
  bool Exists(ui::WindowId window);

  /// Runs xdotool with these words, such as "keydown ctrl mousedown 1". Its points are on the screen.
  void Xdotool(const std::string& words);
  /// Moves the pointer to a point of a window, then runs `words`.
  void XdotoolAt(ui::WindowId window, ui::Point point, const std::string& words = "");

  /// The server may answer this before it draws what the library has just sent: compare inside PumpUntil.
  Screenshot Capture(ui::WindowId window);
  Screenshot CaptureCursor();

 private:
  pid_t server_ = 0;
  std::optional<ScopedEnv> display_;
  xcb_connection_t* connection_ = nullptr;
};

/// Records what this thread's windows send to a parent.
class ParentLog {
 public:
  explicit ParentLog(ui::WindowId parent);
  ParentLog(const ParentLog&) = delete;
  ParentLog& operator=(const ParentLog&) = delete;
  ~ParentLog();

  std::vector<ui::Message> messages;
  /// Runs inside the parent's procedure, where a pointer in lParam is still valid.
  std::function<void(const ui::Message&)> onMessage;

 private:
  ui::WindowId parent_;
};

/// Pumps this thread's messages until `done` holds. False when that takes longer than `limit` in real time.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace hx::test
