#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/source_id.h"

namespace hx::api {

/// A copy of a host's list of ids. Nothing for a negative count, and for a null list that is not empty.
inline std::optional<std::vector<SourceId>> CopySourceList(const uint32_t* ids, int32_t count) {
  if (count < 0 || (count > 0 && !ids)) return std::nullopt;
  std::vector<SourceId> list(static_cast<size_t>(count));
  for (size_t i = 0; i < list.size(); ++i) list[i].value = ids[i];
  return list;
}

}  // namespace hx::api
