/*
 * Clears a buffer with `explicit_bzero`; an empty one may be null.
 */
#include "platform/wipe.h"

#include <cstring>

namespace hx {

void Wipe(void* data, size_t size) {
  if (size > 0) explicit_bzero(data, size);
}

}  // namespace hx
