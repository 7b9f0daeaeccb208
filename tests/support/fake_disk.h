#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/file.h"

namespace hx::test {

/// While it lives, the library's files share a disk that has only so much room. They are still real files.
///
/// Long stretches of zeros at a file's end become holes, so a test can write gigabytes without using them.
class FakeDisk : private Disk {
 public:
  static constexpr uint64_t kEndless = uint64_t{1} << 60;

  explicit FakeDisk(uint64_t freeBytes = kEndless) : free_(freeBytes) { ReplaceDisk(this); }
  FakeDisk(const FakeDisk&) = delete;
  FakeDisk& operator=(const FakeDisk&) = delete;
  ~FakeDisk() override { ReplaceDisk(nullptr); }

  /// Files may grow by this much in all; the write that crosses the limit is cut short. Overwriting costs nothing.
  void LeaveFree(uint64_t bytes) { free_ = bytes; }
  /// Makes every write fail, as a broken disk would, wherever it goes.
  void FailWrites(bool fail = true) { failWrites_ = fail; }
  void FailCloses(bool fail = true) { failCloses_ = fail; }

 private:
  size_t Write(int descriptor, uint64_t offset, std::span<const File::Piece> pieces) override;
  bool Reserve(int descriptor, uint64_t offset, uint64_t count) override;
  bool Close(int descriptor) override;
  std::optional<uint64_t> FreeSpace(const std::string&) override { return free_; }

  /// The bytes that a file has paid for.
  uint64_t& Allocated(int descriptor);

  uint64_t free_;
  bool failWrites_ = false;
  bool failCloses_ = false;
  std::map<int, uint64_t> allocated_;
};

}  // namespace hx::test
