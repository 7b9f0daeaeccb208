// What the tests of decoding and picture output share.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "decode/decompressor.h"
#include "support/video_stream.h"

namespace hx::test {

inline Size SizeOf(const VideoStream& stream) { return {stream.options.width, stream.options.height}; }

/// A picture without padding in memory of exactly its size, so that the sanitizers see any write beyond it.
struct OwnPicture {
  OwnPicture(PixelFormat format, Size size, uint8_t fill = 0) {
    const PixelLayout& layout = *FindLayout(format);
    picture = {format, size};
    size_t offsets[3] = {};
    for (size_t plane = 0; std::cmp_less(plane, layout.planes); ++plane) {
      const Size extent = layout.PlaneExtent(plane, size);
      offsets[plane] = bytes.size();
      picture.pitches[plane] = extent.width;
      bytes.resize(bytes.size() + extent.width * extent.height, fill);
    }
    bytes.shrink_to_fit();
    for (int plane = 0; plane < layout.planes; ++plane) picture.planes[plane] = bytes.data() + offsets[plane];
  }
  OwnPicture(const OwnPicture&) = delete;

  Bytes bytes;
  Picture picture;
};

/// `source` of the current picture at `size`. By default all of it, as it is.
inline Bytes Read(CDecompressor& decoder, PixelFormat format = PixelFormat::kI420, Size size = {}, Rect source = {},
                  CDigitalPTZ* ptz = nullptr) {
  OwnPicture target(format, size.empty() ? decoder.GetSize() : size);
  EXPECT_EQ(decoder.GetPicture(target.picture, source == Rect{} ? Rect::Whole(decoder.GetSize()) : source, ptz), 0);
  return std::move(target.bytes);
}

/// A decoder that shows the last picture of `stream`.
inline CDecompressor DecodeAll(const VideoStream& stream) {
  CDecompressor decoder;
  EXPECT_TRUE(decoder.Open(stream.options.codec, SizeOf(stream)));
  for (const VideoFrame& frame : stream.frames) EXPECT_GT(decoder.Decompress(frame.data).used, 0);
  while (decoder.pendingCount() > 0) decoder.Decompress({});
  return decoder;
}

}  // namespace hx::test
