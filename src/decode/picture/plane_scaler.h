#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry.h"

namespace hx {

/// One plane of 8-bit samples that someone else owns.
struct Plane {
  const uint8_t* data = nullptr;
  int32_t pitch = 0;
  Size size;

  const uint8_t* Row(int32_t row) const { return data + ptrdiff_t{row} * pitch; }
};

/// Scales a plane with linear interpolation, a few rows at a time, so that the next step finds them in the cache.
/// libyuv's scalers only work on whole planes, and allocate in every call.
class PlaneScaler {
 public:
  /// Rows of a strip may be read and written up to the next multiple of this many samples.
  static constexpr int32_t kBlock = 16;

  /// Rows in the scaler's own memory.
  struct Strip {
    uint8_t* data;
    int32_t pitch;
    Size size;

    uint8_t* Row(int32_t row) const { return data + ptrdiff_t{row} * pitch; }
    Plane plane() const { return {data, pitch, size}; }
  };

  /// `source` must outlive the calls below.
  void Start(const Plane& source, Size target);

  /// `count` rows of the scaled plane, valid until the next call. They are the source's own if nothing is scaled.
  Plane Rows(int32_t first, int32_t count);
  /// The same rows, which the caller may change.
  Strip WritableRows(int32_t first, int32_t count);

 private:
  void ScaleRow(const uint8_t* from, uint8_t* to) const;

  Plane source_;
  Size target_;
  // For each target column its left neighbour in the source, and the weight of the right one. Within a block the even
  // columns come first.
  std::vector<uint16_t> columns_;
  std::vector<uint16_t> weights_;
  std::vector<uint8_t> blendedRow_;
  std::vector<uint8_t> strip_;
};

}  // namespace hx
