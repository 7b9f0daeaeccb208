#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/source_id.h"

namespace hx {

/// What HXAPI_Export writes. A host may arm any other number, which ends the export at its first frame.
enum ExportType : uint32_t {
  kNoExport = 0,
  kContainerExport = 1,
  kAviExport = 2,
  kMovieExport = 3,
  kPackageExport = 4
};

/// The files of an export, from the name that the host gave.
struct ExportPaths {
  /// The container's data file, or what the AVI files and movies are named after.
  std::string data;
  /// The container's side file: empty for the other types.
  std::string sideFile;
  /// What the container's files are packed into: empty unless they are.
  std::string package;
};

/// An extension is sought in the last component of the name only, and the side file never takes the data file's name.
ExportPaths MakeExportPaths(std::string_view name, uint32_t type);

/// The file of one camera among several: "-" and its id in decimal before the extension.
std::string CameraFileName(const std::string& path, SourceId camera);

}  // namespace hx
