#pragma once

#include <chrono>

namespace hx::test {

/// While it lives, the library's clock stands still except for Advance. One at a time; make it before the handles.
/// The fixture's own waits keep to real time.
class FakeClock {
 public:
  FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  ~FakeClock();

  /// Any thread may call it, so a server's hook can end a blocking wait.
  void Advance(std::chrono::milliseconds time);
};

}  // namespace hx::test
