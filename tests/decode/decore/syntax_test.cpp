// Hand-made frames, for what ffmpeg never writes.

#include <algorithm>
#include <map>
#include <numeric>

#include "decode/decore/harness.h"

namespace hx::test {
namespace {

using Headers = Mpeg4Headers;

constexpr std::array<uint8_t, 4> kVopStartCode{0, 0, 1, 0xB6};

// Intra macroblocks without AC levels. At quantiser 4 a DC difference of 1 is one step of brightness.
const std::string kChromaDcs = "11 11";
const std::string kFlatDcs = "011 011 011 011" + kChromaDcs;
const std::string kGrey = "1 0 0011" + kFlatDcs;
const std::string kBrighterBy8 = "1 0 0011 001 1000 011 011 011" + kChromaDcs;
const std::string kDarkerBy8 = "1 0 0011 001 0111 011 011 011" + kChromaDcs;

std::string Times(int count, const std::string& text) { return count == 0 ? "" : text + Times(count - 1, text); }

/// Decodes hand-made I- and P-VOPs, and compares each picture with ffmpeg's.
void ExpectDecodedAsFfmpegDecodes(const std::vector<Bytes>& frames, int width, int height) {
  VideoStream stream{{kMpeg4, width, height}};
  for (const Bytes& data : frames) stream.frames.push_back({data});
  const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p", "swapuv");
  ASSERT_EQ(expected.size(), frames.size());
  TestDecoder decoder(Mode::kMpeg4, width, height);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(decoder.DecodesCleanly(frames[i])) << i;
    EXPECT_LE(ComparePictures(decoder.picture, expected[i]).largest, 1) << i;
  }
}

TEST(Mpeg4Syntax, RefusesWhatItCannotDecode) {
  const std::string version2 = "1 0010 001 0001 0 00";
  const std::pair<const char*, Headers> refused[] = {
      {"wider than the buffers", {.width = 17}},
      {"taller than the buffers", {.height = 32}},
      {"no width", {.width = 0}},
      {"binary shape", {.layer = "0 0001 0 01"}},
      {"4:2:2", {.layer = "0 0001 1 10 1 0 00"}},
      {"overlapped motion compensation", {.tools = "0 0 0 0 0 1 1 0 0"}},
      {"12-bit samples", {.tools = "0 1 0 1 0101 1100 0 1 1 0 0"}},
      {"sprites", {.tools = "0 1 1 0 0 1 1 0 0"}},
      {"matrix that starts with 0", {.tools = "0 1 0 0 1 1 00000000 0 1 1 0 0"}},
      {"complexity estimation", {.tools = "0 1 0 0 0 0 1 0 0"}},
      {"data partitioning", {.tools = "0 1 0 0 0 1 1 1 0"}},
      {"scalability", {.tools = "0 1 0 0 0 1 1 0 1"}},
      {"quarter samples", {.layer = version2, .tools = "0 1 00 0 0 1 1 1 0 00 0"}},
      {"new prediction", {.layer = version2, .tools = "0 1 00 0 0 0 1 1 0 10 0"}},
      {"reduced resolution", {.layer = version2, .tools = "0 1 00 0 0 0 1 1 0 01 0"}},
      {"quantiser 0", {.quantiser = 0}},
      {"quantiser 33 in six bits", {.tools = "0 1 0 1 0110 1000 0 1 1 0 0", .quantiser = 16}},
      {"fcode 0", {.type = Headers::kP, .fcode = 0}},
      {"sprite VOP", {.type = Headers::kS}},
  };
  for (const auto& [why, headers] : refused) {
    EXPECT_EQ(TestDecoder(Mode::kMpeg4, 16, 16).Decode(headers.Frame(kGrey)), Result::kFailure) << why;
  }

  const std::pair<const char*, Headers> accepted[] = {
      {"version 2", {.layer = version2, .tools = "0 1 00 0 0 0 1 1 0 00 0"}},
      {"extended aspect ratio and VBV", {.layer = "0 1111 00000100 00000011 1 01 1 1" + Times(79, "1") + "00"}},
      {"no layer header", {.tools = ""}},
  };
  for (const auto& [why, headers] : accepted) {
    TestDecoder decoder(Mode::kMpeg4, 16, 16);
    EXPECT_TRUE(decoder.DecodesCleanly(headers.Frame(kBrighterBy8))) << why;
    EXPECT_EQ(decoder.Luma(15, 15), 136) << why;
  }
  TestDecoder sixBits(Mode::kMpeg4, 16, 16);
  // The sixth bit of the quantiser, 2, comes first in the macroblocks.
  EXPECT_TRUE(sixBits.DecodesCleanly(
      Headers{.tools = "0 1 0 1 0110 1000 0 1 1 0 0", .quantiser = 1}.Frame("0" + kBrighterBy8)));
  EXPECT_EQ(sixBits.Luma(15, 15), 136) << "8-bit samples with quantisers of six bits";
}

TEST(Mpeg4Syntax, RefusesTheVopsOfARefusedLayerUntilAnotherComes) {
  TestDecoder decoder(Mode::kMpeg4, 16, 16);
  EXPECT_EQ(decoder.Decode(Headers{.width = 4000}.Frame(kGrey)), Result::kFailure);
  EXPECT_EQ(decoder.Decode(Headers{.tools = ""}.Frame(kGrey)), Result::kFailure);
  EXPECT_TRUE(decoder.DecodesCleanly(Headers{}.Frame(kGrey)));
}

TEST(Mpeg4Syntax, SkipsAWholeStuffingByteAfterAnAlignedHeader) {
  // Between them, these layers end at an aligned bit and at others.
  for (const char* layer : {"0 0001 1 01 1 0 00", "1 0001 001 0001 0 00", "1 0001 001 0001 1 01 1 0 00"}) {
    for (const char* tools : {"0 1 0 0 0 1 1 0 0", "0 1 0 0 1 0 0 1 1 0 0"}) {
      EXPECT_TRUE(
          TestDecoder(Mode::kMpeg4, 16, 16).DecodesCleanly(Headers{.layer = layer, .tools = tools}.Frame(kGrey)));
    }
  }
  const Bytes data{0x7F, 0x12};
  decore::BitReader bits;
  bits.Init(data);
  bits.NextStartCode();
  bits.NextStartCode();
  EXPECT_EQ(bits.ShowBits(32), 0x12000000u);
  bits.FlushBits(8);
  EXPECT_FALSE(bits.failed());
  EXPECT_FALSE(bits.GetBit());
  EXPECT_TRUE(bits.failed());
}

TEST(Mpeg4Syntax, RepeatsTheLastWeightOfAShortMatrix) {
  TestDecoder decoder(Mode::kMpeg4, 16, 16);
  ASSERT_TRUE(decoder.DecodesCleanly(
      Headers{.tools = "0 1 0 0 1 1 00001000 00001001 00001010 00000000 0 1 1 0 0"}.Frame(kGrey)));
  decore::Matrix expected;
  expected.fill(10);
  expected[0] = 8;
  expected[1] = 9;
  EXPECT_EQ(decoder.state().tables.intraMatrix, expected);
}

TEST(Mpeg4Syntax, ReportsAnErrorInsideAPictureAndStillShowsIt) {
  const std::string firstBlockCoded = "1 0 00010 011";
  const std::string rest = "011 011 011" + kChromaDcs + kGrey;
  const std::pair<const char*, std::string> damaged[] = {
      {"invalid MCBPC", "000000010" + kGrey},
      {"invalid CBPY", "1 0 000001" + kGrey},
      {"invalid coefficient", firstBlockCoded + "000000000111" + rest},
      {"index past 63", firstBlockCoded + "0000011 11 1 111111 1 000000000001 1" + rest},
      {"escape after an escape", firstBlockCoded + "0000011 0 0000011 0" + rest},
      {"data cut short", "1 0 0011 011"},
  };
  for (const auto& [why, macroblock] : damaged) {
    TestDecoder decoder(Mode::kMpeg4, 48, 16);
    EXPECT_TRUE(decoder.StopsOnError(Headers{.width = 48}.Frame(kBrighterBy8 + macroblock))) << why;
    EXPECT_EQ(decoder.status(), BrokenAt(0, 2)) << why;
    EXPECT_EQ(decoder.Luma(0, 0), 136) << why;
  }
  // No watermark check reads a B-VOP, so its errors are told alone.
  TestDecoder bidirectional(Mode::kMpeg4, 48, 16);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(bidirectional.DecodesCleanly(Headers{.width = 48}.Frame(Times(3, kGrey))));
  EXPECT_TRUE(bidirectional.StopsOnError(Headers{.type = Headers::kB, .tools = ""}.Frame("1 01 0000")));
  EXPECT_EQ(bidirectional.status(), BrokenAt(2, 2));

  const std::string lastIndex = firstBlockCoded + "0000011 11 1 111110 1 100000000000 1" + rest;
  TestDecoder decoder(Mode::kMpeg4, 32, 16);
  EXPECT_TRUE(decoder.DecodesCleanly(Headers{.width = 32}.Frame("000000001 000000001" + lastIndex)))
      << "after stuffing";
}

TEST(Mpeg4Syntax, ReadsTheNotCodedBitAgainAfterStuffing) {
  const std::string stuffing = "0 000000001";
  // Not coded; then an inter macroblock without blocks, one sample to the left.
  const std::string predicted = stuffing + "1" + Times(2, stuffing) + "0 1 11 001 1 1";
  ExpectDecodedAsFfmpegDecodes({Headers{.width = 32}.Frame(kDarkerBy8 + kBrighterBy8),
                                Headers{.type = Headers::kP, .width = 32, .tools = ""}.Frame(predicted)},
                               32, 16);
}

// Below the VOP's threshold the DC has its own code, at or above it the DC is the first coefficient. The quantiser that
// counts is that of the macroblock before.
TEST(Mpeg4Syntax, CodesTheIntraDcAsTheThresholdSays) {
  const auto frame = [](int threshold, const std::vector<std::pair<std::string, bool>>& macroblocks) {
    BitWriter out = Headers{.width = 48, .quantiser = 12, .intraDcThreshold = threshold}.Write();
    for (const auto& [header, ownCode] : macroblocks) {
      out.Put(header);
      const bool chromaCoded = header.starts_with("011");
      for (int block = 0; block < 6; ++block) {
        if (block >= 4 && !chromaCoded) {
          if (ownCode) out.Put("11");
          continue;
        }
        if (ownCode)
          out.Put(block < 4 ? "010 101" : "001 101");  // A size of 3, and +5
        else
          PutEscaped(out, false, 0, 5 - 3 * block);
        PutEscaped(out, true, 1, 3);
      }
    }
    return out.Stuff().bytes();
  };
  // Intra, chroma not coded, luma coded; the second raises the quantiser from 12 to 14.
  const std::string intra = "1 0 11";
  const std::string raised = "0001 0 11 11";
  const std::string allCoded = "011 0 11";
  ExpectDecodedAsFfmpegDecodes({frame(1, {{intra, true}, {raised, true}, {intra, false}}),
                                frame(7, {{allCoded, false}, {intra, false}, {raised, false}}),
                                frame(0, {{allCoded, true}, {raised, true}, {intra, true}})},
                               48, 16);
}

TEST(Mpeg4Syntax, RefusesVopsWhoseReferencesItDidNotDecode) {
  TestDecoder decoder(Mode::kMpeg4, 32, 16);
  const Bytes predicted = Headers{.type = Headers::kP, .width = 32}.Frame("11");
  const Bytes bidirectional = Headers{.type = Headers::kB, .tools = ""}.Frame("");
  EXPECT_EQ(decoder.Decode(predicted), Result::kFailure);
  EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kP, .tools = "", .coded = false}.Frame("")), Result::kFailure);
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{.width = 32}.Frame(kGrey + kGrey)));
  EXPECT_EQ(decoder.Decode(bidirectional), Result::kFailure) << "one reference";
  EXPECT_TRUE(decoder.DecodesCleanly(predicted));
  EXPECT_TRUE(decoder.DecodesCleanly(bidirectional));
  EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kP}.Frame("1")), Result::kFailure) << "a layer of another size";
  EXPECT_TRUE(decoder.DecodesCleanly(Headers{}.Frame(kGrey)));
  EXPECT_EQ(decoder.frame.width, 16);

  // A refused reference breaks the chain, and so does a refused layer, even when the next one is like the last.
  for (const Headers& refused : {Headers{.type = Headers::kS, .tools = ""}, Headers{.tools = "0 0 0 0 0 1 1 0 0"}}) {
    ASSERT_TRUE(decoder.DecodesCleanly(Headers{}.Frame(kGrey)));
    EXPECT_EQ(decoder.Decode(refused.Frame(kGrey)), Result::kFailure);
    EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kP}.Frame("1")), Result::kFailure);
  }
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{}.Frame(kGrey)));
  EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kB, .tools = ""}.Frame("1")), Result::kFailure);
  EXPECT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kP, .tools = ""}.Frame("1"))) << "a refused B-VOP";
}

// A direct macroblock scales the co-located vector by the times of the three VOPs, which count from a group's time code
// where there is one.
TEST(Mpeg4Syntax, ScalesTheCoLocatedVectorInDirectMode) {
  for (const int group : {-1, 1}) {
    SCOPED_TRACE(group);
    // The middle macroblock moves by four samples, and is predicted in direct mode between its references.
    const std::vector<Bytes> frames{
        // The layer says that B-VOPs may come.
        Headers{.width = 48, .layer = "0 0001 1 01 0 0 00"}.Frame(kDarkerBy8 + kGrey + kBrighterBy8),
        Headers{.type = Headers::kP, .tools = "", .time = 3, .groupSeconds = group}.Frame("1 0 1 11 000001011 0 1 1"),
        Headers{.type = Headers::kB, .tools = "", .time = 1}.Frame("1"),
    };
    VideoStream stream{{kMpeg4, 48, 16}};
    for (const Bytes& data : frames) stream.frames.push_back({data});
    const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p", "swapuv");
    ASSERT_EQ(expected.size(), 3u);
    TestDecoder decoder(Mode::kMpeg4, 48, 16);
    // ffmpeg shows the B-VOP before the P-VOP.
    for (const size_t shown : {0, 2, 1}) {
      ASSERT_TRUE(decoder.DecodesCleanly(frames[shown == 0 ? 0 : 3 - shown]));
      EXPECT_EQ(decoder.picture, expected[shown]);
    }
    // A B-VOP at the time of a reference, or beyond the future one, is refused: no encoder writes one, and ffmpeg drops
    // it. After the group header the B-VOP counts from its time code, so it cannot be as early as the I-VOP.
    for (const int time : {3, 5, group < 0 ? 0 : 3}) {
      EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kB, .tools = "", .time = time}.Frame("1")), Result::kFailure)
          << time;
      EXPECT_FALSE(decoder.frame.decodeError) << time;
    }
  }
}

// libavcodec stores zero as the last vector of a four-vector macroblock whose right neighbour begins a video packet
// with four vectors, and its direct mode reads that zero. Direct mode reads it so where the layer's user data names
// that writer; for another writer either vector may be meant, and a B-VOP that reads it is refused.
TEST(Mpeg4Syntax, ReadsTheCoLocatedVectorsAsTheLayersWriterDoes) {
  const auto named = [](Bytes frame, std::string_view name) {
    Bytes data{0, 0, 1, 0xB2};
    data.insert(data.end(), name.begin(), name.end());
    const auto vop = std::search(frame.begin(), frame.end(), kVopStartCode.begin(), kVopStartCode.end());
    frame.insert(vop, data.begin(), data.end());
    return frame;
  };
  const std::string still = "1 1";
  // Four vectors of 4 samples to the right; a packet that begins with four still vectors; not coded.
  const std::string predicted = "0 010 11 000001011 0 1" + Times(3, still);
  BitWriter out = Headers{.type = Headers::kP, .tools = "", .time = 3}.Write().Put(predicted).Stuff();
  out.Put(1, 17).Put("01 00100 0").Put("0 010 11" + Times(4, still)).Put("1");
  const Bytes bidirectional = Headers{.type = Headers::kB, .tools = "", .time = 1}.Frame("1 1");
  for (const std::string_view name : {"Lavc59.37.100", "Lavf", ""}) {
    SCOPED_TRACE(name);
    // The layer says that B-VOPs and video packets may come.
    Bytes intra = Headers{.width = 48, .layer = "0 0001 1 01 0 0 00", .tools = "0 1 0 0 0 1 0 0 0"}.Frame(
        kDarkerBy8 + kBrighterBy8 + kGrey);
    if (!name.empty()) intra = named(intra, name);
    const std::vector<Bytes> frames{intra, out.Stuff().bytes(), bidirectional};
    VideoStream stream{{kMpeg4, 48, 16}};
    for (const Bytes& data : frames) stream.frames.push_back({data});
    const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p", "swapuv");
    ASSERT_EQ(expected.size(), 3u);
    TestDecoder decoder(Mode::kMpeg4, 48, 16);
    ASSERT_TRUE(decoder.DecodesCleanly(frames[0]) && decoder.DecodesCleanly(frames[1]));
    if (name.starts_with("Lavc")) {
      ASSERT_TRUE(decoder.DecodesCleanly(bidirectional));
      EXPECT_EQ(decoder.picture, expected[1]);
    } else {
      EXPECT_EQ(decoder.Decode(bidirectional), Result::kFailure);
      EXPECT_FALSE(decoder.frame.decodeError);
    }
  }
}

// A packet's header extension repeats its VOP's time and coding: a packet whose copy differs belongs to another VOP.
TEST(Mpeg4Syntax, TakesAVideoPacketOnlyWhereItsHeaderExtensionMatchesItsVop) {
  const Headers headers{.width = 48, .tools = "0 1 0 0 0 1 0 0 0", .time = 5};
  // A packet at macroblock 1 with its quantiser, then the extension's flag: seconds, time, type and the intra DC
  // threshold.
  const auto withPacket = [&](const std::string& extension) {
    BitWriter out = headers.Write().Put(kDarkerBy8).Stuff().Put(std::string(16, '0') + "1").Put("01 00100");
    return out.Put(extension).Put(kGrey + kBrighterBy8).Stuff().bytes();
  };
  TestDecoder decoder(Mode::kMpeg4, 48, 16);
  ASSERT_TRUE(decoder.DecodesCleanly(withPacket("0")));
  const Bytes expected = decoder.picture;
  for (const auto& [extension, same] :
       std::initializer_list<std::pair<const char*, bool>>{{"1 0 1 0101 1 00 000", true},
                                                           {"1 0 1 0100 1 00 000", false},
                                                           {"1 10 1 0101 1 00 000", false},
                                                           {"1 0 1 0101 1 01 000", false},
                                                           {"1 0 1 0101 1 00 001", false}}) {
    SCOPED_TRACE(extension);
    EXPECT_EQ(decoder.Decode(withPacket(extension)), Result::kSuccess);
    EXPECT_EQ(decoder.frame.decodeError, !same);
    if (same) {
      EXPECT_EQ(decoder.picture, expected);
    }
  }
}

// Where the future reference did not code a macroblock, a B-VOP writes no bits for it. A packet that begins there
// cannot be told from one that begins at the next macroblock, so both are read; and a packet may hold only such
// macroblocks, so that its header is followed by the next one.
TEST(Mpeg4Syntax, BeginsAVideoPacketAtAMacroblockThatTakesNoBits) {
  TestDecoder decoder(Mode::kMpeg4, 48, 16);
  ASSERT_TRUE(decoder.DecodesCleanly(
      Headers{.width = 48, .tools = "0 1 0 0 0 1 0 0 0"}.Frame(kDarkerBy8 + kGrey + kBrighterBy8)));
  const std::string still = "0 1 11 1 1";
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kP, .tools = ""}.Frame(still + "1" + still)));
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kB, .tools = ""}.Frame("1 1")));
  const Bytes expected = decoder.picture;
  const auto withPackets = [](std::initializer_list<int> firsts) {
    BitWriter out = Headers{.type = Headers::kB, .tools = ""}.Write().Put("1");
    for (const int first : firsts) out.Stuff().Put(std::string(17, '0') + "1").Put(first, 2).Put("00100 0");
    return out.Put("1").Stuff().bytes();
  };
  for (const auto firsts : {std::initializer_list<int>{1}, {2}, {1, 2}}) {
    EXPECT_TRUE(decoder.DecodesCleanly(withPackets(firsts))) << *firsts.begin() << " of " << firsts.size();
    EXPECT_EQ(decoder.picture, expected) << *firsts.begin() << " of " << firsts.size();
  }
  EXPECT_TRUE(decoder.StopsOnError(withPackets({2, 2}))) << "a packet without macroblocks";
}

TEST(Mpeg4Syntax, DecodesMacroblocksThatShareTheLastByteOrTakeNoBits) {
  for (int columns = 1; columns <= 9; ++columns) {
    const int width = 16 * columns;
    TestDecoder decoder(Mode::kMpeg4, width, 16);
    ASSERT_TRUE(decoder.DecodesCleanly(Headers{.width = width}.Frame(kBrighterBy8 + Times(columns - 1, kGrey))));
    const Bytes reference = decoder.picture;
    ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kP, .tools = ""}.Frame(Times(columns, "1"))));
    EXPECT_EQ(decoder.picture, reference) << columns;
    ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kB, .tools = ""}.Frame("")));
    EXPECT_EQ(decoder.picture, reference) << columns;
  }
}

TEST(Mpeg4Syntax, ANotCodedVopShowsTheNewestReferenceAndKeepsItUnlessItIsBidirectional) {
  TestDecoder decoder(Mode::kMpeg4, 16, 16, false);
  decoder.Decode(Headers{}.Frame(kDarkerBy8));
  decoder.Decode(Headers{}.Frame(kBrighterBy8));
  EXPECT_EQ(decoder.Luma(0, 0), 120);
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kP, .tools = "", .coded = false, .time = 1}.Frame("")));
  EXPECT_EQ(decoder.Luma(0, 0), 136);
  // At the newest reference's own time it only keeps a frame for a picture that a writer packed elsewhere.
  for (const Headers::Type type : {Headers::kP, Headers::kI}) {
    EXPECT_EQ(decoder.Decode(Headers{.type = type, .tools = "", .coded = false}.Frame("")), Result::kFailure);
    EXPECT_FALSE(decoder.frame.decodeError);
  }
  ASSERT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kB, .tools = ""}.Frame("1")));
  EXPECT_EQ(decoder.Luma(0, 0), 128) << "the mean of both references";
  // A B-VOP without data repeats the picture before it, and would show the newest reference before its time. ffmpeg
  // shows nothing for it either.
  EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kB, .tools = "", .coded = false}.Frame("")), Result::kFailure);
  EXPECT_FALSE(decoder.frame.decodeError);
  EXPECT_EQ(decoder.Luma(0, 0), 128);
}

// Without the frame that a writer kept for a packed B-VOP, the next packed frame has more pictures than it can show or
// keep waiting: it says that it lost one, to a check of the stream too.
TEST(Mpeg4Syntax, TellsAPictureThatAPackedFrameCannotShow) {
  const auto packed = [](int time, const std::string& reference) {
    Bytes joined = Headers{.tools = "", .time = time}.Frame(reference);
    const Bytes bidirectional = Headers{.type = Headers::kB, .tools = "", .time = time - 1}.Frame("1");
    joined.insert(joined.end(), bidirectional.begin(), bidirectional.end());
    return joined;
  };
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    TestDecoder decoder(Mode::kMpeg4, 16, 16, false);
    decoder.Verify({.enable = 3, .mode = 5});
    ASSERT_TRUE(decoder.DecodesCleanly(Headers{}.Frame(kDarkerBy8)));
    ASSERT_TRUE(decoder.DecodesCleanly(packed(2, kBrighterBy8)));
    EXPECT_EQ(decoder.Luma(0, 0), 120);
    if (kept) {
      EXPECT_EQ(decoder.Decode(Headers{.type = Headers::kP, .tools = "", .coded = false, .time = 2}.Frame("")),
                Result::kSuccess);
      EXPECT_FALSE(decoder.frame.decodeError);
      EXPECT_EQ(decoder.Luma(0, 0), 128) << "the B-VOP, which waited";
    }
    const Bytes next = packed(4, kDarkerBy8);
    EXPECT_EQ(decoder.Decode(next), Result::kSuccess);
    EXPECT_EQ(decoder.frame.decodeError, !kept) << "the reference at time 2 is lost";
    EXPECT_EQ(decoder.status().result, kept ? Result::kWatermarkIntact : Result::kWatermarkBroken);
    EXPECT_EQ(decoder.Luma(0, 0), kept ? 136 : 128);
  }
}

// Packing puts two VOPs in a frame. A third, which could cost a picture's work like each of them, is not decoded.
TEST(Mpeg4Syntax, DecodesNoMoreVopsInAFrameThanPackingNeeds) {
  Bytes frame = Headers{}.Frame(kGrey);
  const Bytes notCoded = Headers{.type = Headers::kP, .tools = "", .coded = false, .time = 1}.Frame("");
  TestDecoder decoder(Mode::kMpeg4, 16, 16);
  frame.insert(frame.end(), notCoded.begin(), notCoded.end());
  EXPECT_TRUE(decoder.DecodesCleanly(frame));
  frame.insert(frame.end(), notCoded.begin(), notCoded.end());
  EXPECT_TRUE(decoder.StopsOnError(frame));
}

TEST(Mpeg4Syntax, PredictsBVopsWithRunningVectors) {
  // The references step up at x = 16, by 8 from different bases.
  TestDecoder decoder(Mode::kMpeg4, 32, 16);
  decoder.Decode(Headers{.width = 32}.Frame(kDarkerBy8 + kBrighterBy8));
  decoder.Decode(Headers{.width = 32}.Frame(kBrighterBy8 + kBrighterBy8));
  const auto row = [&](const std::string& macroblocks) {
    EXPECT_TRUE(decoder.DecodesCleanly(Headers{.type = Headers::kB, .tools = ""}.Frame(macroblocks)));
    return std::vector{decoder.Luma(13, 0), decoder.Luma(14, 0), decoder.Luma(16, 0), decoder.Luma(17, 0)};
  };
  const std::string right2 = "000011 0 1";
  const std::string left3 = "0000100 1 1";
  // The second macroblock's -3 samples are added to the first one's +2.
  EXPECT_THAT(row("01 0001" + right2 + "01 0001" + left3), testing::ElementsAre(120, 128, 120, 128));
  EXPECT_THAT(row("01 001" + right2 + "01 001" + left3), testing::ElementsAre(136, 144, 136, 144));
  // Each direction has its own predictor.
  EXPECT_THAT(row("01 01" + right2 + "1 1" + "01 001" + left3), testing::ElementsAre(128, 132, 136, 136));
}

class JpegSyntax : public testing::Test {
 protected:
  static Bytes Packet(ByteView payload, int lengthChange = 0) {
    Bytes packet;
    ByteWriter(packet)
        .Be(0x1D0u)
        .Be(uint16_t(payload.size() + 5 + lengthChange))
        .Be(uint16_t{0x8000})
        .Be(uint8_t{2})
        .Zeros(2)
        .Put(payload);
    return packet;
  }
  static Bytes Join(std::initializer_list<ByteView> parts) {
    Bytes joined;
    for (const ByteView part : parts) ByteWriter(joined).Put(part);
    return joined;
  }
  Bytes WithSegment(const Bytes& segment) const {
    return Join({ByteView(image_).first(2), segment, ByteView(image_).subspan(2)});
  }
  size_t Find(const Bytes& wanted) const {
    return std::search(image_.begin(), image_.end(), wanted.begin(), wanted.end()) - image_.begin();
  }

  const Bytes image_ = MakeSupportedStream({kMjpeg, 64, 48, 1}, {"-q:v", "2"}).frames.at(0).data;
  TestDecoder decoder_{Mode::kMotionJpeg, 64, 48};
};

TEST_F(JpegSyntax, GathersPesPackets) {
  ASSERT_TRUE(decoder_.DecodesCleanly(image_));
  const size_t cut = Find({0xFF, 0x00}) + 1;  // Between a byte and its stuffing.
  ASSERT_LT(cut, image_.size());
  const ByteView front = ByteView(image_).first(cut);
  const ByteView back = ByteView(image_).subspan(cut);
  // The last packet's length may be too long, or 0 for one without a bound.
  const int unbounded = -static_cast<int>(back.size() + 5);
  for (const Bytes& packets :
       {Join({Packet(front), Bytes{1, 2, 3}, Packet(back)}), Join({Packet(front), Packet(back, 999)}),
        Join({Packet(front), Packet(back, unbounded)})}) {
    TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
    EXPECT_TRUE(decoder.DecodesCleanly(packets));
    EXPECT_EQ(decoder.picture, decoder_.picture);
  }
  EXPECT_EQ(decoder_.Decode(Join({Packet(image_), Packet({}, -1)})), Result::kFailure);
}

TEST_F(JpegSyntax, SkipsCommentsAndApplicationDataButRefusesWhatItCannotRead) {
  ASSERT_TRUE(decoder_.DecodesCleanly(image_));
  const Bytes picture = decoder_.picture;
  const Bytes adobe{0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0};
  for (const Bytes& segment : std::vector<Bytes>{{0xFF, 0xE0, 0, 4, 0xFF, 0xE1},
                                                 {0xFF, 0xE1, 0, 2},
                                                 {0xFF, 0xFE, 0, 5, 'L', 'a', 'v'},
                                                 {0xFF, 0xFF, 0xFF, 0xFE, 0, 2},
                                                 Join({adobe, Bytes{1}})}) {
    decoder_.picture.assign(picture.size(), 0);
    EXPECT_TRUE(decoder_.DecodesCleanly(WithSegment(segment))) << testing::PrintToString(segment);
    EXPECT_EQ(decoder_.picture, picture) << testing::PrintToString(segment);
  }
  for (const Bytes& segment : std::vector<Bytes>{{0xFF, 0xE0, 0, 1},
                                                 {0xFF, 0xDB, 0, 0},
                                                 {0xFF, 0xC4, 0xFF, 0xFF},
                                                 {0xFF, 0xF0, 0, 2},
                                                 {0xFF, 0xCC, 0, 2},
                                                 {0xFF, 0xDD, 0, 3, 0},
                                                 Join({adobe, Bytes{0}})}) {
    EXPECT_EQ(decoder_.Decode(WithSegment(segment)), Result::kFailure) << testing::PrintToString(segment);
  }
  EXPECT_TRUE(decoder_.DecodesCleanly(Join({Bytes(127), image_})));
  EXPECT_EQ(decoder_.Decode(Join({Bytes(128), image_})), Result::kFailure);
}

TEST_F(JpegSyntax, RefusesFramesAndScansThatItCannotShowAsMeant) {
  const size_t frame = Find({0xFF, 0xC0});
  const size_t scan = Find({0xFF, 0xDA});
  const auto edited = [&](std::initializer_list<std::pair<size_t, uint8_t>> changes) {
    Bytes image = image_;
    for (const auto& [at, value] : changes) image.at(at) = value;
    return image;
  };
  Bytes grey = edited({{frame + 3, 11}, {frame + 9, 1}, {scan + 3, 8}, {scan + 4, 1}});
  grey.erase(grey.begin() + scan + 7, grey.begin() + scan + 11);
  grey.erase(grey.begin() + frame + 13, grey.begin() + frame + 19);
  const std::pair<const char*, Bytes> refused[] = {
      {"progressive", edited({{frame + 1, 0xC2}})},
      {"extended", edited({{frame + 1, 0xC1}})},
      {"greyscale", grey},
      {"4:1:1", edited({{frame + 11, 0x41}})},
      {"luma coarser than chroma", edited({{frame + 11, 0x11}, {frame + 14, 0x22}, {frame + 17, 0x22}})},
      {"wider than the decoder", edited({{frame + 8, 65}})},
      {"no height", edited({{frame + 5, 0}, {frame + 6, 0}})},
      {"red, green and blue", edited({{frame + 10, 'R'},
                                      {frame + 13, 'G'},
                                      {frame + 16, 'B'},
                                      {scan + 5, 'R'},
                                      {scan + 7, 'G'},
                                      {scan + 9, 'B'}})},
      {"a table that was never loaded", edited({{frame + 15, 2}})},
      {"a fifth quantisation table", edited({{frame + 15, 4}})},
      {"components in another order", edited({{scan + 5, 2}, {scan + 7, 1}})},
      {"a third Huffman table", edited({{scan + 8, 0x12}})},
      {"no frame header", edited({{frame + 1, 0xE5}})},
  };
  for (const auto& [why, image] : refused) {
    EXPECT_EQ(TestDecoder(Mode::kMotionJpeg, 64, 48).Decode(image), Result::kFailure) << why;
  }
  TestDecoder smaller(Mode::kMotionJpeg, 64, 48);
  EXPECT_TRUE(smaller.DecodesCleanly(edited({{frame + 6, 32}, {frame + 8, 48}})));
  EXPECT_EQ(std::pair(smaller.frame.width, smaller.frame.height), std::pair(48, 32));
}

TEST_F(JpegSyntax, RefusesHuffmanTablesWhoseCodesDoNotFit) {
  const auto table = [](uint8_t classAndId, std::map<int, int> countsByLength, Bytes symbols) {
    Bytes counts(16);
    for (const auto& [length, count] : countsByLength) counts.at(length - 1) = count;
    Bytes segment{0xFF, 0xC4, 0, 0, classAndId};
    segment.insert(segment.end(), counts.begin(), counts.end());
    segment.insert(segment.end(), symbols.begin(), symbols.end());
    StoreBe(&segment[2], uint16_t(segment.size() - 2));
    return segment;
  };
  const std::pair<const char*, Bytes> refused[] = {
      {"three codes of one bit", table(0x00, {{1, 3}}, {0, 1, 2})},
      {"three codes of 16 bits after one of each other length", table(0x10,
                                                                      {{1, 1},
                                                                       {2, 1},
                                                                       {3, 1},
                                                                       {4, 1},
                                                                       {5, 1},
                                                                       {6, 1},
                                                                       {7, 1},
                                                                       {8, 1},
                                                                       {9, 1},
                                                                       {10, 1},
                                                                       {11, 1},
                                                                       {12, 1},
                                                                       {13, 1},
                                                                       {14, 1},
                                                                       {15, 1},
                                                                       {16, 3}},
                                                                      Bytes(18, 1))},
      {"257 symbols", table(0x10, {{15, 2}, {16, 255}}, Bytes(257, 1))},
      {"symbols missing", table(0x01, {{2, 3}}, {0, 1})},
      {"a third class", table(0x20, {}, {})},
      {"a third table", table(0x02, {}, {})},
  };
  for (const auto& [why, segment] : refused) {
    EXPECT_EQ(TestDecoder(Mode::kMotionJpeg, 64, 48).Decode(WithSegment(segment)), Result::kFailure) << why;
  }
  // Tables that fit, but lack the codes of the image or give them no meaning, are read up to the first such code.
  const Bytes typicalCounts = {0, 1, 5, 1, 1, 1, 1, 1, 1};
  Bytes meaningless(12);
  std::iota(meaningless.begin(), meaningless.end(), 12);
  std::map<int, int> counts;
  for (size_t i = 0; i < typicalCounts.size(); ++i) counts[i + 1] = typicalCounts[i];
  for (const Bytes& segment : {table(0x00, {}, {}), table(0x00, counts, meaningless)}) {
    TestDecoder decoder(Mode::kMotionJpeg, 64, 48);
    EXPECT_TRUE(decoder.StopsOnError(
        Join({ByteView(image_).first(Find({0xFF, 0xDA})), segment, ByteView(image_).subspan(Find({0xFF, 0xDA}))})));
    EXPECT_EQ(decoder.status(), BrokenAt(0, 1));
  }
}

TEST_F(JpegSyntax, StopsAfterOneMacroblockOfAnotherPrecision) {
  Bytes twelveBits = image_;
  twelveBits.at(Find({0xFF, 0xC0}) + 4) = 12;
  EXPECT_TRUE(decoder_.StopsOnError(twelveBits));
  EXPECT_EQ(decoder_.status(), BrokenAt(0, 1));
  EXPECT_TRUE(decoder_.DecodesCleanly(image_));
  EXPECT_EQ(decoder_.status().result, Result::kWatermarkIntact);
}

TEST(Mpeg2Syntax, ReportsWhatItCannotRead) {
  TestDecoder decoder(Mode::kMpeg2Verify, 16, 16);
  const auto moving = [](int fcode) {
    BitWriter out = Mpeg2Picture(true, fcode);
    return PutMpeg2Slice(out, 0).Put("1 001 010 1").bytes();
  };
  EXPECT_TRUE(decoder.DecodesCleanly(moving(1)));
  EXPECT_TRUE(decoder.StopsOnError(moving(0)));
  EXPECT_EQ(decoder.status(), BrokenAt(1, 1));

  EXPECT_EQ(decoder.Decode({0, 0, 1, 0xB7}), Result::kFailure);
  decoder.Verify({});
  EXPECT_EQ(decoder.Decode(moving(1)), Result::kFailure);
}

TEST(Mpeg2Syntax, SkipsExtensionsThatLeaveTheMacroblocksAlone) {
  // ffmpeg writes a sequence display extension when asked, or when the colours are described.
  const VideoStream stream =
      MakeVideoStream({kMpeg2, 64, 48, 4, 2, 0, "", "", {"-seq_disp_ext", "always", "-color_primaries", "bt709"}});
  TestDecoder decoder(Mode::kMpeg2Verify, 64, 48);
  for (const VideoFrame& frame : stream.frames) {
    EXPECT_TRUE(decoder.DecodesCleanly(frame.data));
    EXPECT_EQ(decoder.state().cursor.number, 12);
    EXPECT_EQ(decoder.status().result, Result::kWatermarkIntact);
  }
  // Quantiser matrices, copyright, picture display, camera parameters, and an identifier not yet in use.
  BitWriter out = Mpeg2Picture(false);
  for (const int id : {3, 4, 7, 11, 15}) out.Fill(0).Put(0x1B5, 32).Put(id, 4).Put(0xABCDEF, 24);
  PutMpeg2Slice(out, 0).Put("1 1  100 10  100 10  100 10  100 10  00 10  01 0 10");
  TestDecoder oneMacroblock(Mode::kMpeg2Verify, 16, 16);
  EXPECT_TRUE(oneMacroblock.DecodesCleanly(out.bytes()));
  EXPECT_EQ(oneMacroblock.state().bits.capture.levels[5][0], 128 - 1);
}

TEST(Mpeg2Syntax, RefusesPicturesOfOtherSyntaxWithoutCallingThemDamaged) {
  const auto refuses = [](TestDecoder& decoder, const Bytes& data) {
    return decoder.Decode(data) == Result::kFailure && !decoder.frame.decodeError &&
           decoder.status().result == Result::kWatermarkIntact;
  };
  TestDecoder chroma422(Mode::kMpeg2Verify, 64, 48);
  for (const VideoFrame& frame : MakeVideoStream({kMpeg2, 64, 48, 2, 2, 0, "", "yuv422p"}).frames) {
    EXPECT_TRUE(refuses(chroma422, frame.data)) << "4:2:2";
  }

  BitWriter field;
  field.Put(0x100, 32).Put(0, 10).Put(1, 3).Put(0xFFFF, 16).Fill(0);
  field.Put(0x1B5, 32).Put("1000 1111 1111 1111 1111 00 01 0 0 0 0 0 0 0 1 0 0");
  PutMpeg2Slice(field, 0).Put("1 1  100 10  100 10  100 10  100 10  00 10  00 10");
  TestDecoder fields(Mode::kMpeg2Verify, 16, 16);
  EXPECT_TRUE(refuses(fields, field.bytes())) << "a field picture";

  // A scalable layer's sequence holds for the pictures after it, until the next sequence.
  const VideoStream stream = MakeVideoStream({kMpeg2, 64, 48, 2, 2});
  Bytes scalable = stream.frames.at(0).data;
  const Bytes groupStart{0, 0, 1, 0xB8};
  const Bytes extension{0, 0, 1, 0xB5, 0x50, 0x12};
  scalable.insert(std::search(scalable.begin(), scalable.end(), groupStart.begin(), groupStart.end()),
                  extension.begin(), extension.end());
  TestDecoder layers(Mode::kMpeg2Verify, 64, 48);
  EXPECT_TRUE(refuses(layers, scalable)) << "a scalable sequence";
  EXPECT_TRUE(refuses(layers, stream.frames.at(1).data)) << "a picture of that sequence";
  EXPECT_TRUE(layers.DecodesCleanly(stream.frames.at(0).data));
  EXPECT_TRUE(layers.DecodesCleanly(stream.frames.at(1).data));
}

TEST(Mpeg2Syntax, ReadsDualPrimeVectorsWithTheirDifferentials) {
  BitWriter out;
  out.Put(0x100, 32).Put(0, 10).Put(2, 3).Put(0xFFFF, 16).Put("0111 0").Fill(0);
  out.Put(0x1B5, 32).Put("1000 0001 0001 1111 1111 00 11 0 0 0 0 0 0 0 1 0 0");
  // Dual prime without levels, with differentials of -1; then a macroblock whose first block has one level.
  PutMpeg2Slice(out, 0).Put("1 001 11  1 11  1 11   1 01 0 1010 10 10");
  TestDecoder decoder(Mode::kMpeg2Verify, 32, 16);
  EXPECT_TRUE(decoder.DecodesCleanly(out.bytes()));
  EXPECT_EQ(decoder.state().cursor.number, 2);
  decore::Block expected{};
  expected[0] = 1;
  EXPECT_EQ(decoder.state().bits.capture.levels[0], expected);
}

TEST(Mpeg2Syntax, ReadsTheConcealmentVectorOfAFramePictureWithoutAFieldSelect) {
  BitWriter out = Mpeg2Picture(false, 1, true);
  // An intra macroblock: its vector and marker, a luma DC of +3, and no levels.
  PutMpeg2Slice(out, 0).Put("1 1  1 1 1  01 11 10  100 10  100 10  100 10  00 10  00 10");
  TestDecoder decoder(Mode::kMpeg2Verify, 16, 16);
  EXPECT_TRUE(decoder.DecodesCleanly(out.bytes()));
  EXPECT_EQ(decoder.state().bits.capture.levels[0][0], 128 + 3);
}

TEST(Mpeg2Syntax, RefusesMpeg1WithoutCallingItDamaged) {
  TestDecoder decoder(Mode::kMpeg2Verify, 64, 48);
  for (const VideoFrame& frame : MakeSupportedStream({kMpeg1, 64, 48, 2}).frames) {
    EXPECT_EQ(decoder.Decode(frame.data), Result::kFailure);
    EXPECT_FALSE(decoder.frame.decodeError);
  }
  EXPECT_TRUE(decoder.DecodesCleanly(MakeSupportedStream({kMpeg2, 64, 48, 1}).frames.at(0).data));
  // In an MPEG-2 sequence, a picture without its coding extension has lost it.
  BitWriter out;
  out.Put(0x100, 32).Put(0, 10).Put(1, 3).Put(0xFFFF, 16).Put("0");
  PutMpeg2Slice(out, 0).Put("1 1  100 10  100 10  100 10  100 10  00 10  00 10");
  EXPECT_EQ(decoder.Decode(out.bytes()), Result::kFailure);
  EXPECT_TRUE(decoder.frame.decodeError);
}

TEST(Mpeg2Syntax, PassesTheIntraSliceFlagsAndTheExtraInformationOfASlice) {
  BitWriter out = Mpeg2Picture(false);
  // intra_slice_flag and intra_slice set, the reserved bits, a byte of extra information, then an intra macroblock.
  out.Fill(0).Put(0x101, 32).Put("00100  1 1 0000000  1 10101010  0");
  out.Put("1 1  100 10  100 10  100 10  100 10  00 10  01 0 10");
  TestDecoder decoder(Mode::kMpeg2Verify, 16, 16);
  EXPECT_TRUE(decoder.DecodesCleanly(out.bytes()));
  EXPECT_EQ(decoder.state().bits.capture.levels[5][0], 128 - 1);
  EXPECT_EQ(decoder.status().result, Result::kWatermarkIntact);
}

// The first row of macroblocks, again and again: the walk stops after a picture's count, and the rows that no slice
// reached leave the picture cut short.
TEST(Mpeg2Syntax, RepeatedSlicesCostNoMoreThanOnePicture) {
  BitWriter out = Mpeg2Picture(true);
  for (int i = 0; i < 100; ++i) PutMpeg2Slice(out, 0).Put("1 001 1 1   010 001 1 1");
  TestDecoder decoder(Mode::kMpeg2Verify, 64, 48);
  EXPECT_TRUE(decoder.StopsOnError(out.bytes()));
  EXPECT_EQ(decoder.state().cursor.number, 12);
  EXPECT_EQ(decoder.status(), BrokenAt(0, 12));
}

TEST(Commands, GiveTheMemoryRequirements) {
  decore::DecoreHandle handle;
  decore::DecoreMemory memory{};
  const decore::DecoreStream stream{.width = 720, .height = 576};
  EXPECT_EQ(Decore(nullptr, Command::kMemoryRequirements, &stream, &memory), Result::kBadArgument);
  ASSERT_EQ(Decore(&handle, Command::kMemoryRequirements, &stream, &memory), Result::kSuccess);
  EXPECT_THAT(memory.pictures, testing::Each(800256u));
  EXPECT_EQ(memory.display, 622080u);
}

TEST(Commands, NeedASoundInit) {
  const auto blocks = decore::DecoreInstance::Open(Mode::kMpeg4, 720, 576, OutputFormat::kYv12, false);
  const auto init = [&](auto change) {
    decore::DecoreStream stream = blocks->stream();
    change(stream);
    decore::DecoreHandle handle;
    return Decore(&handle, Command::kInit, &stream);
  };
  EXPECT_EQ(init([](auto& s) { s.width = 736, s.height = 16; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.width = 16, s.height = 592; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.width = 0; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.height = 120; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.outputFormat = OutputFormat{12}; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.pictures[2] = s.pictures[2].subspan(1); }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.state = {}; }), Result::kBadArgument);
  EXPECT_EQ(init([](auto& s) { s.mode = Mode::kMpeg2Verify, s.outputFormat = {}, s.pictures = {}; }), Result::kSuccess);

  decore::DecoreHandle unset;
  decore::DecoreFrame frame;
  uint32_t number = 0;
  EXPECT_EQ(Decore(&unset, Command::kDecode, &frame), Result::kFailure);
  EXPECT_EQ(Decore(&unset, Command::kStatus, &number, &number), Result::kWatermarkIntact);
  EXPECT_EQ(TestDecoder(Mode{1}, 16, 16).Decode(Headers{}.Frame(kGrey)), Result::kFailure);
}

TEST(Commands, DecodeNeedsRoomOnlyToRender) {
  TestDecoder decoder(Mode::kMpeg4, 16, 16);
  const Bytes data = Headers{}.Frame(kGrey);
  decore::DecoreFrame frame{.destination = ByteSpan(decoder.picture).subspan(1), .data = data, .stride = 16};
  EXPECT_EQ(decoder.Run(Command::kDecode, &frame), Result::kBadArgument);
  frame.render = false;
  EXPECT_EQ(decoder.Run(Command::kRelease), Result::kSuccess);
  EXPECT_EQ(decoder.Run(Command{7}, &frame), Result::kSuccess);
  EXPECT_THAT(decoder.picture, testing::Each(0));
}

TEST(Commands, ProbeReadsTheSizeOfALeadingLayer) {
  decore::DecoreHandle handle;
  uint32_t size = 0;
  const Bytes frame = Headers{.width = 1920, .height = 1080}.Frame("");
  EXPECT_EQ(Decore(&handle, Command::kProbe, ByteView(frame), &size), Result::kSuccess);
  EXPECT_EQ(size, 1920u * 4096 + 1080);
  for (const Bytes& data : {Bytes(frame.begin(), frame.begin() + 14), Headers{.tools = ""}.Frame(""),
                            Headers{.layer = "0 0001 0 01"}.Frame("")}) {
    EXPECT_EQ(Decore(&handle, Command::kProbe, ByteView(data), &size), Result::kFailure);
  }
}

}  // namespace
}  // namespace hx::test
