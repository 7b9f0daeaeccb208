#pragma once

#include "core/bytes.h"

namespace hx {

/// Draws from the one random pool of the process, on any thread. Throws when the pool cannot be seeded.
void DrawFromSharedRandomPool(ByteSpan out);

}  // namespace hx
