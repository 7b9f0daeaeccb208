#pragma once

#include <algorithm>
#include <cstdint>

#include "connection/connection.h"
#include "platform/clock.h"

namespace hx {

/// Drives the connection until `isOver()` holds, the time is up or polling fails.
template <typename Predicate>
void SelectUntil(CConnection& connection, uint64_t timeoutMs, Predicate isOver) {
  constexpr uint64_t kSliceMs = 1000;
  const int64_t startMs = NowMs();
  while (!isOver()) {
    const auto elapsedMs = static_cast<uint64_t>(NowMs() - startMs);
    if (elapsedMs > timeoutMs) return;
    const uint64_t sliceMs = std::clamp<uint64_t>(timeoutMs - elapsedMs, 1, kSliceMs);
    if (connection.Select(static_cast<uint32_t>(sliceMs)) < 0) return;
  }
}

}  // namespace hx
