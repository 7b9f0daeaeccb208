/*
 * Writes a planar picture with halved chroma into a caller's buffer as packed YUV, YV12 or RGB.
 * Setting the format selects a table entry, and a conversion bundles its arguments into a job for
 * that entry's function. Packed formats share one row loop that handles eight pixels at a time and
 * takes the packing step as a template argument, while YV12 only copies planes. Convert checks no
 * sizes, so ask Fits first with the same dimensions and stride.
 */
#include "decode/decore/conversion.h"

#include <algorithm>
#include <cstring>

#include "decode/decore/lanes.h"

namespace hx::decore {
namespace {

// Refers to the picture without owning it, so it must not outlive the call.
struct Job {
  /// The line of a component that row `row` of the output shows.
  const uint8_t* Line(size_t component, int row) const {
    const int y = bottomUp ? height - 1 - row : row;
    return source[component].At(0, component == 0 ? y : y / 2);
  }

  const Picture& source;
  int width;
  int height;
  bool bottomUp;
  SampleRange range;
  uint8_t* destination;
  ptrdiff_t stride;
};

/// Eight pixels, each with the chroma of its pair.
struct Pixels {
  Words y;
  Words cb;
  Words cr;
};

Words LoadDoubledChroma(const uint8_t* from) {
  uint8_t four[kLanes]{};
  // Copies just the four samples needed, so nothing beyond them is read. Samples a b c d become a
  // a b b c c d d.
  std::memcpy(four, from, kLanes / 2);
  const Words samples = LoadSamples(four);
  return __builtin_shufflevector(samples, samples, 0, 0, 1, 1, 2, 2, 3, 3);
}

/// Writes the job's first `width` by `height` pixels. `kPack` turns eight of them into eight times `kBytes` bytes.
template <size_t kBytes, void (*kPack)(const Pixels&, uint8_t*)>
[[gnu::flatten]] void PackRows(const Job& job, int width, int height, ptrdiff_t pixelsPerRow) {
  for (int row = 0; row < height; ++row) {
    const uint8_t* const y = job.Line(0, row);
    const uint8_t* const cb = job.Line(1, row);
    const uint8_t* const cr = job.Line(2, row);
    const auto load = [&](int x) {
      return Pixels{LoadSamples(y + x), LoadDoubledChroma(cb + x / 2), LoadDoubledChroma(cr + x / 2)};
    };
    // The row pitch counts pixels, not bytes: at two bytes each and a pitch of 720, row 2 starts
    // at byte 2880.
    uint8_t* to = job.destination + row * pixelsPerRow * ptrdiff_t{kBytes};
    int x = 0;
    for (; x + kLanes <= width; x += kLanes, to += kLanes * kBytes) kPack(load(x), to);
    // A width of 20 leaves four pixels after two full steps. They are packed into a local buffer
    // so that nothing is written past the row's end, but the load still takes eight luma samples,
    // which the source line must have.
    if (x < width) {
      uint8_t last[kLanes * kBytes];
      kPack(load(x), last);
      std::memcpy(to, last, static_cast<size_t>(width - x) * kBytes);
    }
  }
}

// Both pixels of a pair hold the same chroma, so taking Cb from the even one and Cr from the odd
// one loses nothing.
Words AlternateChroma(const Pixels& pixels) { return Words{-1, 0, -1, 0, -1, 0, -1, 0} ? pixels.cb : pixels.cr; }

void PackYuy2(const Pixels& pixels, uint8_t* to) { StoreWords(to, pixels.y | AlternateChroma(pixels) << 8); }
void PackUyvy(const Pixels& pixels, uint8_t* to) { StoreWords(to, AlternateChroma(pixels) | pixels.y << 8); }

/// The BT.601 colours of the pixels in one of the two ranges.
template <SampleRange kRange>
struct Rgb {
  explicit Rgb(const Pixels& pixels) {
    // The factors have 13 fraction bits; three more from the operand make the upper half of a product its integer part.
    constexpr bool kFull = kRange == SampleRange::kFull;
    // Studio luma is stretched to the full range. 235 gives 219 * 8 * 9576 / 65536, just under
    // 256, which truncates to 255. Values below 16 are raised to 0 first.
    const Words luma = kFull ? pixels.y : MultiplyHigh(Max(pixels.y - 16, Words{}) * 8, Splat(9576));
    // Centred and multiplied by 8, chroma lies between -1024 and 1016, well within 16 bits.
    const Words u = (pixels.cb - 128) * 8;
    const Words v = (pixels.cr - 128) * 8;
    // Full-range Cr of 255 adds 1016 * 11485 / 65536 = 178 to red. Clipping matters to the
    // packers, which merge colours by shift and OR and would let a larger value spill into its
    // neighbour.
    red = ClipToByte(luma + MultiplyHigh(v, Splat(kFull ? 11485 : 13123)));
    green = ClipToByte(luma + MultiplyHigh(u, Splat(kFull ? -2819 : -3218)) +
                       MultiplyHigh(v, Splat(kFull ? -5850 : -6686)));
    blue = ClipToByte(luma + MultiplyHigh(u, Splat(kFull ? 14516 : 16591)));
  }

  Words red;
  Words green;
  Words blue;
};

template <SampleRange kRange>
void PackRgb32(const Pixels& pixels, uint8_t* to) {
  const Rgb<kRange> rgb(pixels);
  const Words blueGreen = rgb.blue | rgb.green << 8;
  // Interleaving blue-green words with red words gives the bytes blue, green, red, 0 for each
  // pixel. This store holds pixels 0 to 3, the next 4 to 7.
  StoreWords(to, __builtin_shufflevector(blueGreen, rgb.red, 0, 8, 1, 9, 2, 10, 3, 11));
  StoreWords(to + sizeof(Words), __builtin_shufflevector(blueGreen, rgb.red, 4, 12, 5, 13, 6, 14, 7, 15));
}

template <SampleRange kRange>
void PackRgb24(const Pixels& pixels, uint8_t* to) {
  // The four-byte form needs 32 bytes while the destination has only 24 for these pixels, hence
  // the detour. The copy drops each fourth byte.
  uint8_t wide[4 * kLanes];
  PackRgb32<kRange>(pixels, wide);
#pragma GCC unroll 8
  for (ptrdiff_t i = 0; i < kLanes; ++i) std::memcpy(to + 3 * i, wide + 4 * i, 3);
}

template <int kGreenBits, SampleRange kRange>
void PackRgb16(const Pixels& pixels, uint8_t* to) {
  const Rgb<kRange> rgb(pixels);
  // With six green bits, red 255, green 128 and blue 0 become 31 << 11 | 32 << 5 = 64512. With
  // five, red moves down to bit 10 and the top bit stays 0.
  StoreWords(to, rgb.red >> 3 << (5 + kGreenBits) | rgb.green >> (8 - kGreenBits) << 5 | rgb.blue >> 3);
}

// These two write whole pairs of pixels and of rows only.
void ConvertToYuy2(const Job& job) { PackRows<2, PackYuy2>(job, job.width & ~1, job.height & ~1, job.stride); }
void ConvertToUyvy(const Job& job) { PackRows<2, PackUyvy>(job, job.width & ~1, job.height & ~1, job.stride); }

void ConvertToYv12(const Job& job) {
  const ptrdiff_t lumaSize = job.height * job.stride;
  uint8_t* const cr = job.destination + lumaSize;
  // Cr comes first, then Cb, each a quarter of the luma size. At stride 720 and height 480, Cr
  // starts at 345600 and Cb at 432000.
  uint8_t* const cb = job.destination + lumaSize * 5 / 4;
  for (int row = 0; row < job.height; ++row)
    std::copy_n(job.Line(0, row), job.width, job.destination + row * job.stride);
  for (int row = 0; row < job.height / 2; ++row) {
    // The row is doubled because Line halves it again for chroma.
    std::copy_n(job.Line(2, 2 * row), job.width / 2, cr + row * (job.stride / 2));
    std::copy_n(job.Line(1, 2 * row), job.width / 2, cb + row * (job.stride / 2));
  }
}

/// Packs every pixel with `kStudio` or `kFull`, by the range of the job's samples.
template <size_t kBytes, void (*kStudio)(const Pixels&, uint8_t*), void (*kFull)(const Pixels&, uint8_t*)>
void PackColours(const Job& job) {
  // RGB rows follow each other without gaps: the width serves as the pitch and the job's stride is
  // ignored.
  if (job.range == SampleRange::kFull) return PackRows<kBytes, kFull>(job, job.width, job.height, job.width);
  PackRows<kBytes, kStudio>(job, job.width, job.height, job.width);
}

constexpr SampleRange kStudio = SampleRange::kStudio;
constexpr SampleRange kFull = SampleRange::kFull;
void ConvertToRgb32(const Job& job) { PackColours<4, PackRgb32<kStudio>, PackRgb32<kFull>>(job); }
void ConvertToRgb24(const Job& job) { PackColours<3, PackRgb24<kStudio>, PackRgb24<kFull>>(job); }
void ConvertToRgb555(const Job& job) { PackColours<2, PackRgb16<5, kStudio>, PackRgb16<5, kFull>>(job); }
void ConvertToRgb565(const Job& job) { PackColours<2, PackRgb16<6, kStudio>, PackRgb16<6, kFull>>(job); }

struct Layout {
  void (*convert)(const Job&);
  size_t bitsPerPixel;
  // Must agree with what the converter does, since Fits relies on it to size the buffer.
  bool usesStride;
};

/// By format, from 1.
constexpr Layout kLayouts[] = {
    {ConvertToYuy2, 16, true},    {ConvertToUyvy, 16, true},    {ConvertToYv12, 12, true},
    {ConvertToRgb32, 32, false},  {ConvertToRgb24, 24, false},  {ConvertToRgb555, 16, false},
    {ConvertToRgb565, 16, false}, {ConvertToRgb32, 32, false},  {ConvertToRgb24, 24, false},
    {ConvertToRgb555, 16, false}, {ConvertToRgb565, 16, false},
};

}  // namespace

void OutputConversion::SetOutputFormat(OutputFormat format) {
  // The table lists the RGB converters twice with identical entries, so the row order depends on
  // this flag alone.
  bottomUp_ = format >= OutputFormat::kRgb32 && format <= OutputFormat::kRgb565;
  // Formats count from 1 and the table from 0. A format that is not valid leaves the previous
  // layout selected.
  if (IsValid(format)) layout_ = static_cast<size_t>(format) - 1;
}

bool OutputConversion::Fits(int width, int height, size_t size, int stride) const {
  const Layout& layout = kLayouts[layout_];
  const int pixelsPerRow = layout.usesStride ? stride : width;
  // The pitch is compared first, so a negative stride is rejected before the cast to an unsigned
  // type. YV12 at 720 by 480 with stride 720 needs 720 * 480 * 12 / 8 = 518400 bytes.
  return pixelsPerRow >= width &&
         size >= static_cast<size_t>(pixelsPerRow) * static_cast<size_t>(height) * layout.bitsPerPixel / 8;
}

void OutputConversion::Convert(const Picture& source, int width, int height, uint8_t* destination, int stride) const {
  // The values fill the job by position, so they must keep the order of its fields.
  kLayouts[layout_].convert({source, width, height, bottomUp_, range_, destination, stride});
}

}  // namespace hx::decore
