#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "platform/file.h"

namespace hx {

/// The file that holds the bytes of a search's frames. It is deleted when it is closed.
class SearchTempFile {
 public:
  enum class Result { kStored, kLimitReached, kFailed };

  /// The limit is tested at the first append, and again after so many, or sooner once so many bytes have been written
  /// since the last test: frames may be large. Empty ones do not count.
  static constexpr uint32_t kAppendsPerTest = 1000;
  static constexpr uint64_t kBytesPerTest = uint64_t{64} << 20;

  /// In the system's temporary folder.
  SearchTempFile();
  SearchTempFile(const SearchTempFile&) = delete;
  SearchTempFile& operator=(const SearchTempFile&) = delete;
  ~SearchTempFile() { Close(); }

  /// `limitMiB` is the file's largest size when negative, and the least free space when positive. It is taken even when
  /// the directory does not exist, which gives false. An empty directory keeps the present one; a relative one is
  /// taken from the working directory now.
  bool SetDirectory(int32_t limitMiB, const std::string& directory);

  /// Replaces the file by an empty one.
  bool Create();
  void Close();
  bool isOpen() const { return file_.isOpen(); }

  /// `offset` receives the place of the data.
  Result Append(ByteView data, uint64_t& offset);
  bool Read(ByteSpan buffer, uint64_t offset) const { return file_.ReadAt(offset, buffer); }

 private:
  bool IsOverLimit() const;

  std::string directory_;  ///< Absolute, and ending in '/'.
  std::string path_;
  File file_;
  int32_t limitMiB_ = 0;
  uint32_t appends_ = 0;
  uint64_t bytesSinceTest_ = 0;
};

}  // namespace hx
