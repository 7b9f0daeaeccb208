#pragma once

#include <cstddef>
#include <cstdint>

#include "decode/decore/decore.h"
#include "decode/decore/picture.h"

namespace hx::decore {

constexpr bool IsValid(OutputFormat format) {
  return format >= OutputFormat::kYuy2 && format <= OutputFormat::kRgb565TopDown;
}

/// How samples span a byte: the studio range of ITU-R BT.601 (luma from 16 to 235), as MPEG video has it, or the full
/// range, as JPEG images have it.
enum class SampleRange { kStudio, kFull };

/// The way from a decoded picture to the caller's format.
class OutputConversion {
 public:
  /// An unknown format keeps the pixel layout and makes the rows top-down.
  void SetOutputFormat(OutputFormat format);
  /// For the pictures to come. The studio range holds until it is set.
  void SetSampleRange(SampleRange range) { range_ = range; }

  /// Whether a picture of that size can be written to `size` bytes with that stride.
  bool Fits(int width, int height, size_t size, int stride) const;

  /// Converts the top left `width` by `height` samples of a picture whose own width is a multiple of 16.
  void Convert(const Picture& source, int width, int height, uint8_t* destination, int stride) const;

 private:
  size_t layout_ = 0;
  bool bottomUp_ = false;
  SampleRange range_ = SampleRange::kStudio;
};

}  // namespace hx::decore
