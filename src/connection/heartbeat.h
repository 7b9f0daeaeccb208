#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace hx {

/// True when more than `intervalMs` has passed since the moment `sinceMs`.
inline bool HasElapsed(int64_t sinceMs, uint64_t intervalMs) {
  const int64_t elapsed = NowMs() - sinceMs;
  return elapsed > 0 && static_cast<uint64_t>(elapsed) > intervalMs;
}

/// Watches for silence from the server: one silent interval calls for a keep-alive, a second for telling the host.
class Heartbeat {
 public:
  enum class Due { kNothing, kKeepAlive, kKeepAliveAndReport };

  uint64_t intervalMs() const { return intervalMs_; }
  void SetIntervalMs(uint64_t intervalMs) { intervalMs_ = intervalMs; }

  void Restart() { sinceMs_ = NowMs(); }

  /// Returns true when the data ends a silence that was reported.
  bool OnData() {
    const bool wasReported = state_ == State::kReported;
    state_ = State::kHeard;
    Restart();
    return wasReported;
  }

  Due Check() {
    if (!HasElapsed(sinceMs_, intervalMs_)) return Due::kNothing;
    Restart();
    const bool report = state_ == State::kQuiet;
    state_ = state_ == State::kHeard ? State::kQuiet : State::kReported;
    return report ? Due::kKeepAliveAndReport : Due::kKeepAlive;
  }

 private:
  enum class State { kHeard, kQuiet, kReported };

  uint64_t intervalMs_ = 30'000;
  int64_t sinceMs_ = 0;
  State state_ = State::kQuiet;
};

}  // namespace hx
