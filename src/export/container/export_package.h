#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"

namespace hx {

enum class PackageResult { kOk = 0, kIndexFailed = -3, kSideFileFailed = -4, kFailed = -5 };

/// Joins the files of a recording container into one, behind a header that says where each lies.
class ExportPackage {
 public:
  /// `sideFile` may be closed: the package then has none.
  ExportPackage(File data, File index, File sideFile);

  /// Appends the package to `out` and closes it. Success means that the package has reached the disk.
  PackageResult Write(File out) const;

  void CloseInputs();

 private:
  File data_;
  File index_;
  File sideFile_;
};

/// Replaces a closed container and its side file by the package `packagePath`. They all stay unless that succeeds, and
/// a package that fails is removed; errno then tells why it failed. A side file that cannot be opened, as with an empty
/// path, is left out and left alone.
PackageResult PackContainer(const std::string& dataPath, const std::string& sideFilePath,
                            const std::string& packagePath);

}  // namespace hx
