/*
 * Puts a budget of free bytes in front of real files. Write and Reserve charge a file only for
 * growth beyond what it has already paid for, and both draw on the same budget.
 */
#include "support/fake_disk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hx::test {
namespace {

constexpr size_t kSmallestHole = 64 * 1024;

uint64_t SizeOf(int descriptor) { return static_cast<uint64_t>(lseek(descriptor, 0, SEEK_END)); }

bool IsHole(File::Piece bytes) {
  // Comparing the bytes with themselves shifted by one shows that all equal the first, which is
  // zero.
  return bytes.size() >= kSmallestHole && bytes[0] == 0 && std::memcmp(&bytes[0], &bytes[1], bytes.size() - 1) == 0;
}

}  // namespace

uint64_t& FakeDisk::Allocated(int descriptor) {
  return allocated_.try_emplace(descriptor, SizeOf(descriptor)).first->second;
}

size_t FakeDisk::Write(int descriptor, uint64_t offset, std::span<const File::Piece> pieces) {
  uint64_t& allocated = Allocated(descriptor);
  if (failWrites_ || offset >= allocated + free_) {
    errno = failWrites_ ? EIO : ENOSPC;
    return 0;
  }
  // With 100 bytes allocated and 10 free, 30 bytes at offset 90 are cut to 20.
  const File::Piece bytes = pieces[0].first(std::min<uint64_t>(pieces[0].size(), allocated + free_ - offset));
  const uint64_t end = offset + bytes.size();
  if (end > allocated) {
    free_ -= end - allocated;
    allocated = end;
  }
  // Only zeros at or past the end may become a hole, because ftruncate would leave existing bytes
  // unchanged or cut off those behind them.
  if (offset < SizeOf(descriptor) || !IsHole(bytes)) return Disk::Write(descriptor, offset, {&bytes, 1});
  return ftruncate(descriptor, static_cast<off_t>(end)) == 0 ? bytes.size() : 0;
}

bool FakeDisk::Reserve(int descriptor, uint64_t offset, uint64_t count) {
  uint64_t& allocated = Allocated(descriptor);
  const uint64_t growth = std::max(offset + count, allocated) - allocated;
  if (growth > free_) {
    errno = ENOSPC;
    return false;
  }
  free_ -= growth;
  allocated += growth;
  return true;
}

bool FakeDisk::Close(int descriptor) {
  // The system may give the same number to the next file, which must start with its own account.
  allocated_.erase(descriptor);
  if (!Disk::Close(descriptor)) return false;
  if (failCloses_) errno = EIO;
  return !failCloses_;
}

}  // namespace hx::test
