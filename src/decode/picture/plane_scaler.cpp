/*
 * Scales a plane by linear interpolation in two steps: two source rows are blended into one, then
 * neighbouring samples of that row, sixteen results at a time. Start keeps the source and prepares
 * columns and weights for all rows, so it has to run before Rows or WritableRows. Rows passes the
 * source through when the sizes agree. Otherwise both fill the same strip memory, and each call
 * overwrites the result of the last.
 */
#include "decode/picture/plane_scaler.h"

#include <libyuv/planar_functions.h>

#include <algorithm>
#include <utility>

#include "decode/picture/lanes.h"

namespace hx {
namespace {

// A block is one vector of even samples and one of odd ones. The slots in Start and the steps in
// ScaleRow depend on it.
static_assert(PlaneScaler::kBlock == 2 * kLaneCount);

constexpr int kWeightBits = 8;
constexpr int32_t kFullWeight = 1 << kWeightBits;

/// Where a target sample lies in the source: `weight` / kFullWeight of the way from sample `first` to the next.
struct Position {
  int32_t first;
  int32_t weight;
};

/// Lines up the centres of the samples, so that scaling does not shift the picture.
class Axis {
 public:
  // The step is in units of 2^-32 source samples, the last position in 256ths of a sample.
  Axis(int32_t source, int32_t target)
      : step_((int64_t{source} << kFractionBits) / target), last_(int64_t{source - 1} << kWeightBits) {}

  Position At(int32_t index) const {
    constexpr int kDropped = kFractionBits - kWeightBits;
    constexpr int64_t kHalfSample = int64_t{1} << (kFractionBits - 1);
    constexpr int64_t kRounding = int64_t{1} << (kDropped - 1);
    // From 8 samples to 4 the step is 2, so index 1 lies at 2 + 1 - 0.5 = 2.5: first 2, weight
    // 128. When enlarging, the outermost positions fall outside the source and are clamped to its
    // edge samples.
    const int64_t exact = index * step_ + step_ / 2 - kHalfSample;
    const auto position = static_cast<int32_t>(std::clamp((exact + kRounding) >> kDropped, int64_t{0}, last_));
    return {position >> kWeightBits, position & (kFullWeight - 1)};
  }

 private:
  static constexpr int kFractionBits = 32;

  int64_t step_;
  int64_t last_;
};

constexpr int32_t WholeBlocks(int32_t width) {
  return (width + PlaneScaler::kBlock - 1) / PlaneScaler::kBlock * PlaneScaler::kBlock;
}

template <typename T>
void GrowTo(std::vector<T>& items, int64_t count) {
  if (std::ssize(items) < count) items.resize(static_cast<size_t>(count));
}

/// Interpolates eight samples. Each lane loads a source sample together with its right neighbour.
template <size_t... kLane>
UnsignedLanes Interpolate(const uint8_t* row, const uint16_t* columns, const uint16_t* weights,
                          std::index_sequence<kLane...>) {
  constexpr uint16_t kRounding = kFullWeight / 2;
  UnsignedLanes pairs{};
  ((pairs[kLane] = LoadAs<uint16_t>(row + columns[kLane])), ...);
  // In a little-endian word the low byte is the sample at the column and the high byte the one
  // after it. For 200 and 100 at weight 64 the sum is 51200 - 6400 + 128 = 44928, which gives 175.
  const UnsignedLanes left = pairs & 0xFF;
  const UnsignedLanes right = pairs >> 8;
  // The difference may wrap around; the sum is back within 16 bits.
  return ((left << kWeightBits) + (right - left) * LoadAs<UnsignedLanes>(weights) + kRounding) >> kWeightBits;
}

}  // namespace

void PlaneScaler::Start(const Plane& source, Size target) {
  source_ = source;
  target_ = target;
  // Without a change of width ScaleRow is not called, so the tables may keep old contents.
  if (source.size.width == target.width) return;

  const int32_t paddedWidth = WholeBlocks(target.width);
  GrowTo(columns_, paddedWidth);
  GrowTo(weights_, paddedWidth);
  // The extra byte is for a source one sample wide, where the pair load reads one beyond it. The
  // weight is 0 there, so its value does not matter.
  GrowTo(blendedRow_, source.size.width + 1);
  const Axis axis(source.size.width, target.width);
  for (int32_t x = 0; x < paddedWidth; ++x) {
    Position position = axis.At(x);
    // The last sample has no right neighbour to load.
    if (position.first > 0 && position.weight == 0) position = {position.first - 1, kFullWeight};
    const auto column = static_cast<size_t>(x);
    // Column 21 is the third odd one of its block and goes to slot 16 + 8 + 2 = 26.
    const size_t slot = column / kBlock * kBlock + column % 2 * kLaneCount + column % kBlock / 2;
    columns_[slot] = static_cast<uint16_t>(position.first);
    weights_[slot] = static_cast<uint16_t>(position.weight);
  }
}

Plane PlaneScaler::Rows(int32_t first, int32_t count) {
  if (source_.size == target_) return {source_.Row(first), source_.pitch, {target_.width, count}};
  return WritableRows(first, count).plane();
}

PlaneScaler::Strip PlaneScaler::WritableRows(int32_t first, int32_t count) {
  const int32_t pitch = WholeBlocks(target_.width);
  GrowTo(strip_, int64_t{pitch} * count);
  const Strip strip{strip_.data(), pitch, {target_.width, count}};

  const int32_t width = source_.size.width;
  const bool sameWidth = width == target_.width;
  const Axis axis(source_.size.height, target_.height);
  for (int32_t y = 0; y < count; ++y) {
    const auto [above, weight] = axis.At(first + y);
    const uint8_t* row = source_.Row(above);
    // A row of one sample is copied too, to give it a neighbour.
    if (weight != 0 || sameWidth || width == 1) {
      uint8_t* blended = sameWidth ? strip.Row(y) : blendedRow_.data();
      // The row below is touched only at a weight above 0. Axis clamps to the last row with weight
      // 0, so this never reads past the plane.
      libyuv::InterpolatePlane(row, 0, weight != 0 ? source_.Row(above + 1) : row, 0, blended, 0, width, 1, weight);
      row = blended;
    }
    if (!sameWidth) ScaleRow(row, strip.Row(y));
  }
  return strip;
}

void PlaneScaler::ScaleRow(const uint8_t* from, uint8_t* to) const {
  constexpr std::make_index_sequence<kLaneCount> kLanes;
  const uint16_t* columns = columns_.data();
  const uint16_t* weights = weights_.data();
  // The last block may run beyond the width. The pitch and the tables are rounded up to whole
  // blocks to make room for it.
  for (int32_t x = 0, width = target_.width; x < width; x += kBlock) {
    const UnsignedLanes even = Interpolate(from, columns + x, weights + x, kLanes);
    const UnsignedLanes odd = Interpolate(from, columns + x + kLaneCount, weights + x + kLaneCount, kLanes);
    const UnsignedLanes samples = even | odd << 8;
    std::memcpy(to + x, &samples, sizeof samples);
  }
}

}  // namespace hx
