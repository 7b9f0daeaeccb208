#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace hx {

/// Milliseconds on a monotonic clock, from an arbitrary start. Every time-out and all pacing read this one clock.
int64_t NowMs();

/// Seconds since 1970, UTC, by the machine's calendar clock. For time stamps only: it can jump.
int64_t UtcSeconds();
/// The same in milliseconds.
int64_t UtcMilliseconds();

/// For tests: makes NowMs() call `now` throughout the process. Null restores the system's clock.
void ReplaceClock(int64_t (*now)());

/// Seconds since 1970 as a date and time in the host's zone. Nothing when the year does not fit.
std::optional<std::tm> LocalTime(int64_t seconds);

}  // namespace hx
