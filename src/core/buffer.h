#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/bytes.h"

namespace hx {

/// Reusable room for bytes. Unlike a vector it does not clear them, so room that is never written costs no memory.
class Buffer {
 public:
  /// Grows to at least `size` bytes, keeping the first `keep`.
  void Reserve(size_t size, size_t keep = 0) {
    if (size <= size_) return;
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(size);
    std::copy_n(data_.get(), keep, grown.get());
    data_ = std::move(grown);
    size_ = size;
  }

  void Release() {
    data_.reset();
    size_ = 0;
  }

  uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  ByteSpan bytes() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};

}  // namespace hx
