#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/settings.h"

namespace hx {
namespace {

constexpr mode_t kCreateMode = 0644;

Disk systemDisk;
std::atomic<Disk*> currentDisk{&systemDisk};

Disk& CurrentDisk() { return *currentDisk.load(std::memory_order_acquire); }

/// Repeats a system call that a signal interrupted.
template <typename SystemCall>
auto Retry(SystemCall call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

/// What is left of `pieces` after `count` bytes. It does not begin with an empty piece.
std::span<File::Piece> Skip(std::span<File::Piece> pieces, size_t count) {
  for (; !pieces.empty() && pieces.front().size() <= count; pieces = pieces.subspan(1)) count -= pieces.front().size();
  if (!pieces.empty()) pieces.front() = pieces.front().subspan(count);
  return pieces;
}

/// A closed file for a path that is not a regular file, with errno saying so.
File Refuse(const struct stat& status) {
  errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  return {};
}

}  // namespace

File File::OpenForReading(const std::string& path) {
  // A FIFO would hold the open until a writer comes, and a device may never end: only regular files are read.
  File file(Retry([&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
  struct stat status {};
  if (file.isOpen() && (fstat(file.descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) file.Close();
  return file;
}

File File::Create(const std::string& path) {
  // A device would take the bytes for something else, and opening one may already act on it, so anything that is
  // there and not a regular file is left unopened. What takes its place meanwhile is caught after the open, which
  // neither waits for a reader or a device nor empties anything before the check.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return Refuse(status);
  File file(
      Retry([&] { return open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kCreateMode); }));
  if (!file.isOpen()) return file;
  if (fstat(file.descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    file.Close();
    return Refuse(status);
  }
  if (!file.Truncate(0) || fcntl(file.descriptor_, F_SETFL, 0) != 0) file.Close();
  return file;
}

File File::CreateUnique(std::string_view prefix, std::string& path) {
  std::string name = std::string(prefix) + "XXXXXX";
  File file(mkostemp(name.data(), O_CLOEXEC));
  if (file.isOpen()) path = std::move(name);
  return file;
}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), position_(std::exchange(other.position_, 0)) {}

File& File::operator=(File&& other) noexcept {
  File taken(std::move(other));
  std::swap(descriptor_, taken.descriptor_);
  std::swap(position_, taken.position_);
  return *this;
}

bool File::ReadAt(uint64_t offset, std::span<uint8_t> buffer) const {
  while (!buffer.empty()) {
    const ssize_t count =
        Retry([&] { return pread(descriptor_, buffer.data(), buffer.size(), static_cast<off_t>(offset)); });
    if (count <= 0) return false;
    buffer = buffer.subspan(static_cast<size_t>(count));
    offset += static_cast<uint64_t>(count);
  }
  return isOpen();
}

bool File::WriteAt(uint64_t offset, std::initializer_list<Piece> pieces) {
  if (!isOpen() || pieces.size() > kMaxPieces) return false;
  std::array<Piece, kMaxPieces> copy;
  std::copy(pieces.begin(), pieces.end(), copy.begin());
  for (auto rest = Skip(std::span(copy).first(pieces.size()), 0); !rest.empty();) {
    const size_t count = CurrentDisk().Write(descriptor_, offset, rest);
    if (count == 0) return false;
    rest = Skip(rest, count);
    offset += count;
  }
  return true;
}

bool File::Write(std::initializer_list<Piece> pieces) {
  if (!WriteAt(position_, pieces)) return false;
  for (const Piece& piece : pieces) position_ += piece.size();
  return true;
}

bool File::Reserve(uint64_t offset, uint64_t count) {
  return isOpen() && CurrentDisk().Reserve(descriptor_, offset, count);
}

bool File::Truncate(uint64_t size) {
  return Retry([&] { return ftruncate(descriptor_, static_cast<off_t>(size)); }) == 0;
}

bool File::Sync() {
  return Retry([&] { return fdatasync(descriptor_); }) == 0;
}

std::optional<uint64_t> File::Size() const {
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool File::Close() {
  position_ = 0;
  return isOpen() && CurrentDisk().Close(std::exchange(descriptor_, -1));
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string FileErrorText(const std::string& path, int error) {
  if (error == 0) return "refused";
  // Create gives EINVAL for what is there and no regular file, and the system's words would blame an argument.
  struct stat status {};
  if (error == EINVAL && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return "not a regular file";
  return std::error_code(error, std::generic_category()).message();
}

std::optional<std::string> AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  return std::move(absolute).native();
}

std::optional<uint64_t> FreeSpace(const std::string& path) { return CurrentDisk().FreeSpace(path); }

std::string DefaultTempFolder() {
  std::string folder(settings::TempFolder());
  if (folder.empty()) folder = P_tmpdir;
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

size_t Disk::Write(int descriptor, uint64_t offset, std::span<const File::Piece> pieces) {
  std::array<iovec, File::kMaxPieces> vectors{};
  const size_t used = std::min(pieces.size(), vectors.size());
  for (size_t i = 0; i < used; ++i) vectors[i] = {const_cast<uint8_t*>(pieces[i].data()), pieces[i].size()};
  const ssize_t count =
      Retry([&] { return pwritev(descriptor, vectors.data(), static_cast<int>(used), static_cast<off_t>(offset)); });
  return count < 0 ? 0 : static_cast<size_t>(count);
}

bool Disk::Reserve(int descriptor, uint64_t offset, uint64_t count) {
  const int result = Retry([&] {
    return fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(count));
  });
  return result == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
}

// Linux has released the descriptor even when a signal interrupts the call.
bool Disk::Close(int descriptor) { return close(descriptor) == 0 || errno == EINTR; }

std::optional<uint64_t> Disk::FreeSpace(const std::string& path) {
  struct statvfs volume {};
  if (Retry([&] { return statvfs(path.c_str(), &volume); }) != 0) return std::nullopt;
  return uint64_t{volume.f_bavail} * volume.f_frsize;
}

void ReplaceDisk(Disk* disk) { currentDisk.store(disk ? disk : &systemDisk, std::memory_order_release); }

}  // namespace hx
