#pragma once

#include <memory>

#include "core/buffer.h"
#include "core/bytes.h"
#include "decode/picture/picture.h"

namespace hx {

/// Writes baseline JPEG files with 4:2:0 sampling and the standard Huffman tables.
class JpegEncoder {
 public:
  static constexpr int32_t kMaxSide = 65500;

  /// The picture to draw into before Encode: kI420, full range, BT.601. Sides are from 1 to kMaxSide.
  Picture Canvas(Size size);

  /// The canvas as a file, valid until the next call; empty on failure. The quality is held to 1 to 100.
  ByteView Encode(int32_t quality);

 private:
  struct Destroy {
    void operator()(void* compressor) const;
  };

  std::unique_ptr<void, Destroy> compressor_;
  Picture canvas_;
  Buffer pixels_;
  Buffer file_;
};

}  // namespace hx
