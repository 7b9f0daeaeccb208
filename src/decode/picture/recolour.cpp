/*
 * Recolours YUV samples in place, sixteen at a time: ChangeRange moves them between video and full
 * range, and ChangeBt709ToBt601 adds a share of the chroma to each component. Results are clamped
 * to 8 bits when stored. Whole blocks are read and written even at the end of a row, so the strips
 * need the padding that PlaneScaler gives them.
 */
#include "decode/picture/recolour.h"

#include "decode/picture/lanes.h"

namespace hx {
namespace {

using Strip = PlaneScaler::Strip;

constexpr int16_t kMiddle = 128;

// Every change adds a small correction to a sample. The factors are in 256ths, which keeps the sums within 16 bits.

constexpr int16_t In256ths(double value) { return static_cast<int16_t>(value * 256 + (value < 0 ? -0.5 : 0.5)); }

// The shift keeps the sign, so negative values round to the nearest as well: -200 gives -72 >> 8 =
// -1.
Lanes Rounded(Lanes in256ths) { return (in256ths + 128) >> 8; }

/// Where a component has its zero, and how many steps it spans.
struct Scale {
  int16_t zero;
  double span;
};
constexpr Scale kVideoLuma{16, 219};
constexpr Scale kVideoChroma{kMiddle, 224};
constexpr Scale kFullLuma{0, 255};
constexpr Scale kFullChroma{kMiddle, 255};

void Rescale(const Strip strip, Scale from, Scale to) {
  // Only the difference from 1 is multiplied, as the full factor would overflow 16 bits. From
  // video to full luma the gain is 42: a sample of 235 is 219 from zero, 219 * 42 rounds to 36,
  // and the result is 255.
  const int16_t gain = In256ths(to.span / from.span - 1);
  const auto rescale = [&](Lanes samples) {
    const Lanes distance = samples - from.zero;
    return distance + Rounded(distance * gain) + to.zero;
  };
  for (int32_t y = 0; y < strip.size.height; ++y) {
    uint8_t* row = strip.Row(y);
    for (int32_t x = 0; x < strip.size.width; x += PlaneScaler::kBlock) {
      const auto samples = SamplePairs::Load(row + x);
      SamplePairs{rescale(samples.even), rescale(samples.odd)}.Store(row + x);
    }
  }
}

/// What Cb and Cr of BT.709 add to one component on the way to BT.601: the product of the two standards' matrices.
struct Correction {
  int16_t fromCb;
  int16_t fromCr;

  // Grey, with both at 128, gets no correction. The largest luma factors, 26 and 50, give at most
  // 128 * 76 = 9728, well within a lane.
  Lanes operator()(Lanes cb, Lanes cr) const { return Rounded((cb - kMiddle) * fromCb + (cr - kMiddle) * fromCr); }
};
constexpr Correction kFullLumaCorrection{In256ths(0.1016), In256ths(0.1961)};
constexpr Correction kVideoLumaCorrection{In256ths(0.0993), In256ths(0.1917)};
constexpr Correction kCbCorrection{In256ths(-0.0101), In256ths(-0.1107)};
constexpr Correction kCrCorrection{In256ths(-0.0725), In256ths(-0.0166)};

Lanes LoadEight(const uint8_t* from) {
  using Samples = uint8_t __attribute__((vector_size(kLaneCount)));
  return __builtin_convertvector(LoadAs<Samples>(from), Lanes);
}

}  // namespace

void ChangeRange(const YuvStrips& strips, bool toFullRange) {
  for (size_t plane = 0; plane < strips.size(); ++plane) {
    const Scale video = plane == 0 ? kVideoLuma : kVideoChroma;
    const Scale full = plane == 0 ? kFullLuma : kFullChroma;
    Rescale(strips[plane], toFullRange ? video : full, toFullRange ? full : video);
  }
}

void ChangeBt709ToBt601(const YuvStrips& strips, bool fullRange) {
  const auto [luma, cb, cr] = strips;
  const Correction lumaCorrection = fullRange ? kFullLumaCorrection : kVideoLumaCorrection;
  // Luma goes first because it needs the chroma as it was, and the second loop overwrites that.
  for (int32_t y = 0; y < luma.size.height; ++y) {
    for (int32_t x = 0; x < luma.size.width; x += PlaneScaler::kBlock) {
      // Eight chroma samples serve sixteen of luma. Lane 3 belongs to columns 6 and 7, which are
      // lane 3 of `even` and of `odd`, so both get the same addition.
      const Lanes added = lumaCorrection(LoadEight(cb.Row(y / 2) + x / 2), LoadEight(cr.Row(y / 2) + x / 2));
      const auto samples = SamplePairs::Load(luma.Row(y) + x);
      SamplePairs{samples.even + added, samples.odd + added}.Store(luma.Row(y) + x);
    }
  }
  for (int32_t y = 0; y < cb.size.height; ++y) {
    for (int32_t x = 0; x < cb.size.width; x += PlaneScaler::kBlock) {
      // Both components are loaded before either is stored, since each correction is computed from
      // the old Cb and Cr.
      const auto u = SamplePairs::Load(cb.Row(y) + x);
      const auto v = SamplePairs::Load(cr.Row(y) + x);
      SamplePairs{u.even + kCbCorrection(u.even, v.even), u.odd + kCbCorrection(u.odd, v.odd)}.Store(cb.Row(y) + x);
      SamplePairs{v.even + kCrCorrection(u.even, v.even), v.odd + kCrCorrection(u.odd, v.odd)}.Store(cr.Row(y) + x);
    }
  }
}

}  // namespace hx
