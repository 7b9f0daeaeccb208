#pragma once

#include <cstddef>
#include <optional>

#include "core/geometry.h"

namespace hx {

/// Where tile `index` lies in `target`, in the smallest layout that has `count` tiles. Nothing when no layout has that
/// many, or this one has no such tile.
std::optional<Rect> ComputeTileRect(size_t count, size_t index, Size target);

}  // namespace hx
