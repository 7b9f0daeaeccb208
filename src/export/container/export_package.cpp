/*
 * Joins the index, the optional side file and the data file of a container into one file, then
 * deletes the originals. PackContainer opens the inputs, hands them to an ExportPackage and
 * decides by the result of Write which files to remove. Write puts down a provisional header,
 * appends the parts behind it, and replaces the header once all parts are in place. The inputs are
 * closed between Write and the removal.
 */
#include "export/container/export_package.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "core/bytes.h"
#include "export/container/ps_index.h"

namespace hx {
namespace {

constexpr size_t kCopyBufferSize = size_t{128} * 1024;

struct Part {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Header stores this struct as it stands, so the order and width of its fields belong to the file
// format. In the package itself the side file lies before the data.
struct Parts {
  Part index;
  Part data;
  Part sideFile;
};

/// Every number comes twice: first cut off at 32 bits, then in full.
Bytes Header(const Parts& parts) {
  const auto saturated = [](uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX)); };
  Bytes header;
  ByteWriter out(header);
  for (const Part& part : {parts.index, parts.data, parts.sideFile}) {
    out.Le(saturated(part.offset)).Le(saturated(part.size));
  }
  // The short numbers take 24 bytes. Eight zeros put the full ones at byte 32, and the header is
  // 80 bytes long whatever the values, so Write can store it twice in the same place.
  out.Zeros(sizeof(uint64_t)).Le(parts);
  return header;
}

/// Copies all of `in` to the position of `out`, and notes where it went.
bool CopyStream(File& out, const File& in, Part& part) {
  const auto size = in.Size();
  if (!size) return false;
  part = {out.position(), *size};
  Bytes buffer(kCopyBufferSize);
  for (uint64_t copied = 0; copied < part.size; copied += buffer.size()) {
    // Shrinks the buffer in the last round only: 300 KiB are copied as 128, 128 and 44 KiB. An
    // empty input skips the loop but still gets its offset.
    buffer.resize(std::min<uint64_t>(buffer.size(), part.size - copied));
    if (!in.ReadAt(copied, buffer) || !out.Write(buffer)) return false;
  }
  return true;
}

}  // namespace

ExportPackage::ExportPackage(File data, File index, File sideFile)
    : data_(std::move(data)), index_(std::move(index)), sideFile_(std::move(sideFile)) {}

PackageResult ExportPackage::Write(File out) const {
  const auto start = out.Size();
  if (!start) return PackageResult::kFailed;
  out.Seek(*start);

  // Offsets of 0 mark a package that was cut off.
  Parts parts{{0, index_.Size().value_or(0)}, {0, data_.Size().value_or(0)}, {0, sideFile_.Size().value_or(0)}};
  if (!out.Write(Header(parts))) return PackageResult::kFailed;
  if (!CopyStream(out, index_, parts.index)) return PackageResult::kIndexFailed;
  if (sideFile_.isOpen() && !CopyStream(out, sideFile_, parts.sideFile)) return PackageResult::kSideFileFailed;
  const bool whole = CopyStream(out, data_, parts.data) && out.WriteAt(*start, Header(parts)) && out.Sync();
  // Close stands first in the condition so that it also runs after a failed copy.
  return out.Close() && whole ? PackageResult::kOk : PackageResult::kFailed;
}

void ExportPackage::CloseInputs() {
  for (File* input : {&data_, &index_, &sideFile_}) input->Close();
}

PackageResult PackContainer(const std::string& dataPath, const std::string& sideFilePath,
                            const std::string& packagePath) {
  const std::string indexPath = PsIndexPath(dataPath);
  // With equal names, removing the originals at the end would delete the package itself.
  if (packagePath == dataPath || packagePath == indexPath || packagePath == sideFilePath) {
    errno = EINVAL;
    return PackageResult::kFailed;
  }
  File data = File::OpenForReading(dataPath);
  File index = File::OpenForReading(indexPath);
  File sideFile = File::OpenForReading(sideFilePath);
  if (!data.isOpen() || !index.isOpen()) return PackageResult::kFailed;
  // Asked before the file is moved away; only a side file that went into the package may be
  // deleted.
  const bool hasSideFile = sideFile.isOpen();

  File out = File::Create(packagePath);
  if (!out.isOpen()) return PackageResult::kFailed;
  ExportPackage package(std::move(data), std::move(index), std::move(sideFile));
  const PackageResult result = package.Write(std::move(out));
  package.CloseInputs();
  if (result != PackageResult::kOk) {
    // Tidying up keeps the error of the write that failed.
    const int error = errno;
    RemoveFile(packagePath);
    errno = error;
    return result;
  }
  RemoveFile(dataPath);
  RemoveFile(indexPath);
  if (hasSideFile) RemoveFile(sideFilePath);
  return result;
}

}  // namespace hx
