/*
 * Fills a buffer from getrandom, asking again for the rest after a short count or an interrupting
 * signal.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>

namespace hx {

bool FillRandom(std::span<uint8_t> out) {
  while (!out.empty()) {
    const ssize_t count = getrandom(out.data(), out.size(), 0);
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) out = out.subspan(static_cast<size_t>(count));
  }
  return true;
}

}  // namespace hx
