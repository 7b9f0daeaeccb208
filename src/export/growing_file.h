#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/bytes.h"
#include "platform/file.h"

namespace hx {

/// A file that grows record by record and is of use only with a trailer, such as an index. It keeps disk space for
/// that trailer reserved, so a disk that fills up costs the last record and not the whole file.
class GrowingFile {
 public:
  [[nodiscard]] bool Create(const std::string& path);

  /// Appends all of the pieces or nothing. `trailerSize` bounds what Close will add once they are in.
  [[nodiscard]] bool Append(std::initializer_list<ByteView> pieces, uint64_t trailerSize = 0);
  /// Moves the end within what was appended. What lies beyond it is overwritten, or dropped by Close.
  void SetEnd(uint64_t size) { file_.Seek(size); }
  [[nodiscard]] bool Overwrite(uint64_t offset, ByteView bytes) { return file_.WriteAt(offset, bytes); }

  /// Appends the trailer, drops the remains of failed writes and closes the file, whatever fails.
  bool Close(ByteView trailer = {});

  bool isOpen() const { return file_.isOpen(); }
  uint64_t size() const { return file_.position(); }

 private:
  bool ReserveUpTo(uint64_t end);

  File file_;
  uint64_t reserved_ = 0;
};

}  // namespace hx
