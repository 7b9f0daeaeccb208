#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "core/geometry.h"
#include "decode/picture/picture.h"

namespace hx {

/// The numbers of a camera's `Standard`.
enum class VideoCodec { kMotionJpeg, kMpeg1, kMpeg2, kH263, kMpeg4, kH264, kH265 };

/// The refusals of CDecompressor::Decompress. Other negative results are a decoder's own.
enum DecodeError : int32_t {
  kDecodeBadArgument = -2,
  kDecodeNothingPending = -3,
  kDecodeNoStartCode = -4,
  kDecodeCannotDrain = -5,
  kDecodeNoDecoder = -6,
};

/// The results of CDecompressor::GetWatermarkStatus other than 0.
enum WatermarkError : int32_t {
  kWatermarkNotChecked = -11,  ///< The decoder that checks it is not the one that is open.
  kWatermarkNotEnabled = -12,
  kWatermarkBroken = -13,  ///< Or decoding stopped on an error.
};

struct DecodeResult {
  int32_t used = 0;         ///< The bytes of input that were used, or a negative code.
  bool gotPicture = false;  ///< The current picture is a new one.
};

/// A back end of CDecompressor: one open decoder and its current picture.
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;

  /// Decodes a frame of at most INT32_MAX bytes. Empty `data` drains, and comes only while frames are pending.
  virtual DecodeResult Decode(ByteView data) = 0;
  /// Drops the pending frames. The current picture stays.
  virtual void Flush() = 0;
  virtual int32_t pendingCount() const = 0;

  virtual int32_t GetWatermarkStatus(uint32_t& /*picture*/, uint32_t& /*macroblock*/) { return kWatermarkNotChecked; }

  virtual bool HasPicture() const = 0;

  // The rest is called only while there is a picture.

  virtual Size pictureSize() const = 0;
  virtual Ratio sampleAspectRatio() const { return {}; }

  /// Lends the picture, for reading, until ReturnPicture. Nothing is lent when it cannot be described.
  virtual std::optional<Picture> BorrowPicture() = 0;
  virtual void ReturnPicture() {}
};

}  // namespace hx
