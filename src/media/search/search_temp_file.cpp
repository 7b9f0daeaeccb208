#include "media/search/search_temp_file.h"

#include <filesystem>

namespace hx {
namespace {

int64_t WholeMiB(uint64_t bytes) { return static_cast<int64_t>(bytes >> 20); }

}  // namespace

bool SearchTempFile::SetDirectory(int32_t limitMiB, const std::string& directory) {
  limitMiB_ = limitMiB;
  if (directory.empty()) return true;
  if (!IsFolder(directory)) return false;
  directory_ = directory;
  return true;
}

bool SearchTempFile::Create() {
  Close();
  // A relative path would miss the file once the host has changed its working directory.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(directory_, error);
  if (!error) file_ = File::CreateUnique((folder / "hxAPI").native(), path_);
  return isOpen();
}

void SearchTempFile::Close() {
  if (!isOpen()) return;
  file_.Close();
  RemoveFile(path_);
  path_.clear();
  appends_ = 0;
  bytesSinceTest_ = 0;
}

SearchTempFile::Result SearchTempFile::Append(ByteView data, uint64_t& offset) {
  offset = file_.position();
  if (data.empty()) return Result::kStored;
  if (!file_.Write(data)) return Result::kFailed;
  bytesSinceTest_ += data.size();
  const bool isTestDue = appends_++ % kAppendsPerTest == 0 || bytesSinceTest_ >= kBytesPerTest;
  if (!isTestDue) return Result::kStored;
  bytesSinceTest_ = 0;
  return IsOverLimit() ? Result::kLimitReached : Result::kStored;
}

bool SearchTempFile::IsOverLimit() const {
  if (limitMiB_ < 0) return WholeMiB(file_.position()) > -int64_t{limitMiB_};
  const std::optional<uint64_t> free = limitMiB_ > 0 ? FreeSpace(path_) : std::nullopt;
  return free && WholeMiB(*free) < limitMiB_;
}

}  // namespace hx
