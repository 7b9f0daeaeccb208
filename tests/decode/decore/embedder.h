#pragma once

#include <array>
#include <random>
#include <vector>

#include "decode/decore/harness.h"

namespace hx::test {

/// A block's levels in zigzag order. The DC is left to the writer; the AC levels run without a gap and stay below 16.
using ZigzagLevels = std::vector<int>;
using MacroblockLevels = std::array<ZigzagLevels, 6>;
using PictureLevels = std::vector<MacroblockLevels>;

inline decore::WatermarkOptions KeyedOptions(uint32_t enable, uint32_t mode) {
  decore::WatermarkOptions options{enable, mode};
  for (size_t i = 0; i < options.key.size(); ++i) options.key[i] = 37 * i + 11;
  return options;
}

/// Makes random pictures that carry the watermark, and writes them in the three formats. It takes only the zigzag scan
/// from the library.
class Embedder {
 public:
  Embedder(Mode format, int columns, int rows, const decore::WatermarkOptions& options)
      : format_(format), columns_(columns), rows_(rows), options_(options) {}

  /// In MPEG-4, a predicted picture has inter macroblocks, some of them not coded.
  PictureLevels Mark(bool predicted = false);
  Bytes Write(const PictureLevels& picture, bool predicted = false) const;

 private:
  void StartGroup();
  void MarkBlock(ZigzagLevels& levels, bool luma, bool intra);

  Bytes WriteMpeg4(const PictureLevels& picture, bool predicted) const;
  Bytes WriteMpeg2(const PictureLevels& picture) const;
  Bytes WriteJpeg(const PictureLevels& picture) const;

  Mode format_;
  int columns_;
  int rows_;
  decore::WatermarkOptions options_;
  std::mt19937 random_{7};
  Bytes message_;
  std::array<uint8_t, 16> digest_{};
  int bit_ = 0;
};

}  // namespace hx::test
