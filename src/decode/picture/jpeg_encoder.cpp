/*
 * Compresses a picture that the caller draws into memory owned by the encoder. Canvas lays out
 * I420 planes for sides rounded up to even, and Encode fills the extra column and row from their
 * neighbours and hands the planes to TurboJPEG. Canvas has to be called and drawn into before
 * Encode, which reads the same pixels through canvas_.
 */
#include "decode/picture/jpeg_encoder.h"

#include <turbojpeg.h>

#include <algorithm>

namespace hx {
namespace {

constexpr int32_t kLowestQuality = 1;
constexpr int32_t kHighestQuality = 100;

/// The compressor reads luma in whole 2 x 2 blocks.
Size Padded(Size size) { return {size.width + size.width % 2, size.height + size.height % 2}; }

void RepeatEdgesIntoPadding(const Picture& canvas) {
  const auto [width, height] = canvas.size;
  const Size padded = Padded(canvas.size);
  if (padded.width > width) {
    for (int32_t y = 0; y < height; ++y) canvas.Row(0, y)[width] = canvas.Row(0, y)[width - 1];
  }
  // The column is filled first, so the copied row takes its corner sample along: for a 5 x 3
  // picture, 6 samples go from row 2 to row 3.
  if (padded.height > height) std::copy_n(canvas.Row(0, height - 1), padded.width, canvas.Row(0, height));
}

}  // namespace

Picture JpegEncoder::Canvas(Size size) {
  const Size padded = Padded(size);
  pixels_.Reserve(static_cast<size_t>(padded.width) * static_cast<size_t>(padded.height) * 3 / 2);
  canvas_ = Picture::InBuffer(PixelFormat::kI420, padded, pixels_.data(), padded.width);
  // The planes were laid out for the even sides. From here on the size is the true one, which
  // Encode passes on.
  canvas_.size = size;
  canvas_.fullRange = true;
  return canvas_;
}

ByteView JpegEncoder::Encode(int32_t quality) {
  if (!compressor_) compressor_.reset(tjInitCompress());
  if (!compressor_) return {};
  RepeatEdgesIntoPadding(canvas_);

  // The compressor takes its buffer to be of the worst-case size, so it cannot be given a host's.
  unsigned long length = tjBufSize(canvas_.size.width, canvas_.size.height, TJSAMP_420);
  file_.Reserve(length);
  uint8_t* file = file_.data();
  const uint8_t* planes[] = {canvas_.planes[0], canvas_.planes[1], canvas_.planes[2]};
  const int result = tjCompressFromYUVPlanes(
      compressor_.get(), planes, canvas_.size.width, canvas_.pitches.data(), canvas_.size.height, TJSAMP_420, &file,
      &length, std::clamp(quality, kLowestQuality, kHighestQuality), TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT);
  return result == 0 ? ByteView(file, length) : ByteView();
}

void JpegEncoder::Destroy::operator()(void* compressor) const { tjDestroy(compressor); }

}  // namespace hx
