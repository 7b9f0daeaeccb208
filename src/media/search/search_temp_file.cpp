#include "media/search/search_temp_file.h"

#include <optional>
#include <utility>

namespace hx {
namespace {

int64_t WholeMiB(uint64_t bytes) { return static_cast<int64_t>(bytes >> 20); }

std::optional<std::string> AbsoluteFolder(const std::string& folder) {
  std::optional<std::string> path = AbsolutePath(folder);
  if (path && !path->ends_with('/')) *path += '/';
  return path;
}

}  // namespace

SearchTempFile::SearchTempFile() : directory_(DefaultTempFolder()) {
  if (std::optional<std::string> absolute = AbsoluteFolder(directory_)) directory_ = std::move(*absolute);
}

bool SearchTempFile::SetDirectory(int32_t limitMiB, const std::string& directory) {
  limitMiB_ = limitMiB;
  if (directory.empty()) return true;
  if (!IsFolder(directory)) return false;
  std::optional<std::string> absolute = AbsoluteFolder(directory);
  if (!absolute) return false;
  directory_ = std::move(*absolute);
  return true;
}

bool SearchTempFile::Create() {
  Close();
  file_ = File::CreateUnique(directory_ + "hxAPI", path_);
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
