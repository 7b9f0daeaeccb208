/*
 * Derives the names of an export's files from the one name that the host gives, by changing text
 * only.
 */
#include "media/export/export_paths.h"

namespace hx {
namespace {

/// Where the extension of the last component begins, or the end.
size_t ExtensionOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // In "a.d/cam" the dot belongs to the folder, so the extension is empty and begins at the end.
  return dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? path.size() : dot;
}

}  // namespace

ExportPaths MakeExportPaths(std::string_view name, uint32_t type) {
  ExportPaths paths{std::string(name)};
  if (type == kPackageExport) {
    paths.package = paths.data;
    paths.data += ".tmp";
  }
  if (type == kContainerExport || type == kPackageExport) {
    paths.sideFile = paths.data.substr(0, ExtensionOf(paths.data)) + ".xml";
    // For "a.xml" the side file becomes "a.xml.xml".
    if (paths.sideFile == paths.data) paths.sideFile += ".xml";
  }
  return paths;
}

std::string CameraFileName(const std::string& path, SourceId camera) {
  std::string name = path;
  return name.insert(ExtensionOf(name), "-" + std::to_string(camera.value));
}

}  // namespace hx
