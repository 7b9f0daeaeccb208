// Whole streams, with ffmpeg as their maker and as the judge.

#include <algorithm>
#include <future>
#include <optional>
#include <random>

#include "decode/decore/harness.h"
#include "decode/decore/idct.h"

namespace hx::test {
namespace {

using Arguments = std::vector<std::string>;

constexpr std::array<uint8_t, 4> kVopStartCode{0, 0, 1, 0xB6};

/// Moving, noisy and sharp, so that long codes and escapes occur.
const char* const kBusy = "testsrc2=size=352x288,scroll=h=0.013:v=-0.02,noise=alls=14:allf=t";
/// Fields that move apart, so that field prediction and field DCT are chosen.
const char* const kCombed = "testsrc2=size=352x144:rate=50,scroll=h=0.01:v=0.01,tinterlace=merge";

std::vector<Bytes> JudgedPictures(const VideoStream& stream) {
  return DecodeWithFfmpeg(stream, stream.options.codec == kMjpeg ? "yuvj420p" : "yuv420p", "swapuv");
}

struct StreamCase {
  const char* name;
  Arguments arguments;
  const char* source = kBusy;
  int bFrames = 0;
  int width = 352;
  int height = 288;
  /// The decoder's size, when it is larger than the stream's.
  Size decoder;
  int keyInterval = 6;

  VideoStream Make(Codec codec, int frames) const {
    return MakeSupportedStream({codec, width, height, frames, 6, bFrames, source}, arguments);
  }
  friend void PrintTo(const StreamCase& streamCase, std::ostream* out) { *out << streamCase.name; }
};

/// In display order, in a decoder of `decoderSize` if the stream's layer is smaller. Intra pictures may differ by
/// `intraLimit` per sample.
void ExpectMpeg4MatchesFfmpeg(const VideoStream& stream, int intraLimit = 2, Size decoderSize = {}) {
  const std::vector<Bytes> expected = JudgedPictures(stream);
  ASSERT_EQ(expected.size(), stream.frames.size());

  const Size layer{stream.options.width, stream.options.height};
  const Size size = decoderSize.empty() ? layer : decoderSize;
  TestDecoder decoder(Mode::kMpeg4, size.width, size.height, false);
  ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[0].data));
  bool heldIsIntra = true;
  for (size_t i = 1; i < stream.frames.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[i].data));
    ASSERT_EQ(decoder.status().result, Result::kWatermarkIntact);
    ASSERT_EQ(Size(decoder.frame.width, decoder.frame.height), layer);
    const Difference difference = ComparePictures(decoder.Shown(), expected[i - 1]);
    EXPECT_GE(difference.psnr, 50);
    const bool showsHeld = decoder.state().vop.type != decore::VopType::kBidirectional;
    if (showsHeld && std::exchange(heldIsIntra, stream.frames[i].key)) {
      EXPECT_LE(difference.largest, intraLimit);
    }
  }
}

class Mpeg4Stream : public testing::TestWithParam<StreamCase> {};

TEST_P(Mpeg4Stream, MatchesFfmpegInDisplayOrder) { ExpectMpeg4MatchesFfmpeg(GetParam().Make(kMpeg4, 13)); }

TEST(Mpeg4Quantisers, AllMatchFfmpeg) {
  VideoStream all{{kMpeg4, 176, 144, 3, 3, 0, kBusy}};
  for (int quantiser = 1; quantiser <= 31; ++quantiser) {
    const VideoStream one = MakeSupportedStream(all.options, {"-qmin", "1", "-q:v", std::to_string(quantiser)});
    all.frames.insert(all.frames.end(), one.frames.begin(), one.frames.end());
  }
  ExpectMpeg4MatchesFfmpeg(all);
}

const char* const kRamp =
    "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,"
    "40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71";

INSTANTIATE_TEST_SUITE_P(
    Decore, Mpeg4Stream,
    testing::ValuesIn(std::vector<StreamCase>{
        {"Plain", {}},
        {"Smallest", {}, kBusy, 0, 16, 16},
        {"Largest", {}, "", 0, 720, 576},
        {"MostlyStill", {}, "testsrc=size=352x288"},
        {"FastMotion", {}, "testsrc2=size=352x288,scroll=h=0.11:v=0.09"},
        {"FourVectors", {"-flags", "+bitexact+mv4"}},
        {"AcPrediction", {"-flags", "+bitexact+aic"}},
        {"ChangingQuantiser", {"-flags", "+bitexact+aic", "-mpv_flags", "+qp_rd", "-mbd", "rd"}},
        {"Interlaced", {"-flags", "+bitexact+ildct+ilme"}, kCombed},
        {"MpegQuantisation", {"-mpeg_quant", "1"}},
        {"LoadedMatrices", {"-mpeg_quant", "1", "-intra_matrix", kRamp, "-inter_matrix", kRamp}},
        {"Quantiser1", {"-qmin", "1", "-q:v", "1"}},
        {"Bidirectional", {"-motion_est", "zero"}, kBusy, 2},
        {"BidirectionalInterlaced", {"-motion_est", "zero", "-flags", "+bitexact+ildct+ilme"}, kCombed, 2},
        {"BidirectionalMostlyStill", {"-motion_est", "zero"}, "testsrc=size=352x288", 2},
    }),
    testing::PrintToStringParamName());

// As ffmpeg writes MPEG-4 unless told otherwise: with its name in user data, and in video packets, one for each of its
// threads. The cases add what cameras use.
class Mpeg4DefaultStream : public testing::TestWithParam<StreamCase> {};

TEST_P(Mpeg4DefaultStream, MatchesFfmpegInDisplayOrder) {
  const StreamCase& streamCase = GetParam();
  VideoOptions options{
      kMpeg4, streamCase.width, streamCase.height, 13, streamCase.keyInterval, streamCase.bFrames, streamCase.source};
  options.arguments = {"-threads", "auto"};
  options.arguments.insert(options.arguments.end(), streamCase.arguments.begin(), streamCase.arguments.end());
  ExpectMpeg4MatchesFfmpeg(MakeVideoStream(options), 1, streamCase.decoder);
}

const char* const kFastPan = "testsrc2=size=352x288,scroll=h=0.11:v=0.09";

INSTANTIATE_TEST_SUITE_P(
    Decore, Mpeg4DefaultStream,
    testing::ValuesIn(std::vector<StreamCase>{
        {"Plain", {}},
        {"Packets", {"-ps", "200"}},
        {"SmallPackets", {"-ps", "50"}},
        {"Bidirectional", {}, kBusy, 2},
        {"BidirectionalInPackets", {"-ps", "100"}, kBusy, 2},
        {"BidirectionalFastPan", {}, kFastPan, 2},
        {.name = "BidirectionalFourVectors", .arguments = {"-flags", "+mv4"}, .bFrames = 2, .keyInterval = 25},
        // Where a packet begins with four vectors, direct mode reads the last vector before it as its writer does.
        {"BidirectionalFourVectorsInPackets", {"-flags", "+mv4", "-ps", "200"}, kBusy, 2},
        {"MpegQuantisation", {"-mpeg_quant", "1"}, kBusy, 2},
        {"InterlacedAlternateScan", {"-flags", "+ildct+ilme", "-alternate_scan", "1"}, kCombed},
        {"InterlacedBidirectional", {"-flags", "+ildct+ilme", "-alternate_scan", "1", "-ps", "200"}, kCombed, 2},
        // Where the future reference skipped a macroblock, a packet may follow it without a bit between them.
        {.name = "InterlacedBidirectionalInSlices",
         .arguments = {"-flags", "+ildct+ilme", "-alternate_scan", "1", "-threads", "4"},
         .source = kCombed,
         .bFrames = 2,
         .keyInterval = 12},
        // A still picture leaves whole slices of a B-VOP without bits: packets of skipped macroblocks alone.
        {"StillBidirectionalInSlices", {"-threads", "4"}, "testsrc=size=176x144", 2, 176, 144},
        {"NotWholeMacroblocks", {}, kBusy, 0, 100, 60, {112, 64}, 25},
        {"NotWholeMacroblocksBidirectional", {}, kBusy, 2, 100, 60, {112, 64}},
        {"SmallerThanTheDecoder", {"-ps", "200"}, kBusy, 2, 176, 144, {352, 288}},
    }),
    testing::PrintToStringParamName());

// Some writers leave out the video object's start code before its layer.
TEST(Mpeg4Layers, MayComeWithoutTheStartCodeOfTheirObject) {
  VideoStream stream = MakeVideoStream({kMpeg4, 176, 144, 13, 6, 2, kBusy, "", {"-threads", "auto"}});
  static constexpr uint8_t kObjectStartCode[] = {0, 0, 1, 0};
  int layers = 0;
  for (VideoFrame& frame : stream.frames) {
    Bytes& data = frame.data;
    const auto at = std::search(data.begin(), data.end(), std::begin(kObjectStartCode), std::end(kObjectStartCode));
    if (at == data.end()) continue;
    data.erase(at, at + 4);
    ++layers;
  }
  ASSERT_EQ(layers, 3);
  ExpectMpeg4MatchesFfmpeg(stream, 1);
}

// libxvid packs each first B-VOP into the frame of the reference before it, and keeps a frame for each picture with a
// VOP that is not coded, at that reference's time, after the last B-VOP. ffmpeg shows each coded VOP once, in display
// order. So must the decoder, whether the frames come as libxvid packs them or split into their VOPs.
TEST(Mpeg4Writers, LibxvidsPackedFramesShowEachPictureOnce) {
  const VideoStream packed = MakeVideoStream({kMpeg4, 176, 144, 25, 12, 2, kBusy, "", {"-c:v", "libxvid"}});
  const std::vector<Bytes> expected = JudgedPictures(packed);
  VideoStream split{packed.options};
  for (const VideoFrame& frame : packed.frames) {
    const ByteView data = frame.data;
    // The headers stay with the first VOP.
    const auto first = std::search(data.begin(), data.end(), kVopStartCode.begin(), kVopStartCode.end());
    for (auto vop = first; vop != data.end();) {
      const auto next = std::search(vop + 1, data.end(), kVopStartCode.begin(), kVopStartCode.end());
      split.frames.push_back({{vop == first ? data.begin() : vop, next}});
      vop = next;
    }
  }
  ASSERT_GE(split.frames.size(), packed.frames.size() + 6) << "packed frames";

  for (const VideoStream* stream : {&packed, static_cast<const VideoStream*>(&split)}) {
    SCOPED_TRACE(stream == &packed ? "packed" : "split");
    TestDecoder decoder(Mode::kMpeg4, 176, 144, false);
    size_t shown = 0;
    for (size_t i = 0; i < stream->frames.size(); ++i) {
      SCOPED_TRACE(i);
      const Result result = decoder.Decode(stream->frames[i].data);
      ASSERT_FALSE(decoder.frame.decodeError);
      // The first picture comes with the second frame.
      if (result != Result::kSuccess || i == 0) continue;
      ASSERT_LT(shown, expected.size());
      EXPECT_GE(ComparePictures(decoder.Shown(), expected[shown++]).psnr, 50);
    }
    // ffmpeg also shows the newest reference, which no frame follows, and a B-VOP that waits for a frame after the
    // last, if there is one.
    EXPECT_EQ(shown + (stream == &packed ? 2 : 1), expected.size());
  }

  // A packed B-VOP that is cut short is told by its own frame, and by the one that shows it.
  TestDecoder decoder(Mode::kMpeg4, 176, 144, false);
  size_t first = 0;
  for (; split.frames[first].data.size() == packed.frames[first].data.size(); ++first) {
    ASSERT_TRUE(decoder.DecodesCleanly(packed.frames[first].data));
  }
  Bytes cut = packed.frames[first].data;
  cut.resize(cut.size() - 20);
  EXPECT_TRUE(decoder.StopsOnError(cut));
  EXPECT_TRUE(decoder.StopsOnError(packed.frames.at(first + 1).data));
  EXPECT_TRUE(decoder.DecodesCleanly(packed.frames.at(first + 2).data));
}

// A layer that loads no matrix means the standard's, whatever an earlier layer loaded.
TEST(Mpeg4Layers, StartFromTheDefaultMatrices) {
  const VideoStream loaded = MakeSupportedStream({kMpeg4, 96, 64, 2, 2, 0, kBusy},
                                                 {"-mpeg_quant", "1", "-intra_matrix", kRamp, "-inter_matrix", kRamp});
  const VideoStream standard = MakeSupportedStream({kMpeg4, 96, 64, 3, 3, 0, kBusy}, {"-mpeg_quant", "1"});
  const std::vector<Bytes> expected = JudgedPictures(standard);
  ASSERT_EQ(expected.size(), 3u);
  TestDecoder decoder(Mode::kMpeg4, 96, 64);
  for (const VideoFrame& frame : loaded.frames) ASSERT_TRUE(decoder.DecodesCleanly(frame.data));
  for (size_t i = 0; i < standard.frames.size(); ++i) {
    ASSERT_TRUE(decoder.DecodesCleanly(standard.frames[i].data));
    EXPECT_GE(ComparePictures(decoder.Shown(), expected[i]).psnr, 50) << i;
  }
}

// At a splice into an open group, the group's first B-VOPs refer to a picture of the stream before the splice, which
// its broken link tells. They give no picture; the rest come as ffmpeg decodes the second stream alone.
TEST(Mpeg4Groups, GiveNoPictureForTheBVopsThatABrokenLinkCutsOff) {
  const VideoStream first = MakeVideoStream({kMpeg4, 96, 64, 4, 6, 2, "testsrc=size=96x64"});  // I0 P3 B1 B2
  VideoStream second = MakeVideoStream({kMpeg4, 96, 64, 13, 6, 2, kBusy});
  const std::vector<Bytes> expected = JudgedPictures(second);
  ASSERT_EQ(expected.size(), 13u);
  // I6 B4 B5 P9 B7 B8 I12 B10 B11, from a group header whose link is broken.
  const size_t splice = 4;
  Bytes& group = second.frames.at(splice).data;
  static constexpr uint8_t kGroupStartCode[] = {0, 0, 1, 0xB3};
  const auto header = std::search(group.begin(), group.end(), std::begin(kGroupStartCode), std::end(kGroupStartCode));
  ASSERT_LT(header + 7, group.end());
  ASSERT_EQ(header[6] & 0x30, 0) << "an open group";
  header[6] |= 0x10;

  TestDecoder decoder(Mode::kMpeg4, 96, 64, false);
  for (const VideoFrame& frame : first.frames) ASSERT_TRUE(decoder.DecodesCleanly(frame.data));
  ASSERT_TRUE(decoder.DecodesCleanly(second.frames[splice].data));
  for (const size_t cutOff : {splice + 1, splice + 2}) {
    EXPECT_EQ(decoder.Decode(second.frames[cutOff].data), Result::kFailure);
    EXPECT_FALSE(decoder.frame.decodeError);
  }
  // In display order each reference comes when the next one does.
  const size_t shown[] = {6, 7, 8, 9, 10, 11};
  for (size_t i = splice + 3; i < second.frames.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(decoder.DecodesCleanly(second.frames[i].data));
    EXPECT_GE(ComparePictures(decoder.Shown(), expected[shown[i - splice - 3]]).psnr, 50);
  }
}

// A layer of another size starts the stream afresh, and the reference that the last layer held back comes at its own
// size.
TEST(Mpeg4Layers, ShowEachPictureAtTheSizeOfItsLayer) {
  std::vector<VideoFrame> frames;
  std::vector<Bytes> expected;
  for (const auto& [width, height] : {std::pair{176, 144}, {96, 64}, {352, 288}, {80, 48}}) {
    const VideoStream stream = MakeVideoStream({kMpeg4, width, height, 7, 6, 2, kBusy, "", {"-threads", "auto"}});
    frames.insert(frames.end(), stream.frames.begin(), stream.frames.end());
    for (Bytes& picture : JudgedPictures(stream)) expected.push_back(std::move(picture));
  }
  TestDecoder decoder(Mode::kMpeg4, 352, 288, false);
  ASSERT_TRUE(decoder.DecodesCleanly(frames[0].data));
  for (size_t i = 1; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(decoder.DecodesCleanly(frames[i].data));
    const Bytes shown = decoder.Shown();
    ASSERT_EQ(shown.size(), expected[i - 1].size());
    EXPECT_GE(ComparePictures(shown, expected[i - 1]).psnr, 50);
  }
}

// The post-filter takes the quantisers that the picture shown was decoded with.
TEST(PostFilter, GivesTheSamePicturesInDisplayAndInDecodingOrder) {
  // With a quantiser of each macroblock's own.
  const VideoStream stream = MakeVideoStream(
      {kMpeg4, 176, 144, 13, 6, 2, kBusy, "", {"-threads", "auto", "-mpv_flags", "+qp_rd", "-mbd", "rd"}});
  TestDecoder inDisplayOrder(Mode::kMpeg4, 176, 144, false);
  TestDecoder inDecodingOrder(Mode::kMpeg4, 176, 144, true);
  for (TestDecoder* decoder : {&inDisplayOrder, &inDecodingOrder}) {
    ASSERT_EQ(decoder->Run(Command::kPostProcessingLevel, 100), Result::kSuccess);
  }
  TestDecoder unfiltered(Mode::kMpeg4, 176, 144, true);
  std::vector<Bytes> decoded;
  int changed = 0;
  int held = -1;
  for (int i = 0; i < std::ssize(stream.frames); ++i) {
    SCOPED_TRACE(i);
    const Bytes& data = stream.frames[i].data;
    ASSERT_TRUE(inDecodingOrder.DecodesCleanly(data) && inDisplayOrder.DecodesCleanly(data));
    ASSERT_TRUE(unfiltered.DecodesCleanly(data));
    decoded.push_back(inDecodingOrder.picture);
    changed += inDecodingOrder.picture != unfiltered.picture;
    // A reference is shown when the next one comes.
    const bool shownAtOnce = inDisplayOrder.state().vop.type == decore::VopType::kBidirectional;
    const int shown = shownAtOnce ? i : std::exchange(held, i);
    if (shown >= 0) {
      EXPECT_TRUE(inDisplayOrder.picture == decoded[shown]) << "picture " << shown;
    }
  }
  EXPECT_EQ(changed, std::ssize(stream.frames));
}

class Mpeg2Stream : public testing::TestWithParam<StreamCase> {};

TEST_P(Mpeg2Stream, IsWalkedToItsLastMacroblock) {
  const VideoStream stream = GetParam().Make(kMpeg2, 10);
  TestDecoder decoder(Mode::kMpeg2Verify, stream.options.width, stream.options.height);
  for (const VideoFrame& frame : stream.frames) {
    ASSERT_TRUE(decoder.DecodesCleanly(frame.data));
    EXPECT_EQ(decoder.state().cursor.number, stream.options.width * stream.options.height / 256);
    EXPECT_EQ(decoder.status().result, Result::kWatermarkIntact);
  }
  EXPECT_EQ(decoder.state().pictureCounter, 10u);
}

INSTANTIATE_TEST_SUITE_P(Decore, Mpeg2Stream,
                         testing::ValuesIn(std::vector<StreamCase>{
                             {"Fine", {"-qmin", "1", "-q:v", "1"}},
                             {"LongSkips", {}, "smptebars", 0, 720, 576},
                             {"FastMotionWithB", {}, "testsrc2=size=352x288,scroll=h=0.11:v=0.09", 2},
                             {"ChangingQuantiser", {"-mpv_flags", "+qp_rd", "-mbd", "rd", "-intra_matrix", kRamp}},
                             {"Interlaced",
                              {"-flags", "+bitexact+ildct+ilme", "-alternate_scan", "1", "-intra_vlc", "1", "-dc",
                               "10"},
                              kCombed},
                         }),
                         testing::PrintToStringParamName());

TEST(Mpeg2Pass, WalksTheMacroblocksThatTheSequenceCodes) {
  // An interlaced sequence codes its frames in pairs of macroblock rows: 48 lines make four rows.
  for (const auto& [arguments, macroblocks] :
       {std::pair{Arguments{}, 12}, std::pair{Arguments{"-flags", "+ildct+ilme"}, 16}}) {
    TestDecoder decoder(Mode::kMpeg2Verify, 64, 48);
    for (const VideoFrame& frame : MakeSupportedStream({kMpeg2, 64, 48, 3, 3, 0, kBusy}, arguments).frames) {
      EXPECT_TRUE(decoder.DecodesCleanly(frame.data));
      EXPECT_EQ(decoder.state().cursor.number, macroblocks);
    }
  }
}

// Walking a stream proves the lengths of the codes. Rebuilding its pictures from the capture proves their values.
TEST(Mpeg2Pass, CapturesTheLevelsThatFfmpegDecodes) {
  std::string flat = "8";
  for (int i = 1; i < 64; ++i) flat += ",16";
  for (const char* variant : {"0", "1"}) {
    const VideoStream stream =
        MakeSupportedStream({kMpeg2, 16, 16, 300, 1, 0,
                             "testsrc2=size=320x240,noise=alls=9:allf=t,crop=16:16:mod(n*37\\,300):mod(n*23\\,220)"},
                            {"-intra_matrix", flat, "-intra_vlc", variant, "-alternate_scan", variant, "-q:v", "3"});
    const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p");
    ASSERT_EQ(expected.size(), 300u);
    TestDecoder decoder(Mode::kMpeg2Verify, 16, 16);
    for (size_t i = 0; i < expected.size(); ++i) {
      // With alternate scans ffmpeg makes the sequence interlaced, which codes a row of macroblocks below the picture:
      // the capture is kept from the first, and the picture without that row is cut short.
      const Bytes& data = stream.frames[i].data;
      const Bytes secondSlice{0, 0, 1, 0x02};
      ASSERT_EQ(
          decoder.Decode({data.begin(), std::search(data.begin(), data.end(), secondSlice.begin(), secondSlice.end())}),
          Result::kSuccess);
      ASSERT_EQ(decoder.frame.decodeError, variant[0] == '1');
      Bytes rebuilt(expected[i].size());
      const decore::Picture picture = decore::LayOutPicture(rebuilt.data(), 16, 16, 0);
      for (size_t b = 0; b < decore::kBlocks; ++b) {
        decore::Block block = decoder.state().bits.capture.levels[b];
        for (size_t p = 0; p < block.size(); ++p) block[p] *= p == 0 ? 8 : 2 * 3;
        decore::InverseDct(block);
        decore::PutBlock(block, b, {picture, 0, 0});
      }
      ASSERT_LE(ComparePictures(rebuilt, expected[i]).largest, 1) << "variant " << variant << ", picture " << i;
    }
  }
}

struct Sample {
  Mode mode;
  VideoStream stream;
};

/// Leaves the quantisation tables to the first frame, so that the others decode with the ones that it loaded.
VideoStream WithTablesInTheFirstFrameOnly(VideoStream stream) {
  static constexpr uint8_t kTablesMarker[] = {0xFF, 0xDB};
  for (size_t i = 1; i < stream.frames.size(); ++i) {
    Bytes& data = stream.frames[i].data;
    for (auto at = data.begin();
         (at = std::search(at, data.end(), std::begin(kTablesMarker), std::end(kTablesMarker))) < data.end() - 4;) {
      data.erase(at, at + 2 + LoadBe<uint16_t>(&at[2]));
    }
  }
  return stream;
}

std::vector<Sample> SmallSamples() {
  const auto make = [](Codec codec, int bFrames, const Arguments& arguments) {
    return MakeSupportedStream({codec, 96, 64, 6, 6, bFrames, kBusy}, arguments);
  };
  return {{Mode::kMpeg4, make(kMpeg4, 0, {"-flags", "+bitexact+mv4+aic"})},
          {Mode::kMpeg4, make(kMpeg4, 2,
                              {"-flags", "+bitexact+ildct+ilme", "-mpeg_quant", "1", "-intra_matrix", kRamp,
                               "-inter_matrix", kRamp})},
          {Mode::kMotionJpeg, WithTablesInTheFirstFrameOnly(make(kMjpeg, 0, {"-slices", "2"}))},
          {Mode::kMotionJpeg, WithTablesInTheFirstFrameOnly(make(kMjpeg, 0, {"-q:v", "24"}))},
          {Mode::kMpeg2Verify, make(kMpeg2, 1, {"-flags", "+bitexact+ildct+ilme"})}};
}

/// Decodes `data` cut to every length short of its own, each after `before()`. A cut may fail, or tell a decoding error
/// with a broken status, or be `whole()`; nothing else.
template <typename Before, typename Whole>
void ExpectEveryCutToShow(TestDecoder& decoder, const Bytes& data, Before before, Whole whole) {
  int passed = 0;
  for (size_t length = 0; length < data.size() && passed < 3; ++length) {
    before();
    if (decoder.Decode(Bytes(data.begin(), data.begin() + static_cast<ptrdiff_t>(length))) != Result::kSuccess) {
      continue;
    }
    if (decoder.frame.decodeError) {
      EXPECT_EQ(decoder.status().result, Result::kWatermarkBroken) << length;
    } else if (!whole()) {
      ++passed;
      ADD_FAILURE() << "cut to " << length << " of " << data.size() << " bytes, it passes for whole";
    }
  }
}

// Each cut is predicted from the whole pictures before it, which an I-VOP starts afresh.
TEST(CutPictures, AreNeverTakenForWholeOnes) {
  for (const Arguments& packets : {Arguments{}, Arguments{"-ps", "60"}}) {
    // I-, P- and B-VOPs, with ffmpeg's user data and group headers.
    const VideoStream stream = MakeVideoStream({kMpeg4, 96, 64, 3, 25, 1, kBusy, "", packets});
    TestDecoder decoder(Mode::kMpeg4, 96, 64);
    decoder.Verify({.enable = 3, .mode = 5});
    for (size_t cutFrame = 0; cutFrame < stream.frames.size(); ++cutFrame) {
      SCOPED_TRACE(cutFrame);
      const auto decodeBefore = [&] {
        for (size_t i = 0; i < cutFrame; ++i) ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[i].data));
      };
      decodeBefore();
      ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[cutFrame].data));
      const Bytes whole = decoder.picture;
      ExpectEveryCutToShow(decoder, stream.frames[cutFrame].data, decodeBefore,
                           [&] { return decoder.picture == whole; });
    }
  }
  // The MPEG-2 pass shows no picture, but walks each macroblock of a whole one.
  TestDecoder decoder(Mode::kMpeg2Verify, 96, 64);
  decoder.Verify({.enable = 3, .mode = 5});
  for (const VideoFrame& frame : MakeSupportedStream({kMpeg2, 96, 64, 2, 25, 0, kBusy}).frames) {
    ExpectEveryCutToShow(
        decoder, frame.data, [] {}, [&] { return decoder.state().cursor.number == 24; });
  }
}

// A picture predicted from a cut one is damaged too, in display order, where each reference is shown a frame after it
// was decoded: every frame that shows such a picture says so, up to the next group's pictures.
TEST(CutPictures, DamageThePicturesPredictedFromThem) {
  // I P B P B, then I B P, where that B-VOP is predicted from the last P-VOP of the group before too.
  const VideoStream stream = MakeVideoStream({kMpeg4, 96, 64, 8, 5, 1, kBusy});
  const auto decode = [&](const Bytes& first) {
    TestDecoder decoder(Mode::kMpeg4, 96, 64, false);
    std::vector<std::optional<Bytes>> shown;
    for (size_t i = 0; i < stream.frames.size(); ++i) {
      const bool clean = decoder.DecodesCleanly(i == 1 ? first : stream.frames[i].data);
      shown.push_back(clean ? std::optional(decoder.picture) : std::nullopt);
    }
    return shown;
  };
  const Bytes& cut = stream.frames[1].data;
  const std::vector<std::optional<Bytes>> whole = decode(cut);
  ASSERT_TRUE(std::ranges::all_of(whole, [](const auto& picture) { return picture.has_value(); }));
  const std::vector<std::optional<Bytes>> damaged = decode({cut.begin(), cut.begin() + cut.size() / 2});
  for (size_t i = 1; i < stream.frames.size(); ++i) {
    EXPECT_EQ(damaged[i].has_value(), i == 7) << i;
    if (damaged[i]) {
      EXPECT_EQ(damaged[i], whole[i]) << i;
    }
  }
}

// A key frame cut inside the headers before its VOP has lost the reference that the next P-VOP needs: that one fails
// rather than showing a prediction from the group before. An empty frame stands for a picture shown again.
TEST(CutPictures, LoseTheReferenceOfAKeyFrameCutBeforeItsVop) {
  const VideoStream stream = MakeVideoStream({kMpeg4, 96, 64, 5, 3, 0, kBusy});  // I P P I P
  const Bytes& key = stream.frames.at(3).data;
  ASSERT_TRUE(stream.frames[3].key);
  const size_t vop = static_cast<size_t>(
      std::search(key.begin(), key.end(), kVopStartCode.begin(), kVopStartCode.end()) - key.begin());
  ASSERT_GT(vop, 20u) << "the layer's headers";
  for (size_t length = 0; length < vop + kVopStartCode.size(); ++length) {
    SCOPED_TRACE(length);
    TestDecoder decoder(Mode::kMpeg4, 96, 64);
    for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[i].data));
    EXPECT_EQ(decoder.Decode(Bytes(key.begin(), key.begin() + static_cast<ptrdiff_t>(length))), Result::kFailure);
    EXPECT_EQ(decoder.Decode(stream.frames[4].data), length == 0 ? Result::kSuccess : Result::kFailure);
  }
}

TEST(DamagedStreams, LeaveTheDecoderAbleToDecodeTheNextKeyFrame) {
  std::mt19937 random(1);
  for (const auto& [mode, stream] : SmallSamples()) {
    TestDecoder decoder(mode, 96, 64);
    decoder.Verify({.enable = 3, .mode = 4});
    ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[0].data));
    const Bytes first = decoder.picture;

    int noticed = 0;
    for (int round = 0; round < 250; ++round) {
      decoder.Run(Command::kPostProcessingLevel, round % 8 == 0 ? 100 : 0);
      for (const VideoFrame& frame : stream.frames) {
        Bytes data = frame.data;
        // The headers are short, so they get a share of their own.
        const size_t reach = random() % 3 == 0 ? std::min<size_t>(data.size(), 40) : data.size();
        for (int flips = random() % 4; flips > 0; --flips) data[random() % reach] ^= 1 << random() % 8;
        if (random() % 4 == 0) data.resize(random() % reach);
        noticed += !decoder.DecodesCleanly(data);
      }
    }
    EXPECT_GT(noticed, 250);
    ASSERT_TRUE(decoder.DecodesCleanly(stream.frames[0].data));
    EXPECT_EQ(decoder.picture, first);
  }
}

using Outcomes = std::vector<std::pair<Bytes, Status>>;

/// Decodes a sample's frames round after round, with a watermark check that finds no marks but keeps count.
class SampleDecoder {
 public:
  static constexpr int kRounds = 30;

  explicit SampleDecoder(const Sample& sample) : sample_(sample), decoder_(sample.mode, 96, 64) {
    decoder_.Verify({.enable = 3, .mode = 2});
  }

  void DecodeNext() {
    const std::vector<VideoFrame>& frames = sample_.stream.frames;
    EXPECT_TRUE(decoder_.DecodesCleanly(frames[outcomes.size() % frames.size()].data));
    outcomes.emplace_back(decoder_.picture, decoder_.status());
  }

  static Outcomes DecodeAlone(const Sample& sample) {
    SampleDecoder decoder(sample);
    for (size_t i = 0; i < kRounds * sample.stream.frames.size(); ++i) decoder.DecodeNext();
    return decoder.outcomes;
  }

  Outcomes outcomes;

 private:
  const Sample& sample_;
  TestDecoder decoder_;
};

TEST(Decoders, KeepTheirStateApartWhenTheyTakeTurns) {
  const std::vector<Sample> samples = SmallSamples();
  std::vector<std::unique_ptr<SampleDecoder>> decoders;
  for (const Sample& sample : samples) decoders.push_back(std::make_unique<SampleDecoder>(sample));
  for (size_t i = 0; i < SampleDecoder::kRounds * samples[0].stream.frames.size(); ++i) {
    for (const auto& decoder : decoders) decoder->DecodeNext();
  }
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(decoders[i]->outcomes == SampleDecoder::DecodeAlone(samples[i])) << i;
  }
}

TEST(Decoders, DoNotDisturbEachOtherOnThreadsOfTheirOwn) {
  const std::vector<Sample> samples = SmallSamples();
  std::vector<std::future<Outcomes>> together;
  for (const Sample& sample : samples) {
    together.push_back(std::async(std::launch::async, SampleDecoder::DecodeAlone, std::cref(sample)));
  }
  for (auto& outcomes : together) outcomes.wait();
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(together[i].get() == SampleDecoder::DecodeAlone(samples[i])) << i;
  }
}

}  // namespace
}  // namespace hx::test
