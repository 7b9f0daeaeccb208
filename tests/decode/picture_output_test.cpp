/*
 * Test streams are decoded by the decoder and by ffmpeg, and the pictures read from the decoder
 * are compared with ffmpeg's. Formats that just rearrange samples must match exactly, while
 * converted, scaled or JPEG-coded ones get a tolerance or a least PSNR. PictureConverter and
 * PackI420ToRgb24 are also called directly with random samples and checked against formulas
 * written out here. The remaining tests cover borders, interlaced sources and the error code for
 * each kind of bad argument.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "decode/picture/picture_converter.h"
#include "decode/picture/rgb24_packer.h"
#include "decode/pictures.h"

namespace hx::test {
namespace {

using enum PixelFormat;

constexpr std::array kOutputFormats{kI420, kYuy2, kRgb24, kBgr24, kBgra, kRgb565, kRgb555, kUyvy, kNv12, kYv12};

/// Strong colours without sharp edges: conversions that place chroma differently agree on it.
constexpr const char* kSmooth =
    "color=size=64x48,format=gbrp,geq=r='128+120*sin(X/9)':g='128+120*cos(Y/7)':b='128+120*sin((X+Y)/13)'";

VideoStream Still(VideoOptions options) {
  options.frames = 1;
  return MakeVideoStream(options);
}

Bytes Ffmpeg(const VideoStream& stream, const char* format, const std::string& filter = "") {
  return DecodeWithFfmpeg(stream, format, filter).back();
}

// The picture is scaled to output and centred on a canvas of the given size. The buffer has room
// for 4:2:0 samples without compression and some headers.
Bytes Jpeg(CDecompressor& decoder, uint8_t quality, Size size, Size output) {
  Bytes file(size.width * size.height * 3 / 2 + 2048);
  const int32_t length = decoder.GetJpeg(file, quality, size, Rect::Whole(decoder.GetSize()), output, nullptr);
  EXPECT_GT(length, 0);
  // A failure is a negative number, which would turn into an enormous size here. The expectation
  // above does not end the function.
  file.resize(std::max(length, 0));
  return file;
}

TEST(PictureOutput, YuvFormatsHoldTheDecodedSamples) {
  const VideoStream stream = Still({.codec = kMpeg4, .width = 70, .height = 50});
  CDecompressor decoder = DecodeAll(stream);
  EXPECT_EQ(Read(decoder, kYv12), Ffmpeg(stream, "yuv420p", "swapuv"));
  EXPECT_EQ(Read(decoder, kNv12), Ffmpeg(stream, "nv12"));
  // With neighbor, ffmpeg repeats the chroma rows and does not interpolate them, which exact
  // equality depends on.
  EXPECT_EQ(Read(decoder, kYuy2), Ffmpeg(stream, "yuyv422", "scale=flags=neighbor"));
  EXPECT_EQ(Read(decoder, kUyvy), Ffmpeg(stream, "uyvy422", "scale=flags=neighbor"));
}

TEST(PictureOutput, RgbFormatsMatchFfmpegWithinRounding) {
  const VideoStream stream = Still({.codec = kH264});
  CDecompressor decoder = DecodeAll(stream);
  EXPECT_LE(ComparePictures(Read(decoder, kRgb24), Ffmpeg(stream, "rgb24")).largest, 4);
  EXPECT_LE(ComparePictures(Read(decoder, kBgr24), Ffmpeg(stream, "bgr24")).largest, 4);
  EXPECT_LE(ComparePictures(Read(decoder, kBgra), Ffmpeg(stream, "bgra")).largest, 4);

  // The same samples with another matrix: a converter that ignored the stream's colour space would
  // miss the tolerance here.
  const VideoStream hd = Still({.codec = kH264, .arguments = {"-colorspace", "bt709"}});
  CDecompressor hdDecoder = DecodeAll(hd);
  EXPECT_LE(ComparePictures(Read(hdDecoder, kBgr24), Ffmpeg(hd, "bgr24")).largest, 4);

  // ffmpeg dithers these two, which are narrowed from 32 bits.
  const Bytes bgra = Read(decoder, kBgra);
  for (const auto& [format, greenBits] : {std::pair{kRgb565, 6}, std::pair{kRgb555, 5}}) {
    const Bytes packed = Read(decoder, format);
    for (size_t i = 0; i < bgra.size() / 4; ++i) {
      // Two bytes, low one first. The mask keeps 10 + 6 = 16 bits of RGB565 and 10 + 5 = 15 of
      // RGB555, whose top bit is not compared.
      const int word = (packed[2 * i] | packed[2 * i + 1] << 8) & ((1 << (10 + greenBits)) - 1);
      // Blue is lowest, then green, then red, each cut and not rounded. In RGB565, blue 255, green
      // 128 and red 8 give 31 + (32 << 5) + (1 << 11) = 3103.
      ASSERT_EQ(word,
                bgra[4 * i] >> 3 | bgra[4 * i + 1] >> (8 - greenBits) << 5 | bgra[4 * i + 2] >> 3 << (5 + greenBits));
    }
  }
}

const VideoOptions kSourceFormats[] = {
    {.codec = kMjpeg, .pixelFormat = "yuvj422p"},
    {.codec = kMjpeg, .pixelFormat = "yuvj444p"},
    {.codec = kMjpeg, .width = 351, .height = 287, .pixelFormat = "yuvj420p"},
    {.codec = kMjpeg, .width = 351, .height = 287, .pixelFormat = "yuvj422p"},
    {.codec = kMpeg4, .width = 351, .height = 287, .pixelFormat = "yuv420p"},
    {.codec = kH264, .pixelFormat = "yuv420p", .arguments = {"-colorspace", "bt709"}},
    {.codec = kH264, .pixelFormat = "yuvj420p", .arguments = {"-colorspace", "bt709"}},
    {.codec = kH265, .pixelFormat = "yuv420p10le"},
    {.codec = kH265, .pixelFormat = "gray"},
};

// gtest requires names that are unique and made of letters, digits and underscores. Any arguments
// at all yield the suffix _bt709, and odd is judged by the width alone, so a new entry that
// differs in something else needs a new suffix.
std::string NameOf(const testing::TestParamInfo<VideoOptions>& info) {
  const VideoOptions& options = info.param;
  return CodecName(options.codec) + ("_" + options.pixelFormat) + (options.width % 2 ? "_odd" : "") +
         (options.arguments.empty() ? "" : "_bt709");
}

class PictureSource : public testing::TestWithParam<VideoOptions> {};
INSTANTIATE_TEST_SUITE_P(, PictureSource, testing::ValuesIn(kSourceFormats), NameOf);

TEST_P(PictureSource, IsConvertedFromItsOwnFormatRangeAndMatrix) {
  VideoOptions options = GetParam();
  // Sharp edges would measure where each side places chroma and not whether the format, range and
  // matrix are right.
  options.source = kSmooth;
  const VideoStream stream = Still(options);
  CDecompressor decoder = DecodeAll(stream);
  const std::string exactly = "scale=flags=bilinear+accurate_rnd+full_chroma_int";
  const Bytes rgb = Ffmpeg(stream, "rgb24", exactly);
  EXPECT_GT(ComparePictures(Read(decoder, kRgb24), rgb).psnr, 40);
  // The decoder's I420 has limited range even if the source has full range, as the yuvj formats
  // do, so ffmpeg must be told to convert as well.
  EXPECT_GT(ComparePictures(Read(decoder, kI420), Ffmpeg(stream, "yuv420p", exactly + ":out_range=tv")).psnr, 50);
  // JPEG has its own range and matrix, and after coding at quality 95 the colours must still agree
  // with the RGB ones.
  const Bytes file = Jpeg(decoder, 95, SizeOf(stream), SizeOf(stream));
  EXPECT_GT(ComparePictures(DecodeImageWithFfmpeg(file, "rgb24"), rgb).psnr, 38);
}

TEST(PictureOutput, AFrameInAnUnknownFormatIsNoSource) {
  CDecompressor decoder = DecodeAll(Still({.codec = kH264, .pixelFormat = "yuv444p10le"}));
  EXPECT_EQ(decoder.GetPicture(OwnPicture(kBgra, {8, 8}).picture, {0, 0, 8, 8}, nullptr), kPictureNoSource);
}

/// Linear interpolation between the centres of the samples.
double Interpolated(const Picture& source, Size target, int x, int y) {
  const auto [width, height] = source.size;
  // Centres lie at half a sample. From 2 samples to 4, target 1 is at 1.5 x 2 / 4 - 0.5 = 0.25,
  // three parts of sample 0 and one of sample 1. Target 0 would be at -0.25 and is held at the
  // edge. The clamp also keeps the rounded-up index inside the row.
  const double across = std::clamp((x + 0.5) * width / target.width - 0.5, 0.0, width - 1.0);
  const double down = std::clamp((y + 0.5) * height / target.height - 0.5, 0.0, height - 1.0);
  const auto inRow = [&](double row) {
    const uint8_t* samples = source.Row(0, static_cast<int>(row));
    return std::lerp(samples[static_cast<int>(across)], samples[static_cast<int>(std::ceil(across))],
                     std::fmod(across, 1));
  };
  return std::lerp(inRow(down), inRow(std::ceil(down)), std::fmod(down, 1));
}

TEST(PictureConverter, InterpolatesLinearlyBetweenAnyTwoSizes) {
  constexpr Size kSizes[] = {{1, 1}, {2, 1}, {1, 37}, {3, 3}, {16, 16}, {33, 17}, {33, 50}, {100, 50}, {301, 7}};
  std::mt19937 random;
  // A single converter serves all pairs of sizes, so anything it keeps from one conversion must
  // not leak into the next.
  PictureConverter converter;
  for (const Size from : kSizes) {
    OwnPicture source(kGray, from);
    // Without std::ref the algorithm would work on a copy of the generator, and each source would
    // begin with the same numbers.
    std::ranges::generate(source.bytes, std::ref(random));
    for (const Size to : kSizes) {
      const OwnPicture target(kI420, to);
      ASSERT_TRUE(converter.Convert(source.picture, target.picture));
      // The first width x height bytes of I420 are luma, which is what a grey source is compared
      // with.
      for (int i = 0; i < to.width * to.height; ++i) {
        ASSERT_NEAR(target.bytes[i], Interpolated(source.picture, to, i % to.width, i / to.width), 2)
            << from.width << "x" << from.height << " to " << to.width << "x" << to.height << " at " << i;
      }
    }
  }
}

TEST(PictureConverter, KeepsAColourBetweenAllFormatsAtOddSizes) {
  constexpr std::array<uint8_t, 3> kOrange{200, 120, 40};
  OwnPicture first(kRgb24, {4, 4});
  // Works because rows have no padding: byte i is red, green or blue by i % 3 throughout the
  // picture, here and in the check below.
  for (size_t i = 0; i < first.bytes.size(); ++i) first.bytes[i] = kOrange[i % 3];

  PictureConverter converter;
  for (const PixelFormat from : kOutputFormats) {
    for (const PixelFormat to : kOutputFormats) {
      for (const Size size : {Size{35, 19}, Size{67, 33}, Size{1, 1}}) {
        const OwnPicture source(from, {35, 19}), target(to, size), last(kRgb24, size);
        // The orange passes through both formats: RGB to the first, the first to the second with
        // or without scaling, and back to RGB. The steps add up their rounding, hence the
        // tolerance of 12. At 1 x 1 a single pixel has to supply the whole chroma sample.
        ASSERT_TRUE(converter.Convert(first.picture, source.picture) &&
                    converter.Convert(source.picture, target.picture) &&
                    converter.Convert(target.picture, last.picture));
        for (size_t i = 0; i < last.bytes.size(); ++i) {
          ASSERT_NEAR(last.bytes[i], kOrange[i % 3], 12) << int(from) << " to " << int(to) << " at " << i;
        }
      }
    }
  }
}

/// Random samples with an odd pitch, from one byte into an allocation that ends where the last row does, so that the
/// sanitizers see any read beyond the plane.
struct LonePlane {
  LonePlane(Size size, std::mt19937& random)
      : bytes(1 + size_t{1} * (size.width + kPadding) * (size.height - 1) + size.width),
        plane{bytes.data() + 1, size.width + kPadding, size} {
    std::ranges::generate(bytes, std::ref(random));
  }
  // The plane points into bytes, so a copy's plane would still point into the original's.
  LonePlane(const LonePlane&) = delete;

  static constexpr int32_t kPadding = 3;
  // Must be declared before the plane, whose initializer takes the address of these bytes.
  Bytes bytes;
  Plane plane;
};

TEST(Rgb24Packer, IsWithinALevelOfTheExactColoursForEveryMatrixRangeAndWidth) {
  struct Standard {
    bool bt709;
    double kr;
    double kb;
  };
  constexpr Standard kStandards[] = {{false, 0.299, 0.114}, {true, 0.2126, 0.0722}};
  constexpr int kRows = 3;
  std::mt19937 random;
  for (const auto& [bt709, kr, kb] : kStandards) {
    for (const bool fullRange : {false, true}) {
      for (const Rgb24Order order : {Rgb24Order::kBgr, Rgb24Order::kRgb}) {
        // Each width up to 70 is tried, so that code working on several pixels at a time also
        // meets each length of remainder.
        for (int32_t width = 1; width <= 70; ++width) {
          // Rows of the target have room behind them that must stay as it is.
          const Size chroma{(width + 1) / 2, (kRows + 1) / 2};
          const LonePlane ySamples({width, kRows}, random), cbSamples(chroma, random), crSamples(chroma, random);
          const std::array<Plane, 3> planes{ySamples.plane, cbSamples.plane, crSamples.plane};
          constexpr uint8_t kUnwritten = 0xA5;
          // The 5 extra bytes per row catch a packer that writes whole vectors past the end of the
          // row.
          const int32_t pitch = 3 * width + 5;
          Bytes rgb(pitch * kRows, kUnwritten);
          // A false return means that there is no fast path on this machine, and the test is
          // skipped, not failed.
          if (!PackI420ToRgb24(planes, bt709, fullRange, order, rgb.data(), pitch)) GTEST_SKIP() << "no fast code here";

          // Limited range has luma from 16 to 235 and chroma from 16 to 240. The gains stretch
          // these 219 and 224 steps to 255, so luma 235 becomes 219 x 255 / 219 = 255.
          const double lumaGain = fullRange ? 1 : 255.0 / 219;
          const double chromaGain = fullRange ? 1 : 255.0 / 224;
          for (int32_t y = 0; y < kRows; ++y) {
            for (int32_t x = 0; x < width; ++x) {
              // Each chroma sample serves a block of 2 x 2 pixels and is not interpolated: columns
              // 4 and 5 both use sample 2.
              const double luma = (planes[0].Row(y)[x] - (fullRange ? 0 : 16)) * lumaGain;
              const double cb = (planes[1].Row(y / 2)[x / 2] - 128) * chromaGain;
              const double cr = (planes[2].Row(y / 2)[x / 2] - 128) * chromaGain;
              const double kg = 1 - kr - kb;
              // In the order blue, green, red. Blue and red follow from their colour differences,
              // with 2 x (1 - 0.114) = 1.772 for blue in BT.601. Green is what remains when luma
              // is kr of red, kg of green and kb of blue.
              const double exact[] = {luma + 2 * (1 - kb) * cb,
                                      luma - 2 * kb * (1 - kb) / kg * cb - 2 * kr * (1 - kr) / kg * cr,
                                      luma + 2 * (1 - kr) * cr};
              for (int colour = 0; colour < 3; ++colour) {
                // Translates the blue-first index into the byte's place in the pixel: red, colour
                // 2, is byte 2 in BGR and byte 0 in RGB.
                const int at = order == Rgb24Order::kBgr ? colour : 2 - colour;
                ASSERT_NEAR(rgb[y * pitch + 3 * x + at], std::clamp(exact[colour], 0.0, 255.0), 1)
                    << "BT.709 " << bt709 << ", full range " << fullRange << ", width " << width << ", at " << x << ","
                    << y << ", colour " << colour;
              }
            }
            const auto rowEnd = rgb.begin() + (y + 1) * pitch;
            ASSERT_EQ(Bytes(rowEnd - 5, rowEnd), Bytes(5, kUnwritten)) << width;
          }
        }
      }
    }
  }
}

TEST(PictureOutput, CropsAtEvenCoordinatesInsideThePictureAndScales) {
  const VideoStream stream = Still({.codec = kMpeg4, .width = 175, .height = 143});
  CDecompressor decoder = DecodeAll(stream);
  // The odd corner 1, 1 moves to 0, 0 while the far edge stays at 100, so the crop becomes 100 x
  // 100 and needs no scaling.
  EXPECT_EQ(Read(decoder, kI420, {100, 100}, {1, 1, 99, 99}), Ffmpeg(stream, "yuv420p", "crop=100:100:0:0"));
  // An odd size is kept where the crop ends at the picture's own edge: 100 + 75 = 175 and 100 + 43
  // = 143. The final 1 stops ffmpeg from rounding it.
  EXPECT_EQ(Read(decoder, kI420, {75, 43}, {100, 100, 75, 43}), Ffmpeg(stream, "yuv420p", "crop=75:43:100:100:0:1"));
  const Bytes enlarged = Ffmpeg(stream, "yuv420p", "crop=64:48:20:30,scale=200:100:flags=bilinear+accurate_rnd");
  EXPECT_LE(ComparePictures(Read(decoder, kI420, {200, 100}, {20, 30, 64, 48}), enlarged).largest, 2);
}

TEST(PictureOutput, TreatsStandardDefinitionOfTheOlderCodecsAsInterlaced) {
  // The top field is bright, the bottom field dark.
  VideoOptions options{.width = 720, .height = 576};
  // Even rows have luma 200 and odd rows 40, so a row's value tells which field it came from, and
  // 120 is an even mix of both.
  options.source = "color=size=720x576,format=yuv420p,geq=lum='200-160*mod(Y,2)':cb=128:cr=128";
  const auto lumaOfTwoRows = [](CDecompressor& decoder, Size size, Rect source = {}) {
    const Bytes picture = Read(decoder, kI420, size, source);
    // Rounds to the nearest multiple of 40 to absorb coding loss: 187 becomes 207 / 40 x 40 = 200.
    const auto rounded = [&](int row) { return (picture[row * size.width + 8] + 20) / 40 * 40; };
    return std::pair{rounded(10), rounded(11)};
  };

  options.codec = kMpeg2;
  CDecompressor mpeg2 = DecodeAll(Still(options));
  // At full size the two fields are blended. When the height is halved, as in the next two checks,
  // the rows come from the top field alone.
  EXPECT_EQ(lumaOfTwoRows(mpeg2, {720, 576}), std::pair(120, 120));
  EXPECT_EQ(lumaOfTwoRows(mpeg2, {352, 288}), std::pair(200, 200));
  EXPECT_EQ(lumaOfTwoRows(mpeg2, {50, 50}, {0, 476, 100, 100}), std::pair(200, 200));
  options.codec = kH264;
  CDecompressor h264 = DecodeAll(Still(options));
  // H.264 of the same size is taken as progressive and keeps its alternating rows.
  EXPECT_EQ(lumaOfTwoRows(h264, {720, 576}), std::pair(200, 40));
}

TEST(PictureOutput, CentresYuvAndBlackensTheBorderOnlyWithoutRowPadding) {
  const VideoStream stream = Still({.codec = kH264, .width = 320, .height = 240});
  CDecompressor decoder = DecodeAll(stream);
  const auto framed = [&](PixelFormat format, Size size, int32_t pitch) {
    // The target is as wide as the pitch and filled with 1, so bytes that GetYUV leaves alone can
    // be told from black ones.
    OwnPicture target(format, {pitch, size.height}, 1);
    EXPECT_EQ(decoder.GetYUV(format, target.picture.planes.data(), size, pitch, {0, 0, 320, 240}, {320, 240}, nullptr),
              0);
    // A member of a local object is not moved by itself on return, so the move is spelled out.
    return std::move(target.bytes);
  };
  // With the pitch equal to the width the border turns black. The offsets are (352 - 320) / 2 = 16
  // and (288 - 240) / 2 = 24.
  EXPECT_EQ(framed(kI420, {352, 288}, 352), Ffmpeg(stream, "yuv420p", "pad=352:288:16:24"));
  EXPECT_EQ(framed(kNv12, {352, 288}, 352), Ffmpeg(stream, "nv12", "pad=352:288:16:24"));

  const Bytes padded = framed(kI420, {352, 288}, 360);
  // With padding the border keeps its ones. Outside the picture that is (103680 - 76800) x 3 / 2 =
  // 40320 bytes, to which the samples of the picture that happen to be 1 are added.
  EXPECT_EQ(std::ranges::count(padded, 1), (360 * 288 - 320 * 240) * 3 / 2 + std::ranges::count(Read(decoder), 1));

  // An odd offset must not exchange the interleaved Cb and Cr.
  const auto chroma = [](const Bytes& picture) { return Bytes(picture.begin() + 322 * 240, picture.end()); };
  // Centring 320 in 322 gives an offset of 1, which would shift the interleaved pairs by half. The
  // chroma is expected at offset 0, and luma is not compared.
  EXPECT_EQ(chroma(framed(kNv12, {322, 240}, 322)), chroma(Ffmpeg(stream, "nv12", "pad=322:240:0:0")));
}

TEST(PictureOutput, JpegIsBaselineOnBlackAndFollowsTheQuality) {
  const VideoStream stream = Still({.codec = kH264, .width = 320, .height = 240, .source = kSmooth});
  CDecompressor decoder = DecodeAll(stream);
  // Both ends of the byte are accepted as quality, including values above 100.
  EXPECT_LT(Jpeg(decoder, 0, {352, 288}, {352, 288}).size(), Jpeg(decoder, 255, {352, 288}, {352, 288}).size());

  const Bytes file = Jpeg(decoder, 95, {352, 272}, {320, 240});
  const Bytes expected = Ffmpeg(stream, "bgr24", "pad=352:272:16:16");
  EXPECT_GT(ComparePictures(DecodeImageWithFfmpeg(file, "bgr24"), expected).psnr, 40);
  // A baseline frame header: 8 bits, the size, and three components of which luma is sampled 2 x 2.
  constexpr uint8_t kFrameHeader[] = {0xFF, 0xC0, 0, 17, 8, 272 >> 8, 272 & 255, 352 >> 8, 352 & 255, 3, 1, 0x22};
  EXPECT_NE(std::search(file.begin(), file.end(), std::begin(kFrameHeader), std::end(kFrameHeader)), file.end());

  // One byte less than the same picture just needed must give an error, not a truncated file.
  Bytes tooSmall(file.size() - 1);
  EXPECT_EQ(decoder.GetJpeg(tooSmall, 95, {352, 272}, {0, 0, 320, 240}, {320, 240}, nullptr), kPictureEncodingFailed);
}

TEST(PictureOutput, JpegBlackensItsBorderWhateverItsCanvasHeld) {
  CDecompressor decoder = DecodeAll(Still({.codec = kH264, .width = 64, .height = 48, .source = "color=white"}));
  // An odd width gives the canvas a wider pitch; the whole picture leaves it white.
  Jpeg(decoder, 95, {65, 49}, {65, 49});
  const Bytes luma = DecodeImageWithFfmpeg(Jpeg(decoder, 95, {65, 49}, {32, 24}), "gray");
  ASSERT_EQ(luma.size(), 65u * 49);
  // The four corners of the canvas. The picture of 32 x 24 lies in the middle, so they belong to
  // the border, and the sample at column 32, row 24 belongs to the picture.
  EXPECT_THAT((std::array{luma[0], luma[64], luma[48 * 65], luma[49 * 65 - 1]}), testing::Each(testing::Lt(20)));
  EXPECT_GT(luma[24 * 65 + 32], 235);
}

TEST(PictureOutput, RefusesBadArguments) {
  CDecompressor decoder = DecodeAll(Still({.codec = kMpeg4, .width = 64, .height = 48}));
  const Rect all{0, 0, 64, 48};
  const OwnPicture own(kI420, {64, 48});
  const Picture& target = own.picture;
  // Varies a single property per call; the source rectangle and the decoded picture remain valid,
  // so the error code can be traced to that property.
  const auto get = [&](PixelFormat format, Size size, uint8_t* data, int32_t pitch) {
    return decoder.GetPicture(Picture::InBuffer(format, size, data, pitch), all, nullptr);
  };
  EXPECT_EQ(get(kBgra, {4, 4}, nullptr, 16), kPictureNoFirstPlane);
  EXPECT_EQ(get(kBgra, {4, 0}, target.planes[0], 16), kPictureBadSize);
  EXPECT_EQ(get(kBgra, {INT32_MAX, 1}, target.planes[0], 16), kPictureBadSize);
  // A number without a usable format and a known format that is not offered for output give the
  // same error.
  EXPECT_EQ(get(PixelFormat{4}, {4, 4}, target.planes[0], 16), kPictureBadFormat);
  EXPECT_EQ(get(kI444, {4, 4}, target.planes[0], 16), kPictureBadFormat);
  // Four pixels of BGRA need 16 bytes, so a pitch of 15 would let rows overlap.
  EXPECT_EQ(get(kBgra, {4, 4}, target.planes[0], 15), kPictureConversionFailed);
  EXPECT_EQ(CDecompressor().GetPicture(target, all, nullptr), kPictureNoSource);
  // Covers each side of the picture, an empty and a negative size, and a rectangle whose right
  // edge, x + width, does not fit in 32 bits.
  for (const Rect source : {Rect{-1, 0, 8, 8}, Rect{0, -1, 8, 8}, Rect{1, 0, 64, 48}, Rect{0, 1, 64, 48},
                            Rect{0, 0, 0, 8}, Rect{8, 8, 8, -2}, Rect{INT32_MAX, 0, INT32_MAX, 8}}) {
    EXPECT_EQ(decoder.GetPicture(target, source, nullptr), kPictureBadSourceRect);
  }

  EXPECT_EQ(decoder.GetPictureInto(OwnPicture(kYuy2, {64, 48}).picture, all, {8, 8}, nullptr), kPictureBadSize);
  EXPECT_EQ(decoder.GetPictureInto(target, {0, 0, 0, 8}, {8, 8}, nullptr), kPictureBadSize);
  EXPECT_EQ(decoder.GetPictureInto(target, all, {8, 0}, nullptr), kPictureBadSize);
  // The picture may not be larger than the target it goes into: 65 columns do not fit in 64.
  EXPECT_EQ(decoder.GetPictureInto(target, all, {65, 48}, nullptr), kPictureBadSize);

  const auto yuv = [&](PixelFormat format, uint8_t* const* planes, Size size, int32_t pitch) {
    return decoder.GetYUV(format, planes, size, pitch, all, {8, 8}, nullptr);
  };
  // NV12 needs its second plane too, so a valid luma pointer is not enough.
  uint8_t* const onlyLuma[] = {target.planes[0], nullptr, nullptr};
  EXPECT_EQ(yuv(kYuy2, target.planes.data(), {64, 48}, 64), kPictureBadPlanes);
  EXPECT_EQ(yuv(kI420, target.planes.data(), {63, 48}, 64), kPictureBadSize);
  EXPECT_EQ(yuv(kI420, target.planes.data(), {64, 48}, -64), kPictureBadPlanes);
  EXPECT_EQ(yuv(kI420, nullptr, {64, 48}, 64), kPictureBadPlanes);
  EXPECT_EQ(yuv(kNv12, onlyLuma, {64, 48}, 64), kPictureBadPlanes);

  Bytes file(10000);
  EXPECT_EQ(decoder.GetJpeg({}, 80, {64, 48}, all, {64, 48}, nullptr), kPictureNoDestination);
  // A JPEG frame header stores each side in 16 bits, so 70000 cannot be written.
  EXPECT_EQ(decoder.GetJpeg(file, 80, {70000, 2}, all, {2, 2}, nullptr), kPictureBadSize);
  EXPECT_EQ(decoder.GetJpeg(file, 80, {64, 48}, {0, 0, 66, 48}, {64, 48}, nullptr), kPictureBadSourceRect);
  // The target began as zeros, so this shows that no refused call wrote into it before returning
  // its error.
  EXPECT_EQ(std::ranges::count(own.bytes, 0), std::ssize(own.bytes));
}

}  // namespace
}  // namespace hx::test
