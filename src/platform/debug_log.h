#pragma once

namespace hx {

/// Writes one line to standard error when the host asked for debug output. Never pass it a secret.
[[gnu::format(printf, 1, 2)]] void DebugLog(const char* format, ...);

}  // namespace hx
