#pragma once

#include <cstdint>
#include <vector>

#include "core/bytes.h"
#include "export/media_format.h"

namespace hx {

struct RiffChunkHeader {
  FourCc id;
  uint32_t size;  ///< Without this header and the padding.
};

/// The zero byte that follows a chunk of odd size, or nothing.
inline ByteView RiffPadding(size_t size) {
  static constexpr uint8_t kZero = 0;
  return {&kZero, size % 2};
}

/// Lays out the beginning of a RIFF file in memory. The rest of the file is only counted.
class RiffWriter {
 public:
  explicit RiffWriter(FourCc form) { Begin("RIFF", form); }

  void Chunk(FourCc id, ByteView content) {
    ByteWriter(bytes_)
        .Le(RiffChunkHeader{id, static_cast<uint32_t>(content.size())})
        .Put(content)
        .Put(RiffPadding(content.size()));
  }

  /// Counts bytes that the caller puts into the file. Only the ends of lists may follow.
  void Skip(uint64_t size) { skipped_ += size; }

  void BeginList(FourCc type) { Begin("LIST", type); }

  void EndList() {
    const size_t content = open_.back();
    open_.pop_back();
    StoreLe(&bytes_[content - sizeof(uint32_t)], static_cast<uint32_t>(bytes_.size() - content + skipped_));
  }

  Bytes Finish() && {
    while (!open_.empty()) EndList();
    return std::move(bytes_);
  }

 private:
  void Begin(FourCc id, FourCc type) {
    ByteWriter(bytes_).Le(RiffChunkHeader{id, 0}).Le(type);
    open_.push_back(bytes_.size() - sizeof type);
  }

  Bytes bytes_;
  uint64_t skipped_ = 0;
  std::vector<size_t> open_;  // Where the content of each open list begins.
};

}  // namespace hx
