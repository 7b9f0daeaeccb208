#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hx {

/// An open file with 64-bit positions. It is unbuffered and not inherited across exec. A transfer succeeds only when
/// it is whole, and every operation on a closed file fails.
class File {
 public:
  using Piece = std::span<const uint8_t>;
  /// The most pieces that one write takes.
  static constexpr size_t kMaxPieces = 4;

  // Each gives a closed file when it fails.

  /// Opens a regular file, and nothing else, without waiting: a FIFO or a device gives a closed file.
  static File OpenForReading(const std::string& path);
  /// Creates the file with mode 0644, or empties it, for reading and writing, without waiting. What is there already
  /// must be a regular file: a folder gives a closed file with errno EISDIR, a FIFO or a device one with EINVAL.
  static File Create(const std::string& path);
  /// Creates a new file with mode 0600, named `prefix` and six more characters. On success `path` receives the name.
  static File CreateUnique(std::string_view prefix, std::string& path);

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File() { Close(); }

  [[nodiscard]] bool ReadAt(uint64_t offset, std::span<uint8_t> buffer) const;

  /// Writes the pieces one behind the other. A failure may have written their beginning.
  [[nodiscard]] bool WriteAt(uint64_t offset, std::initializer_list<Piece> pieces);
  [[nodiscard]] bool WriteAt(uint64_t offset, Piece bytes) { return WriteAt(offset, {bytes}); }

  /// Writes at position(), which only a success advances.
  [[nodiscard]] bool Write(std::initializer_list<Piece> pieces);
  [[nodiscard]] bool Write(Piece bytes) { return Write({bytes}); }

  /// Sets disk space aside for a range, without changing the size, so that writing there cannot find the disk full.
  /// False only for lack of space: a file system that cannot reserve counts as having room.
  [[nodiscard]] bool Reserve(uint64_t offset, uint64_t count);
  /// Sets the size, and gives back what was reserved beyond it.
  [[nodiscard]] bool Truncate(uint64_t size);
  /// Waits until what was written is on the disk.
  [[nodiscard]] bool Sync();
  std::optional<uint64_t> Size() const;

  /// False when the system reported an error, which may be that of an earlier write. The file is closed all the same.
  bool Close();

  bool isOpen() const { return descriptor_ >= 0; }
  /// Where Write goes on. It starts at 0; ReadAt and WriteAt neither use nor move it.
  uint64_t position() const { return position_; }
  void Seek(uint64_t position) { position_ = position; }

 private:
  explicit File(int descriptor) : descriptor_(descriptor) {}

  int descriptor_ = -1;
  uint64_t position_ = 0;
};

bool RemoveFile(const std::string& path);
bool IsFolder(const std::string& path);
/// Why a file at `path` failed, for a debug line: the system's words for errno `error`, "not a regular file" for what
/// Create refused as such, and "refused" for 0.
std::string FileErrorText(const std::string& path, int error);
/// The path from the root, for a relative one from the working folder now; nothing when that is unknown. A path that is
/// kept for later must be made absolute at once: the host may change its working folder meanwhile.
std::optional<std::string> AbsolutePath(const std::string& path);
/// The bytes that this user may still write on the volume that holds `path`.
std::optional<uint64_t> FreeSpace(const std::string& path);
/// `$TMPDIR`, else the system's temporary folder. It ends in a slash.
std::string DefaultTempFolder();

/// The system calls that a full or failing disk shows in. Tests derive from it to inject those faults. Each failure
/// leaves its reason in errno.
class Disk {
 public:
  virtual ~Disk() = default;

  /// Returns how many bytes were written; 0 is a failure.
  virtual size_t Write(int descriptor, uint64_t offset, std::span<const File::Piece> pieces);
  virtual bool Reserve(int descriptor, uint64_t offset, uint64_t count);
  virtual bool Close(int descriptor);
  virtual std::optional<uint64_t> FreeSpace(const std::string& path);
};

/// For tests: sends the files of the whole process through `disk`. Null restores the system's.
void ReplaceDisk(Disk* disk);

}  // namespace hx
