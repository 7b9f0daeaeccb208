/*
 * Streams written by an embedder are decoded by a decoder that verifies the same watermark, and
 * the tests check which picture and macroblock the decoder blames. A picture's levels come from
 * Mark, may be altered, become bytes in Write, and the status is read after decoding. Both sides
 * carry state from one picture to the next, so the order of marking and sending matters: a picture
 * marked but not sent, or sent twice, breaks the chain. The last test compares the MD5 code with
 * OpenSSL's.
 */
#include <openssl/evp.h>

#include <algorithm>

#include "decode/decore/embedder.h"

namespace hx::test {
namespace {

/// An embedder and a decoder that agree.
struct Chain {
  // The decoder's size follows from the embedder's: 12 columns and 3 rows of 16 x 16 macroblocks
  // make a picture of 192 x 48.
  explicit Chain(Mode format, int columns = 12, const decore::WatermarkOptions& options = KeyedOptions(3, 2))
      : embedder(format, columns, 3, options), decoder(format, 16 * columns, 48) {
    EXPECT_EQ(decoder.Verify(options), Result::kSuccess);
  }

  Status Send(const PictureLevels& picture, bool predicted = false) {
    // EXPECT_TRUE, because gtest's ASSERT macros cannot stand in a function that returns a value.
    EXPECT_TRUE(decoder.DecodesCleanly(embedder.Write(picture, predicted)));
    return decoder.status();
  }
  Result SendMarked(bool predicted = false) { return Send(embedder.Mark(predicted), predicted).result; }

  /// Changes the last level, which carries no bit, of each of these macroblocks.
  Status SendChanged(std::initializer_list<int> macroblocks) {
    PictureLevels picture = embedder.Mark();
    // Negating a level keeps its magnitude and so its parity. The carried bits stay as they were,
    // and what differs is the data that the following group's carriers tell of.
    for (const int number : macroblocks) picture[number][1].back() *= -1;
    return Send(picture);
  }

  Embedder embedder;
  TestDecoder decoder;
};

class WatermarkOf : public testing::TestWithParam<Mode> {};

TEST_P(WatermarkOf, AMarkedStreamVerifiesInEveryModeButNotUnderAnotherKey) {
  for (decore::WatermarkOptions options = KeyedOptions(3, 0); options.mode <= 4; ++options.mode) {
    Chain chain(GetParam(), 12, options);
    for (int i = 0; i < 4; ++i) {
      // Every second MPEG-4 picture is predicted, so that the chain also runs across both kinds.
      EXPECT_EQ(chain.SendMarked(GetParam() == Mode::kMpeg4 && i % 2 == 1), Result::kWatermarkIntact) << options.mode;
    }
    // The flipped bit stays in the options for the next mode, whose new Chain gives the same key
    // to both sides again.
    options.key[15] ^= 1;
    chain.decoder.Verify(options);
    EXPECT_EQ(chain.SendMarked(), Result::kWatermarkBroken);
  }
}

// Twelve columns make groups that start at macroblocks 0, 5, 10, 12, 17, 22, 24, 29 and 34.
TEST_P(WatermarkOf, AChangeShowsTwoGroupsLater) {
  // The carriers of a group tell of the group before it and are compared where the following group
  // starts. Macroblock 4 lies in the group at 0, whose mark is in the group at 5, so the mismatch
  // shows at 10. Macroblock 11 lies in the group at 10, marked in the one at 12, which gives 17.
  Chain chain(GetParam());
  EXPECT_EQ(chain.SendChanged({4}), BrokenAt(0, 10));
  EXPECT_EQ(chain.SendChanged({11}), BrokenAt(1, 17));
  EXPECT_EQ(chain.SendChanged({12, 24}), BrokenAt(2, 22)) << "only a picture's first mismatch is kept";
  // Macroblock 30 is in the group at 29. The second start after that one is macroblock 0 of the
  // next picture, so picture 3 is intact and picture 4, itself unchanged, gets the blame.
  EXPECT_EQ(chain.SendChanged({30}).result, Result::kWatermarkIntact);
  EXPECT_EQ(chain.SendChanged({}), BrokenAt(4, 0));
  EXPECT_EQ(chain.SendMarked(), Result::kWatermarkIntact);

  PictureLevels picture = chain.embedder.Mark();
  int& carrier = picture[5][0][0];
  // Flips the lowest bit of the magnitude and keeps the sign: -5 becomes -4, and 6 becomes 7. The
  // mark in the group at 5 is now wrong, which shows where that group ends, at 10, and not at 12
  // as a change to its other data would.
  carrier = (std::abs(carrier) ^ 1) * (carrier < 0 ? -1 : 1);
  EXPECT_EQ(chain.Send(picture), BrokenAt(6, 10)) << "a carrier's parity shows in its own group";
}

// Enable 1 leaves out the group starts at macroblocks 0 to 5, where one picture's chain meets the next: a picture
// dropped or repeated, and a carrier of a picture's first or last group, go unseen. Enable 3 sees each of them.
TEST_P(WatermarkOf, OnlyAnEnableThatChecksEveryGroupStartSeesWherePicturesMeet) {
  enum Fault { kDropped, kRepeated, kFirstGroupsCarrier, kLastGroupsCarrier };
  for (const Fault fault : {kDropped, kRepeated, kFirstGroupsCarrier, kLastGroupsCarrier}) {
    for (const uint32_t enable : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "fault " << fault << ", enable " << enable);
      Chain chain(GetParam(), 12, KeyedOptions(enable, 2));
      // These are pictures 0 and 1. They take the test past the start of the stream, where a
      // mismatch would be excused.
      for (int i = 0; i < 2; ++i) ASSERT_EQ(chain.SendMarked(), Result::kWatermarkIntact);
      std::vector<Status> statuses;
      PictureLevels picture = chain.embedder.Mark();
      // The picture marked first is never sent, so the first group of this one tells of a last
      // group that the decoder has not seen.
      if (fault == kDropped) picture = chain.embedder.Mark();
      if (fault == kRepeated) statuses.push_back(chain.Send(picture));
      // Macroblock 0 opens the first group and 35 is in the last; both are full of carriers.
      int& carrier = picture[fault == kFirstGroupsCarrier ? 0 : 35][0][0];
      if (fault == kFirstGroupsCarrier || fault == kLastGroupsCarrier) {
        // For macroblock 0 the rest of the level must stay: a change to the group's other data
        // would show at 10, which enable 1 does check.
        carrier = (std::abs(carrier) ^ 1) * (carrier < 0 ? -1 : 1);  // Its parity alone.
      }
      statuses.push_back(chain.Send(picture));
      // A wrong carrier in the last group is compared at macroblock 0 of the next picture, so one
      // more picture has to follow.
      statuses.push_back(chain.Send(chain.embedder.Mark()));
      // The faulty picture is number 2, or 3 when it is the second sending of the same one. Its
      // first group, macroblocks 0 to 4, is compared at 5.
      const Status seen = fault == kLastGroupsCarrier ? BrokenAt(3, 0) : BrokenAt(fault == kRepeated ? 3 : 2, 5);
      if (enable == 1) {
        EXPECT_THAT(statuses, testing::Each(testing::Field(&Status::result, Result::kWatermarkIntact)));
      } else {
        EXPECT_THAT(statuses, testing::Contains(seen));
      }
    }
  }
}

// A picture whose slices or data stop short is not intact, whatever its marks say.
TEST_P(WatermarkOf, APictureCutShortIsNotIntact) {
  Chain chain(GetParam());
  for (int i = 0; i < 2; ++i) ASSERT_EQ(chain.SendMarked(), Result::kWatermarkIntact);
  const Bytes whole = chain.embedder.Write(chain.embedder.Mark());
  Bytes cut = whole;
  if (GetParam() == Mode::kMpeg2Verify) {
    // Before the slice of the second row.
    const Bytes slice{0, 0, 1, 2};
    // The start code ends in the slice's row, counted from 1, so the 2 finds the second row. Only
    // the first of three rows is left, and it is complete.
    cut.erase(std::search(cut.begin(), cut.end(), slice.begin(), slice.end()), cut.end());
  } else {
    cut.resize(cut.size() / 2);
  }
  EXPECT_TRUE(chain.decoder.StopsOnError(cut));
  EXPECT_EQ(chain.decoder.status().result, Result::kWatermarkBroken);
  // Wherever it is cut after its headers.
  for (size_t length = whole.size() / 4; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_TRUE(chain.decoder.StopsOnError({whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)}));
    EXPECT_EQ(chain.decoder.status().result, Result::kWatermarkBroken);
  }
}

INSTANTIATE_TEST_SUITE_P(Decore, WatermarkOf, testing::Values(Mode::kMpeg4, Mode::kMotionJpeg, Mode::kMpeg2Verify),
                         [](const auto& mode) { return "Mode" + std::to_string(static_cast<int>(mode.param)); });

TEST(Watermark, ChainsThatTakeTurnsStayApart) {
  decore::WatermarkOptions other = KeyedOptions(3, 3);
  other.key[0] ^= 0x80;
  Chain first(Mode::kMpeg4);
  Chain second(Mode::kMpeg4, 7, other);
  Chain third(Mode::kMotionJpeg, 9, KeyedOptions(3, 0));
  // Each chain has its own key, mode or width, so state shared between decoders would break at
  // least one of them within three rounds.
  for (int i = 0; i < 3; ++i) {
    for (Chain* chain : {&first, &second, &third}) EXPECT_EQ(chain->SendMarked(), Result::kWatermarkIntact) << i;
  }
}

TEST(Watermark, DropsWhatAnOverlongGroupCannotHold) {
  // Each of these widths leaves one macroblock over after groups of five. With 6 columns it joins
  // the group before it, so the groups start at 0, 6 and 12.
  for (const int columns : {1, 6, 11}) {
    Chain chain(Mode::kMpeg4, columns);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chain.SendMarked(), Result::kWatermarkIntact) << columns;
  }
  // Macroblock 4 is in the group at 0, and two groups later is 12. Macroblock 5 is the sixth of
  // that group, and a change to its last level goes unseen.
  EXPECT_EQ(Chain(Mode::kMpeg4, 6).SendChanged({4}), BrokenAt(0, 12));
  EXPECT_EQ(Chain(Mode::kMpeg4, 6).SendChanged({5}).result, Result::kWatermarkIntact);
}

TEST(Watermark, ExcusesTheStartOfAStreamAndOnRequestOfEveryPicture) {
  Chain joinedLate(Mode::kMpeg4);
  // Marked but not sent, as if the decoder had joined after the first picture. The status still
  // names macroblock 5, but its result stays intact.
  joinedLate.embedder.Mark();
  EXPECT_EQ(joinedLate.SendChanged({}), (Status{Result::kWatermarkIntact, 0, 5}));

  for (const uint32_t enable : {1, 3}) {
    Chain chain(Mode::kMpeg4, 12, KeyedOptions(enable, 2));
    // Macroblock 35 is in the group at 34, so the change shows at macroblock 5 of the next
    // picture, a start that enable 1 leaves out.
    chain.SendChanged({35});
    EXPECT_EQ(chain.SendMarked(), enable == 1 ? Result::kWatermarkIntact : Result::kWatermarkBroken);
  }
}

TEST(Watermark, ExcusesNoDecodeErrorAtTheStartOfAStream) {
  // Four intra macroblocks, then one whose type is invalid.
  const std::string intra = "1 1  100 10  100 10  100 10  100 10  00 10  00 10";
  BitWriter out = Mpeg2Picture(false);
  PutMpeg2Slice(out, 0).Put(intra + intra + intra + intra + "1 00");
  TestDecoder decoder(Mode::kMpeg2Verify, 96, 16);
  EXPECT_TRUE(decoder.StopsOnError(out.bytes()));
  // A late join reports the same position with an intact result, so the result alone tells the two
  // apart.
  EXPECT_EQ(decoder.status(), BrokenAt(0, 5));
}

TEST(Watermark, AnOversizedBlockSuspendsTenMacroblocksOfChecks) {
  Chain chain(Mode::kMpeg4);
  PictureLevels picture = chain.embedder.Mark();
  picture[7][0].resize(28, 1);  // 105 bytes, and a change that would show at macroblock 12.
  picture[10][0].back() *= -1;  // At 17, the last start within reach.
  picture[12][0].back() *= -1;
  // The block in macroblock 7 suspends the checks up to 7 + 10 = 17. The change in macroblock 12
  // shows two groups later, at 22, and is the first to be reported.
  EXPECT_EQ(chain.Send(picture), BrokenAt(0, 22));
}

TEST(Watermark, BVopsLeaveTheChainAlone) {
  Chain chain(Mode::kMpeg4);
  chain.SendMarked();
  chain.SendMarked();
  ASSERT_TRUE(
      chain.decoder.DecodesCleanly(Mpeg4Headers{.type = Mpeg4Headers::kB, .tools = ""}.Frame(std::string(36, '1'))));
  // Two pictures were counted, 0 and 1, and the B-VOP did not become number 2.
  EXPECT_EQ(chain.decoder.status().picture, 1u);
  EXPECT_EQ(chain.SendMarked(), Result::kWatermarkIntact);
}

TEST(Watermark, ModesAboveFourCarryNothingOrAreRefused) {
  Chain chain(Mode::kMpeg4);
  ASSERT_EQ(chain.decoder.Verify({3, 6}), Result::kSuccess);
  EXPECT_EQ(chain.decoder.Verify({3, 7}), Result::kBadArgument);
  // The embedder still marks in mode 2, where this change would show at macroblock 10. That it
  // goes unseen proves that the decoder has left that mode.
  EXPECT_EQ(chain.SendChanged({4}).result, Result::kWatermarkIntact);
}

TEST(Watermark, OfMpeg2IsCheckedInTheMacroblocksOfItsSequence) {
  const decore::WatermarkOptions options = KeyedOptions(3, 2);
  Embedder embedder(Mode::kMpeg2Verify, 12, 3, options);
  // The stream has 12 columns, while these decoders are set up for 16 and 8. Groups laid out by
  // the decoder's own width would start at the wrong macroblocks.
  TestDecoder wider(Mode::kMpeg2Verify, 256, 64);
  TestDecoder narrower(Mode::kMpeg2Verify, 128, 48);
  for (TestDecoder* decoder : {&wider, &narrower}) decoder->Verify(options);
  for (int i = 0; i < 3; ++i) {
    Bytes frame = Mpeg2Sequence(192, 48);
    const Bytes picture = embedder.Write(embedder.Mark());
    frame.insert(frame.end(), picture.begin(), picture.end());
    EXPECT_TRUE(wider.DecodesCleanly(frame));
    EXPECT_EQ(wider.status().result, Result::kWatermarkIntact);
    // Frames that the buffers cannot hold are not the stream that the decoder was set up for.
    EXPECT_EQ(narrower.Decode(frame), Result::kFailure);
    EXPECT_FALSE(narrower.frame.decodeError);
    EXPECT_EQ(narrower.status().result, Result::kWatermarkIntact);
  }
}

TEST(Md5, AgreesWithOpenSslAtEveryLengthAndSplit) {
  Bytes message;
  // MD5 works on blocks of 64 bytes and pads differently from 56 bytes on, so 200 lengths cross
  // these borders several times. Splitting at a third covers an empty first part, a block filled
  // in two steps (100 is 33 + 67) and a first part longer than a block (199 is 66 + 133).
  for (int length = 0; length < 200; ++length, message.push_back(length * 37)) {
    decore::Md5Digest expected;
    ASSERT_TRUE(EVP_Digest(message.data(), message.size(), expected.data(), nullptr, EVP_md5(), nullptr));
    decore::Md5Context context = decore::Md5Init();
    Md5Update(context, ByteView(message).first(length / 3));
    Md5Update(context, ByteView(message).subspan(length / 3));
    EXPECT_EQ(Md5Final(context), expected) << length;
  }
}

}  // namespace
}  // namespace hx::test
