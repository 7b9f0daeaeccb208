// One row for every export, to call each one with nothing in it.
#pragma once

#include <hxapi/hxapi.h>

#include <span>

namespace hx::test {

/// What the pointers of a call point to. Every number is 0 either way, and callbacks are null.
enum class Fill {
  kNulls,
  /// Blocks of zeros, fresh for each call and large enough for any structure: texts are empty, sizes 0.
  kZeros,
};

/// What a call leaves of a logged-in handle.
enum class Leaves {
  kConnection,
  kNoConnection,
  /// The handle is freed.
  kNoHandle,
};

struct ExportRow {
  const char* name;
  /// Calls the export with `handle` for every handle argument and the fill for all others.
  void (*call)(HXAPI_Handle handle, Fill fill);
  Leaves leaves = Leaves::kConnection;
};

/// In the order of <hxapi/hxapi.h>, one a header.
std::span<const ExportRow> ExportRows();

}  // namespace hx::test
