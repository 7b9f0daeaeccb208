#pragma once

#include <cstddef>

namespace hx {

/// Zeroes memory that held a secret, in a way that the compiler cannot drop.
void Wipe(void* data, size_t size);

}  // namespace hx
