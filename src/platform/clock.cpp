#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace hx {
namespace {

std::atomic<int64_t (*)()> replacement{nullptr};

}  // namespace

int64_t NowMs() {
  if (const auto now = replacement.load(std::memory_order_acquire)) return now();
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

int64_t UtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t UtcMilliseconds() {
  const auto elapsed = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void ReplaceClock(int64_t (*now)()) { replacement.store(now, std::memory_order_release); }

std::optional<std::tm> LocalTime(int64_t seconds) {
  const std::time_t time = seconds;
  std::tm local{};
  return localtime_r(&time, &local) ? std::optional(local) : std::nullopt;
}

}  // namespace hx
