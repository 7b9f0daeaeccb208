#pragma once

namespace hx {

/// Writes one line of at most 255 characters to standard error when the host asked for debug output, and ends it with a
/// line feed unless it has one. Any other control character is written as \xHH, so that a text of a peer in it can
/// never begin a line of its own. Never pass it a secret.
[[gnu::format(printf, 1, 2)]] void DebugLog(const char* format, ...);

}  // namespace hx
