#pragma once

#include <cstdint>

namespace hx {

/// Milliseconds on a monotonic clock, from an arbitrary start. Every time-out and all pacing read this one clock.
int64_t NowMs();

/// For tests: makes NowMs() call `now` throughout the process. Null restores the system's clock.
void ReplaceClock(int64_t (*now)());

}  // namespace hx
