// Motion JPEG as ffmpeg writes it by default, with ffmpeg as the judge, and images edited into what it never writes.

#include <algorithm>

#include "decode/decore/harness.h"
#include "support/environment.h"
#include "support/process.h"

namespace hx::test {
namespace {

using Arguments = std::vector<std::string>;

// Decodes Motion JPEG images, in the main to compare the pictures with ffmpeg's decoding of the
// same bytes. JudgedPictures brings ffmpeg's pictures to planar 4:2:0 with Cr first, and
// ExpectMatches feeds a stream's frames in order to one decoder and crops its output before
// comparing. Tests further down cut or insert bytes in an image to reach the handling of tables
// and restart markers. A decoder keeps its Huffman tables from one image to the next, so the order
// of Decode calls on it matters.
const char* const kBusy = "testsrc2=size=352x288,scroll=h=0.013:v=-0.02,noise=alls=14:allf=t";

struct JpegCase {
  const char* name;
  const char* pixelFormat = "yuvj420p";
  Arguments arguments;
  int width = 352;
  int height = 288;

  /// With ffmpeg's own defaults: Huffman tables made for each image, one quantisation table for all components, and a
  /// comment segment.
  VideoStream Make(int frames = 3) const {
    // MakeSupportedStream would force the default Huffman tables and duplicated matrices, so the
    // stream is made without it.
    return MakeVideoStream({kMjpeg, width, height, frames, 1, 0, kBusy, pixelFormat, arguments});
  }
  // PrintToStringParamName builds the test's name from this output, so names must be unique and
  // hold only letters, digits and underscores.
  friend void PrintTo(const JpegCase& jpegCase, std::ostream* out) { *out << jpegCase.name; }
};

/// A plane of `width` by `height` samples, `pitch` apart, from `at`.
Bytes Crop(ByteView from, size_t at, int width, int height, int pitch) {
  Bytes plane;
  for (int y = 0; y < height; ++y) {
    const ByteView row = from.subspan(at + size_t(y) * pitch, width);
    plane.insert(plane.end(), row.begin(), row.end());
  }
  return plane;
}

/// The mean of each `across` by `down` samples, rounded, as a 4:2:0 picture's chroma is made from finer chroma.
Bytes Reduce(ByteView plane, int width, int height, int across, int down) {
  Bytes reduced;
  for (int y = 0; y < height; y += down) {
    for (int x = 0; x < width; x += across) {
      int sum = 0;
      for (int i = 0; i < across * down; ++i) sum += plane[(y + i / across) * width + x + i % across];
      // Half the count is added so that halves round up: 10 and 13 give (23 + 1) / 2 = 12. A cell
      // of one sample passes unchanged.
      reduced.push_back((sum + across * down / 2) / (across * down));
    }
  }
  return reduced;
}

/// ffmpeg's pictures as the decoder writes them: planar, Cr before Cb, with the chroma in 4:2:0.
std::vector<Bytes> JudgedPictures(const VideoStream& stream) {
  const int width = stream.options.width, height = stream.options.height;
  const std::string& format = stream.options.pixelFormat;
  // These are the steps by which the format has already thinned its chroma; 2 / across and 2 /
  // down are what is left to do. For yuvj422p that is 1 by 2, for yuvj444p 2 by 2.
  const int across = format == "yuvj444p" || format == "yuvj440p" ? 1 : 2;
  const int down = format == "yuvj420p" || format == "yuvj440p" ? 2 : 1;
  std::vector<Bytes> pictures = DecodeWithFfmpeg(stream, format, "swapuv");
  for (Bytes& picture : pictures) {
    const int chromaWidth = width / across, chromaHeight = height / down;
    Bytes planar(picture.begin(), picture.begin() + width * height);
    for (int plane = 0; plane < 2; ++plane) {
      const ByteView chroma = ByteView(picture).subspan(width * height + plane * chromaWidth * chromaHeight);
      const Bytes reduced = Reduce(chroma, chromaWidth, chromaHeight, 2 / across, 2 / down);
      planar.insert(planar.end(), reduced.begin(), reduced.end());
    }
    // The views above point into `picture`, so it is replaced only after both chroma planes are
    // read.
    picture = planar;
  }
  return pictures;
}

/// The decoder's picture of `width` by `height` within its output of its own size.
Bytes Shown(const TestDecoder& decoder, int width, int height) {
  const int pitch = decoder.frame.stride;
  Bytes shown = Crop(decoder.picture, 0, width, height, pitch);
  // The planes follow the picture's height but the decoder's pitch. For 200 by 36 in a decoder of
  // 208 by 48, Cr starts at 36 * 208 = 7488 and Cb a quarter of that later, at 9360.
  for (const size_t at : {size_t(height) * pitch, size_t(height) * pitch * 5 / 4}) {
    const Bytes chroma = Crop(decoder.picture, at, width / 2, height / 2, pitch / 2);
    shown.insert(shown.end(), chroma.begin(), chroma.end());
  }
  return shown;
}

void ExpectMatches(const VideoStream& stream, const std::vector<Bytes>& expected) {
  const int width = stream.options.width, height = stream.options.height;
  ASSERT_EQ(expected.size(), stream.frames.size());
  // The decoder is opened in whole macroblocks: 200 by 36 becomes 208 by 48.
  TestDecoder decoder(Mode::kMotionJpeg, (width + 15) / 16 * 16, (height + 15) / 16 * 16);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[i].data));
    EXPECT_EQ(std::pair(decoder.frame.width, decoder.frame.height), std::pair(width, height));
    // JPEG decoders may round the inverse DCT differently, hence the tolerance of one.
    EXPECT_LE(ComparePictures(Shown(decoder, width, height), expected[i]).largest, 1);
    EXPECT_EQ(decoder.status().result, Result::kWatermarkIntact);
  }
}

class JpegStream : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegStream, MatchesFfmpeg) {
  const VideoStream stream = GetParam().Make();
  ExpectMatches(stream, JudgedPictures(stream));
  const Bytes& first = stream.frames.at(0).data;
  const Bytes restartInterval{0xFF, 0xDD};
  // The marker that defines a restart interval must appear in the "Restarts" case alone; this
  // proves that the other cases run without restarts.
  EXPECT_EQ(std::search(first.begin(), first.end(), restartInterval.begin(), restartInterval.end()) != first.end(),
            GetParam().name == std::string("Restarts"));
}

// An empty argument list stands where a case only needs to reach the size behind it.
INSTANTIATE_TEST_SUITE_P(Decore, JpegStream,
                         testing::ValuesIn(std::vector<JpegCase>{
                             {"Plain"},
                             {"Chroma422", "yuvj422p"},
                             {"Chroma444", "yuvj444p"},
                             {"Fine", "yuvj422p", {"-qmin", "1", "-q:v", "1"}},
                             {"Coarse", "yuvj420p", {"-q:v", "24"}},
                             {"TypicalTables", "yuvj420p", {"-huffman", "default", "-force_duplicated_matrix", "1"}},
                             {"Restarts", "yuvj444p", {"-slices", "3"}},
                             {"SmallerThanTheDecoder", "yuvj422p", {}, 200, 36},
                             {"Largest", "yuvj420p", {}, 720, 576},
                         }),
                         testing::PrintToStringParamName());

// cjpeg writes what ffmpeg does not: chroma halved in height alone.
TEST(JpegSampling, Of440MatchesFfmpeg) {
  const TempFolder folder;
  VideoStream stream{{kMjpeg, 352, 288, 2, 1, 0, kBusy, "yuvj440p"}};
  RunFfmpeg({"-f", "lavfi", "-i", kBusy, "-frames:v", "2", folder / "%d.ppm"});
  for (const char* name : {"1", "2"}) {
    // The factors apply to luma, one across and two down, while chroma stays at one by one.
    RunProgram({"cjpeg", "-sample", "1x2", "-outfile", folder / "image.jpg", folder / (name + std::string(".ppm"))});
    const std::string image = ReadWholeFile(folder / "image.jpg");
    stream.frames.push_back({{image.begin(), image.end()}, true});
  }
  ExpectMatches(stream, JudgedPictures(stream));
}

/// Removes every segment with this marker from each frame.
VideoStream Without(uint8_t marker, VideoStream stream) {
  for (VideoFrame& frame : stream.frames) {
    Bytes& data = frame.data;
    const Bytes wanted{0xFF, marker};
    for (auto at = data.begin(); (at = std::search(at, data.end(), wanted.begin(), wanted.end())) < data.end() - 4;) {
      // A segment's length counts its own two bytes but not the marker's, so a length of 67
      // removes 69 bytes.
      data.erase(at, at + 2 + LoadBe<uint16_t>(&at[2]));
    }
  }
  return stream;
}

TEST(JpegTables, TheTypicalHuffmanTablesHoldUntilAnImageBringsItsOwn) {
  const VideoStream typical = JpegCase{"", "yuvj420p", {"-huffman", "default"}}.Make();
  // The judge sees the stream with its tables, the decoder the one without, so the decoder must
  // supply the typical tables itself.
  ExpectMatches(Without(0xC4, typical), JudgedPictures(typical));

  // Tables made for one image stay for the next.
  const VideoStream own = JpegCase{"", "yuvj420p", {}, 64, 48}.Make(1);
  const std::vector<Bytes> expected = JudgedPictures(own);
  TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
  ASSERT_TRUE(decoder.DecodesCleanly(own.frames[0].data));
  const Bytes first = decoder.picture;
  // Clearing the output makes sure that the second decode writes the picture, rather than leaving
  // the first in place.
  decoder.picture.assign(first.size(), 0);
  ASSERT_TRUE(decoder.DecodesCleanly(Without(0xC4, own).frames[0].data));
  EXPECT_EQ(decoder.picture, first);
  EXPECT_LE(ComparePictures(Shown(decoder, 64, 48), expected[0]).largest, 1);
}

TEST(JpegTables, EachComponentTakesTheQuantisationTableThatItNames) {
  // Luma moves to a second table of doubled weights, while chroma keeps the first.
  Bytes image = JpegCase{"", "yuvj420p", {"-q:v", "9"}, 64, 48}.Make(1).frames.at(0).data;
  const auto find = [&](std::initializer_list<uint8_t> bytes) {
    return std::search(image.begin(), image.end(), bytes.begin(), bytes.end()) - image.begin();
  };
  const size_t tables = find({0xFF, 0xDB});
  // A length of 67 is 2 for itself, 1 for the table's precision and number, and 64 weights: one
  // table, as the offsets below assume.
  ASSERT_EQ(LoadBe<uint16_t>(&image.at(tables + 2)), 67);
  // The leading byte means 8-bit weights for table 1. Doubled weights must stay within a byte, so
  // none may exceed 127.
  Bytes doubled{1};
  for (int i = 0; i < 64; ++i) doubled.push_back(2 * image.at(tables + 5 + i));
  image.insert(image.begin() + tables + 69, doubled.begin(), doubled.end());
  // The segment grows by the 65 bytes of the new table, 67 + 65 = 132.
  StoreBe(&image[tables + 2], uint16_t{132});
  // Ten bytes of marker and frame header come before the first component, whose third byte names
  // its quantisation table.
  image.at(find({0xFF, 0xC0}) + 12) = 1;

  const Bytes judged = DecodeImageWithFfmpeg(image, "yuvj420p");
  Bytes expected(judged.begin(), judged.begin() + 64 * 48);
  // ffmpeg gives Cb before Cr here. Each chroma plane has 32 * 24 = 64 * 12 bytes, so Cr starts at
  // 64 * 60 and is copied first.
  expected.insert(expected.end(), judged.begin() + 64 * 60, judged.end());
  expected.insert(expected.end(), judged.begin() + 64 * 48, judged.begin() + 64 * 60);
  TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
  ASSERT_TRUE(decoder.DecodesCleanly(image));
  EXPECT_LE(ComparePictures(decoder.picture, expected).largest, 1);
}

TEST(JpegRestarts, AreCountedSoThatLostDataShows) {
  // Three intervals of one row each, after RST0 and RST1.
  const Bytes image = JpegCase{"", "yuvj420p", {"-slices", "3"}, 64, 48}.Make(1).frames.at(0).data;
  std::vector<size_t> markers;
  for (size_t i = 0; i + 1 < image.size(); ++i) {
    // The mask accepts RST0 to RST7. In coded data a 0xFF byte is followed by a stuffed zero, so
    // it does not match.
    if (image[i] == 0xFF && (image[i + 1] & 0xF8) == 0xD0) markers.push_back(i);
  }
  ASSERT_EQ(markers.size(), 2u);
  TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
  ASSERT_TRUE(decoder.DecodesCleanly(image));
  const Bytes intact = decoder.picture;

  Bytes filled = image;
  filled.insert(filled.begin() + markers[1], {0xFF, 0xFF});
  EXPECT_TRUE(decoder.DecodesCleanly(filled)) << "fill bytes before a marker";
  EXPECT_EQ(decoder.picture, intact);

  const auto without = [&](size_t from, size_t to) {
    Bytes damaged = image;
    damaged.erase(damaged.begin() + from, damaged.begin() + to);
    return damaged;
  };
  // Without the marker, the second row's data follow the first's directly. Without the interval,
  // RST1 stands where RST0 is due.
  const std::pair<const char*, Bytes> damaged[] = {
      {"a lost marker", without(markers[0], markers[0] + 2)},
      {"a lost interval", without(markers[0], markers[1])},
  };
  // Pictures 0 and 1 were the two good decodes above, so the damaged ones count from 2.
  for (uint32_t picture = 2; const auto& [what, data] : damaged) {
    EXPECT_TRUE(decoder.StopsOnError(data)) << what;
    // A row holds 64 / 16 = 4 macroblocks, so macroblock 4 is the first after the missing restart.
    EXPECT_EQ(decoder.status(), BrokenAt(picture++, 4)) << what;
  }
}

TEST(JpegColours, ComeFromTheFullRangeUnlessACommentSaysOtherwise) {
  // Flat pictures of studio-range samples, whose chroma needs no interpolation. ffmpeg marks Motion JPEG of the studio
  // range with a comment.
  const char* const flat =
      "color=size=16x16,format=yuv444p,geq=lum=16+mod(N*67\\,220):cb=16+mod(N*97+40\\,225):cr=16+mod(N*53+90\\,225)";
  for (const char* format : {"yuvj420p", "yuv420p"}) {
    const VideoStream stream = MakeVideoStream({kMjpeg, 16, 16, 12, 1, 0, flat, format, {"-strict", "-1"}});
    const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "bgr24");
    TestDecoder decoder(Mode::kMotionJpeg, 16, 16);
    const decore::DecoreStream rgb{.outputFormat = OutputFormat::kRgb24TopDown};
    ASSERT_EQ(decoder.Run(Command::kOutputFormat, &rgb), Result::kSuccess);
    // Three bytes a pixel need more room than the planar picture had, and Decode passes on the
    // buffer as it is at the call.
    decoder.picture.resize(16 * 16 * 3);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[i].data));
      // One step of chroma can move a colour channel by about two.
      EXPECT_LE(ComparePictures(decoder.picture, expected[i]).largest, 2) << format << ", picture " << i;
    }
  }
}

TEST(JpegWatermark, IsCheckedInMacroblocksOf420Alone) {
  for (const std::string format : {"yuvj420p", "yuvj422p", "yuvj444p"}) {
    TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
    decoder.Verify({.enable = 3, .mode = 5});
    const Bytes image = JpegCase{"", format.c_str(), {}, 64, 48}.Make(1).frames.at(0).data;
    // Other samplings must be refused by the result alone, without the image being reported as
    // damaged.
    EXPECT_EQ(decoder.Decode(image), format == "yuvj420p" ? Result::kSuccess : Result::kFailure) << format;
    EXPECT_FALSE(decoder.frame.decodeError) << format;
  }
}

}  // namespace
}  // namespace hx::test
