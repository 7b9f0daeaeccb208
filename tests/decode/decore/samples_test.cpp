// The arithmetic on samples, against plain models of it.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "decode/decore/harness.h"
#include "decode/decore/idct.h"
#include "decode/decore/motion_compensation.h"

namespace hx::test {
namespace {

using decore::Picture;
using decore::Plane;
using Reals = std::array<double, 64>;

// Checks the inverse DCT, block prediction, output conversion and deblocking against slow, direct
// models of the same arithmetic. ExactDct works in doubles, ModelOutput computes the output pixel
// by pixel, and ModelEdge filters one stretch of a block edge. Canvas owns the samples that the
// tests hand to the library as a picture, and the random inputs come from fixed seeds, so a
// failure repeats. The last test decodes a real frame and rebuilds the expected output from the
// decoder's own state with Deblock and ModelOutput.
Reals ExactDct(const Reals& input, bool inverse) {
  // Each row is one frequency and each column one sample. The basis is orthonormal, so its
  // transpose is its inverse, and `inverse` only has to swap the two indices.
  static const Reals kBasis = [] {
    Reals basis;
    for (int i = 0; i < 64; ++i)
      basis[i] = i < 8 ? std::sqrt(0.125) : 0.5 * std::cos((2 * (i % 8) + 1) * (i / 8) * std::numbers::pi / 16);
    return basis;
  }();
  const double* const basis = kBasis.data();
  Reals values = input;
  // A pass transforms the rows and writes the result transposed, so the second pass handles the
  // other direction and restores the orientation.
  for (int pass = 0; pass < 2; ++pass) {
    // The exchange also zeroes `values`, which the sums below build on.
    const Reals before = std::exchange(values, {});
    const double* const from = before.data();
    double* const to = values.data();
    for (int i = 0; i < 64; ++i) {
      for (int k = 0; k < 8; ++k) to[i] += from[i % 8 * 8 + k] * basis[inverse ? k * 8 + i / 8 : i / 8 * 8 + k];
    }
  }
  return values;
}

TEST(InverseDct, MeetsIeee1180) {
  constexpr int kCount = 10000;
  for (const auto& [low, high] : {std::pair{256, 255}, {5, 5}, {300, 300}}) {
    for (const int sign : {1, -1}) {
      SCOPED_TRACE(sign * high);
      // The seed restarts for each range and sign, so the negative run gets the same samples
      // negated.
      uint32_t seed = 1;
      Reals sums{};
      Reals squares{};
      double peak = 0;
      for (int n = 0; n < kCount; ++n) {
        Reals samples;
        for (double& sample : samples) {
          seed = seed * 1103515245 + 12345;
          sample = sign * (int((seed & 0x7FFFFFFE) / double(0x7FFFFFFF) * (low + high + 1)) - low);
        }
        Reals coefficients = ExactDct(samples, false);
        decore::Block block;
        // The rounded values go to both sides, so that the comparison measures the inverse
        // transform alone and not the rounding of its input.
        for (int i = 0; i < 64; ++i)
          block[i] = coefficients[i] = std::clamp(std::round(coefficients[i]), -2048., 2047.);
        const Reals exact = ExactDct(coefficients, true);
        decore::InverseDct(block);
        for (int i = 0; i < 64; ++i) {
          // Both sides are clamped to the range of a 9-bit sample, so differences beyond it do not
          // count.
          const double error = std::clamp<double>(block[i], -256, 255) - std::clamp(std::round(exact[i]), -256., 255.);
          peak = std::max(peak, std::abs(error));
          sums[i] += error / kCount;
          squares[i] += error * error / kCount;
        }
      }
      EXPECT_LE(peak, 1);
      // Each term was already divided by the count, so these are the mean square error and, below,
      // the mean error of each position.
      EXPECT_THAT(squares, testing::Each(testing::Le(0.06)));
      EXPECT_THAT(sums, testing::Each(testing::DoubleNear(0, 0.015)));
      EXPECT_LE(std::accumulate(squares.begin(), squares.end(), 0.) / 64, 0.02);
      EXPECT_NEAR(std::accumulate(sums.begin(), sums.end(), 0.) / 64, 0, 0.0015);
    }
  }
  decore::Block zeros{};
  decore::InverseDct(zeros);
  EXPECT_THAT(zeros, testing::Each(0));
}

// `picture` points into `bytes`, so `bytes` must be declared first, and a copied Canvas would
// still point at the original's samples.
struct Canvas {
  Canvas(int width, int height, int margin = 0)
      : bytes((width + 2 * margin) * (height + 2 * margin) * 3 / 2),
        picture(decore::LayOutPicture(bytes.data(), width, height, margin)) {}

  // This fills the margin with noise too; a test that predicts from beyond the edge must call
  // ExtendEdges afterwards.
  Canvas& Randomise() {
    std::ranges::generate(bytes, std::mt19937(3));
    return *this;
  }

  Bytes bytes;
  Picture picture;
};

TEST(PredictBlock, SeesAnEndlessEdgeAtAnyDistance) {
  Canvas reference(32, 32, decore::kMargin);
  const Plane& plane = reference.Randomise().picture[0];
  ExtendEdges(plane, decore::kMargin);
  for (const auto& [dx, dy] : {std::pair{-16, -16},
                               {-17, 0},
                               {-40, 5},
                               {0, -17},
                               {3, -1000},
                               {5, 32},
                               {0, 33},
                               {-2, 500},
                               {96, 3},
                               {97, 3},
                               {1023, -1024}}) {
    Canvas target(32, 32, decore::kMargin);
    // Half a sample to the right as well, which reads one column more.
    PredictBlock(plane, target.picture[0], 16, 16, 0, 0, {2 * dx + 1, 2 * dy}, decore::Blend::kRoundUp);
    for (int i = 0; i < 256; ++i) {
      const int x = i % 16 + dx, y = std::clamp(i / 16 + dy, 0, 31);
      // Both columns are clamped separately. At x = -1 both are column 0; clamping x before adding
      // one would wrongly bring in column 1.
      const int expected = (*plane.At(std::clamp(x, 0, 31), y) + *plane.At(std::clamp(x + 1, 0, 31), y) + 1) / 2;
      ASSERT_EQ(*target.picture[0].At(i % 16, i / 16), expected) << dx << ", " << dy;
    }
  }
}

Bytes Convert(const Picture& picture, int width, int height, std::initializer_list<int> formats, size_t size,
              int stride) {
  decore::OutputConversion conversion;
  for (const int format : formats) conversion.SetOutputFormat(OutputFormat{format});
  // The filler shows up any byte that the conversion should have left alone.
  Bytes output(size, 0xEE);
  conversion.Convert(picture, width, height, output.data(), stride);
  return output;
}

/// What `Convert` must give, pixel by pixel.
Bytes ModelOutput(const Picture& picture, int width, int height, int format, size_t size, int stride) {
  Bytes out(size, 0xEE);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      const int line = format >= 4 && format <= 7 ? height - 1 - row : row;
      const int y = *picture[0].At(x, line), cb = *picture[1].At(x / 2, line / 2), cr = *picture[2].At(x / 2, line / 2);
      // Formats with shared chroma leave out an odd last column or row. At 21 by 7 the pairs cover
      // 20 columns and 6 rows, though format 3 still writes all the luma.
      const bool paired = x < width / 2 * 2 && row < height / 2 * 2;
      if (format <= 2 && paired) {
        out.at(2 * (row * stride + x) + (format == 2)) = y;
        out.at(2 * (row * stride + x) + (format == 1)) = x % 2 ? cr : cb;
      }
      if (format == 3) out.at(row * stride + x) = y;
      if (format == 3 && paired) {
        out.at(height * stride + row / 2 * (stride / 2) + x / 2) = cr;
        out.at(height * stride * 5 / 4 + row / 2 * (stride / 2) + x / 2) = cb;
      }
      if (format <= 3) continue;
      // Factors are in units of 1/8192, and each product is rounded down before it is added. Y 81
      // with Cr 240 gives 75 + 179 = 254 for red.
      const auto times = [](int value, int factor) { return 8 * value * factor >> 16; };
      const auto channel = [&](int offset) { return std::clamp(times(std::max(y - 16, 0), 9576) + offset, 0, 255); };
      const int r = channel(times(cr - 128, 13123)), b = channel(times(cb - 128, 16591));
      const int g = channel(times(cb - 128, -3218) + times(cr - 128, -6686));
      const int pixels[] = {r << 16 | g << 8 | b, r << 16 | g << 8 | b, r >> 3 << 10 | g >> 3 << 5 | b >> 3,
                            r >> 3 << 11 | g >> 2 << 5 | b >> 3};
      // The remainder gives 4, 3, 2 and 2 bytes. Pixels are written low byte first, so blue leads,
      // and their rows follow the width, not the stride.
      const int bytes = std::max(4 - format % 4, 2);
      for (int i = 0; i < bytes; ++i) out.at((row * width + x) * bytes + i) = pixels[format % 4] >> 8 * i;
    }
  }
  return out;
}

// The largest output takes 32 * 16 * 4 = 2048 bytes, so 2100 leaves some filler behind it to
// check.
TEST(Conversion, WritesAllElevenFormatsAndNothingElse) {
  Canvas source(32, 16);
  source.Randomise();
  for (const auto& [width, height] : {std::pair{32, 16}, {21, 7}}) {
    for (int format = 1; format <= 11; ++format) {
      EXPECT_EQ(Convert(source.picture, width, height, {format}, 2100, 40),
                ModelOutput(source.picture, width, height, format, 2100, 40))
          << "format " << format << ", width " << width;
    }
  }
  // Format 12 after 5 must act as 9: the same 24-bit pixels, but from the top down.
  EXPECT_EQ(Convert(source.picture, 32, 16, {5, 12}, 2100, 0), ModelOutput(source.picture, 32, 16, 9, 2100, 0));
}

TEST(Conversion, GivesTheKnownColours) {
  const std::pair<Bytes, Bytes> yuvToBgr[] = {{{3, 128, 128}, {0, 0, 0}},    {{235, 128, 128}, {255, 255, 255}},
                                              {{81, 90, 240}, {0, 0, 254}},  {{145, 54, 34}, {0, 255, 0}},
                                              {{41, 240, 110}, {255, 0, 0}}, {{128, 128, 128}, {130, 130, 130}}};
  Canvas source(16, 16);
  for (const auto& [yuv, bgr] : yuvToBgr) {
    for (int i = 0; i < 3; ++i) *source.picture[i].origin = yuv[i];
    EXPECT_EQ(Convert(source.picture, 1, 1, {9}, 3, 0), bgr);
  }
}

/// Filters `lines` lines, `along` apart, across the edge before `edge`. Returns whether they were flat.
bool ModelEdge(uint8_t* edge, ptrdiff_t across, ptrdiff_t along, int lines, int qp) {
  const bool vertical = across == 1;
  // Samples 0 to 9 run across the edge, which lies between 4 and 5.
  const auto at = [&](int line, int i) -> uint8_t& { return edge[line * along + (i - 5) * across]; };
  int flat = 0;
  // For a vertical edge the first line alone decides, with a strict limit; for a horizontal edge
  // every line must pass, and the limit itself is allowed.
  bool narrow = !vertical || std::abs(at(0, 1) - at(0, 8)) < 2 * qp;
  for (int line = 0; line < lines; ++line) {
    for (int i = 1; i < 8; ++i) flat += std::abs(at(line, i) - at(line, i + 1)) <= 1;
    narrow = narrow && (vertical || std::abs(at(line, 1) - at(line, 8)) <= 2 * qp);
  }
  const bool isFlat = vertical ? flat >= 16 : flat > 32;
  for (int line = 0; line < lines; ++line) {
    int s[10];
    // The copy keeps the filter reading unfiltered samples while it writes the line.
    for (int i = 0; i < 10; ++i) s[i] = at(line, i);
    if (isFlat) {
      // The outermost sample pads the line only if it is close to its neighbour. Adding
      // `!vertical` turns the strict comparison into one that admits equality.
      const int left = std::abs(s[0] - s[1]) < qp + !vertical ? s[0] : s[1];
      const int right = std::abs(s[8] - s[9]) < qp + !vertical ? s[9] : s[8];
      for (int n = 1; narrow && n <= 8; ++n) {
        int sum = 8, i = n - 4;
        // The weights add up to 16, centred on sample n, and the initial 8 rounds the shift.
        for (const int weight : {1, 1, 2, 2, 4, 2, 2, 1, 1}) sum += weight * (i < 1 ? left : i > 8 ? right : s[i]), ++i;
        at(line, n) = sum >> 4;
      }
      continue;
    }
    const int a0 = 2 * (s[3] - s[6]) - 5 * (s[4] - s[5]);
    const int a1 = 2 * (s[1] - s[4]) - 5 * (s[2] - s[3]);
    const int a2 = 2 * (s[5] - s[8]) - 5 * (s[6] - s[7]);
    const int d = (5 * (std::abs(a0) - std::min(std::abs(a1), std::abs(a2))) + 32) >> 6;
    // Strong steps are kept as real edges. With qp 4, a line stepping from 10 to 20 has a0 = 30,
    // below 32, and d = 2, so the samples at the edge become 12 and 18.
    if (std::abs(a0) >= 8 * qp || d <= 0 || a0 * (s[4] - s[5]) >= 0) continue;
    const int correction = std::clamp((s[4] - s[5]) / 2, -d, d);
    at(line, 4) -= correction;
    at(line, 5) += correction;
  }
  return isFlat;
}

TEST(Deblock, AgreesWithAPlainModel) {
  std::mt19937 random(5);
  decore::QuantiserMap quantisers;
  for (auto& row : quantisers) std::ranges::generate(row, [&] { return 1 + random() % 12; });
  // Blocks of differing brightness and roughness.
  Canvas source(160, 128);
  for (const Plane& plane : source.picture) {
    for (int y = 0; y < plane.height; y += 8) {
      for (int x = 0; x < plane.width; x += 8) {
        const int base = 100 + random() % 20, roughness = 1 + random() % 7;
        for (int i = 0; i < 64; ++i) *plane.At(x + i % 8, y + i / 8) = base + random() % roughness;
      }
    }
  }

  for (const uint32_t flags : {0x01, 0x02, 0x04, 0x08, 0x3F}) {
    Canvas expected(160, 128), actual(160, 128), inPlace(160, 128);
    std::ranges::copy(source.bytes, expected.bytes.begin());
    // Index 0 counts edges that were not flat, index 1 the flat ones.
    std::array<int, 2> modes{};
    for (int component = 0; const Plane& plane : expected.picture) {
      const int side = component++ == 0 ? 16 : 8;
      // Bits 0 and 1 select luma's vertical and horizontal edges, bits 2 and 3 those of chroma.
      const uint32_t own = side == 16 ? flags : flags >> 2;
      for (int y = 0; y < plane.height; y += 4) {
        for (int x = 8; own & 1 && x < plane.width; x += 8)
          ++modes[ModelEdge(plane.At(x, y), 1, plane.pitch, 4, quantisers[y / side][x / side])];
        // The horizontal edge lies four rows back because its filter reads as far as row y, whose
        // vertical edges must be done first. At y = 12 it filters the edge at row 8 and reads rows
        // 3 to 12.
        for (int x = 0; own & 2 && y % 8 == 4 && y >= 12 && x < plane.width; x += 8) {
          ++modes[ModelEdge(plane.At(x, y - 4), plane.pitch, 1, 8, quantisers[y / side][x / side])];
        }
      }
    }
    EXPECT_THAT(modes, testing::Each(testing::Gt(20))) << "the picture must exercise both modes";
    Deblock(source.picture, actual.picture, quantisers, flags);
    EXPECT_TRUE(actual.bytes == expected.bytes) << flags;
    std::ranges::copy(source.bytes, inPlace.bytes.begin());
    // The source passed here is already filtered, so reading it instead of the target would show
    // as a difference.
    Deblock(actual.picture, inPlace.picture, quantisers, flags | decore::kFilterInPlace);
    EXPECT_TRUE(inPlace.bytes == expected.bytes) << flags;
  }
}

TEST(Rendering, FollowsThePostProcessingLevelAndTheFormat) {
  const Bytes frame = MakeSupportedStream({kMpeg4, 64, 48, 1}, {"-q:v", "20"}).frames.at(0).data;
  TestDecoder decoder(Mode::kMpeg4, 64, 48);
  ASSERT_TRUE(decoder.DecodesCleanly(frame));
  const Bytes unfiltered = decoder.picture;

  for (const auto& [level, flags] : {std::pair{0, 0}, {1, 1}, {9, 1}, {10, 3}, {29, 3}, {30, 7}, {40, 15}, {100, 15}}) {
    ASSERT_EQ(decoder.Run(Command::kPostProcessingLevel, level), Result::kSuccess);
    // Refused levels must leave the current one in force, which the decode below confirms.
    EXPECT_EQ(decoder.Run(Command::kPostProcessingLevel, -1), Result::kBadArgument);
    EXPECT_EQ(decoder.Run(Command::kPostProcessingLevel, 101), Result::kBadArgument);
    ASSERT_TRUE(decoder.DecodesCleanly(frame));
    decore::QuantiserMap quantisers;
    // The frame was encoded at the fixed quantiser 20, so each macroblock has that value.
    for (auto& row : quantisers) std::ranges::fill(row, 20);
    Canvas expected(64, 48);
    // The reference picture stays unfiltered, so filtering it here must give what the decoder
    // showed.
    Deblock(decoder.state().newestReference().picture, expected.picture, quantisers, flags);
    EXPECT_TRUE(decoder.picture == ModelOutput(expected.picture, 64, 48, 3, unfiltered.size(), 64)) << level;
    EXPECT_EQ(decoder.picture == unfiltered, level == 0);
  }

  const decore::DecoreStream rgb{.outputFormat = OutputFormat::kRgb24};
  ASSERT_EQ(decoder.Run(Command::kOutputFormat, &rgb), Result::kSuccess);
  decoder.picture.resize(64 * 48 * 3);
  ASSERT_TRUE(decoder.DecodesCleanly(frame));
  // Level 100 is still in force, and this format runs from the bottom up, as the model's format 5
  // does.
  EXPECT_TRUE(decoder.picture == ModelOutput(decoder.state().display, 64, 48, 5, 64 * 48 * 3, 64));
}

}  // namespace
}  // namespace hx::test
