/*
 * Feeds video streams made by ffmpeg to CDecompressor and compares the pictures with those that
 * ffmpeg decodes itself. A call to Decompress takes one coded frame and may or may not yield a
 * picture, and frames still owed a picture are counted by pendingCount. Empty input drains them
 * one call at a time. The tests follow that count and the last picture through reordering, changes
 * of size, damage, refusals, Flush and a second Open.
 */
#include "decode/decompressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "decode/pictures.h"

namespace hx::test {
namespace {

// With a key frame at least every fourth frame, a stream of eight also tests references that start
// again midway.
VideoStream SmallStream(Codec codec, int frames = 8, int bFrames = 0) {
  return MakeVideoStream(
      {.codec = codec, .width = 176, .height = 144, .frames = frames, .keyInterval = 4, .bFrames = bFrames});
}

/// Every picture that comes out of feeding the frames and draining.
std::vector<Bytes> Play(CDecompressor& decoder, std::span<const VideoFrame> frames) {
  // Expects nothing pending at the start, since the count is compared with the frames of this call
  // alone. It drains at the end, so the decoder can play another stream afterwards.
  std::vector<Bytes> pictures;
  const auto decode = [&](ByteView data) {
    const DecodeResult result = decoder.Decompress(data);
    // Each frame has to be used up whole. A drain passes no data and so reports 0 on success.
    EXPECT_EQ(result.used, std::ssize(data));
    if (result.gotPicture) pictures.push_back(Read(decoder));
  };
  for (const VideoFrame& frame : frames) decode(frame.data);
  EXPECT_EQ(decoder.pendingCount(), std::ssize(frames) - std::ssize(pictures));
  while (decoder.pendingCount() > 0) decode({});
  return pictures;
}

/// Exactly, but for the rounding of Motion JPEG's change of range.
void ExpectSameAsFfmpeg(const std::vector<Bytes>& pictures, const VideoStream& stream) {
  const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p");
  ASSERT_EQ(pictures.size(), stream.frames.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_LE(ComparePictures(pictures[i], expected.at(i)).largest, stream.options.codec == kMjpeg ? 1 : 0) << i;
  }
}

class EveryCodec : public testing::TestWithParam<Codec> {};
// The codec's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(, EveryCodec, testing::ValuesIn(kAllCodecs),
                         [](const auto& codec) { return CodecName(codec.param); });

TEST_P(EveryCodec, MatchesFfmpegAndShowsAFrameAtOnceUnlessDisplayOrderDelaysIt) {
  const VideoStream stream = SmallStream(GetParam());
  CDecompressor decoder;
  ASSERT_TRUE(decoder.Open(GetParam(), SizeOf(stream)));
  ExpectSameAsFfmpeg(Play(decoder, stream.frames), stream);

  // Without Release, an Open with the same arguments would keep the old decoder and its state.
  decoder.Release();
  decoder.Open(GetParam(), SizeOf(stream));
  // For these two the first picture is held back until a later frame settles the display order.
  const bool delayed = GetParam() == kMpeg1 || GetParam() == kMpeg2;
  EXPECT_EQ(decoder.Decompress(stream.frames[0].data).gotPicture, !delayed);
  EXPECT_EQ(decoder.HasPicture(), !delayed);
}

TEST_P(EveryCodec, FollowsAChangeOfSizeInMidStream) {
  const VideoStream first = SmallStream(GetParam(), 3);
  CDecompressor decoder;
  decoder.Open(GetParam(), SizeOf(first));
  for (const VideoFrame& frame : first.frames) decoder.Decompress(frame.data);
  // Converts and scales once at the first size, so that anything carried over from it would show
  // in the pictures below.
  Read(decoder, PixelFormat::kBgra, {100, 100});

  // Grows first and then shrinks, without another Open, so the decoder has to take each new size
  // from the stream.
  for (const Size size : {Size{320, 200}, Size{64, 48}}) {
    const auto next = MakeVideoStream({.codec = GetParam(), .width = size.width, .height = size.height, .frames = 3});
    std::vector<Bytes> shown;
    for (const VideoFrame& frame : next.frames) {
      // Pictures of the previous size may still come out first and are passed over.
      if (decoder.Decompress(frame.data).gotPicture && decoder.GetSize() == size) shown.push_back(Read(decoder));
    }
    // Three frames with at most one held back give two pictures.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_LE(ComparePictures(shown[1], DecodeWithFfmpeg(next, "yuv420p")[1]).largest, 1);
  }
}

TEST_P(EveryCodec, SurvivesCorruptFramesAndRecovers) {
  const VideoStream stream = SmallStream(GetParam());
  CDecompressor decoder = DecodeAll(stream);
  const Bytes last = Read(decoder);

  // Seeded by the codec, so a failure can be repeated.
  std::mt19937 random(GetParam());
  for (size_t round = 0; round < 400; ++round) {
    Bytes frame = stream.frames[round % stream.frames.size()].data;
    // Damage falls on the headers as often as on the rest.
    const size_t reach = round % 2 ? frame.size() : std::min<size_t>(frame.size(), 200);
    for (int flips = 0; flips < 4; ++flips) frame[random() % reach] ^= 1 << random() % 8;
    // The frame may be cut to nothing, which the decoder takes as a drain.
    if (round % 3 == 0) frame.resize(random() % frame.size());
    decoder.Decompress(frame);

    // The picture from the intact stream, or a later one, must remain available whatever the
    // damage did.
    ASSERT_TRUE(decoder.HasPicture());
    const OwnPicture target(PixelFormat::kBgr24, {97, 61});
    // A damaged header may have changed the size, so the source rectangle is asked for anew in
    // each round.
    const int32_t result = decoder.GetPicture(target.picture, Rect::Whole(decoder.GetSize()), nullptr);
    ASSERT_TRUE(result == 0 || result == kPictureNoSource) << result;
  }

  // libavcodec never forgets some options of an H.263 picture header, such as PB-frames.
  if (GetParam() == kH263) decoder.Release();
  decoder.Open(GetParam(), SizeOf(stream));
  for (const VideoFrame& frame : stream.frames) decoder.Decompress(frame.data);
  while (decoder.pendingCount() > 0) decoder.Decompress({});
  // Damaged headers can switch on a decoder's workarounds for faulty encoders, which round differently.
  EXPECT_GT(ComparePictures(Read(decoder), last).psnr, 40);
}

TEST(Decompressor, ReordersBFramesAndRestartsAtAKeyFrameAfterDraining) {
  for (const Codec codec : {kMpeg2, kMpeg4, kH264, kH265}) {
    SCOPED_TRACE(CodecName(codec));
    const VideoStream stream = SmallStream(codec, 8, 2);
    CDecompressor decoder;
    decoder.Open(codec, SizeOf(stream));
    const std::vector<Bytes> pictures = Play(decoder, stream.frames);
    ExpectSameAsFfmpeg(pictures, stream);
    // Draining leaves the decoder open, and the key frame at the start must be enough to play the
    // stream again without traces of the first run. EXPECT_TRUE keeps a failure from printing
    // whole pictures.
    EXPECT_TRUE(Play(decoder, stream.frames) == pictures);
  }
}

TEST(Decompressor, ReopensOnlyWhenAnArgumentChanges) {
  const VideoStream stream = SmallStream(kMpeg2, 2);
  CDecompressor decoder;
  // The height is deliberately not that of the stream, to tell the size given to Open from the
  // size decoded.
  decoder.Open(kMpeg2, {176, 100});
  for (const VideoFrame& frame : stream.frames) decoder.Decompress(frame.data);

  // Unchanged arguments keep everything: the frame still pending and the decoded size of 176x144.
  decoder.Open(kMpeg2, {176, 100});
  EXPECT_EQ(decoder.pendingCount(), 1);
  EXPECT_EQ(decoder.GetSize(), SizeOf(stream));
  // Flush gives up the pending frame but not the picture already shown.
  decoder.Flush();
  EXPECT_EQ(decoder.pendingCount(), 0);
  EXPECT_TRUE(decoder.HasPicture());

  // One line more is a change, so the decoder starts over, with no picture and the size from the
  // argument.
  decoder.Open(kMpeg2, {176, 101});
  EXPECT_FALSE(decoder.HasPicture());
  EXPECT_EQ(decoder.GetSize(), (Size{176, 101}));
}

TEST(Decompressor, RefusalsLeaveThePictureInPlace) {
  const Bytes junk(100, 0x55);
  CDecompressor closed;
  // 256 + kH264 would pass for H.264 if the number were cut to its low byte before the check.
  for (const int32_t number : {-1, 7, 256 + kH264}) EXPECT_FALSE(closed.Open(number, {176, 144}));
  EXPECT_EQ(closed.Decompress(junk).used, kDecodeNoDecoder);

  CDecompressor mpeg4 = DecodeAll(SmallStream(kMpeg4, 1));
  EXPECT_EQ(mpeg4.Decompress({}).used, kDecodeNothingPending);
  EXPECT_EQ(mpeg4.Decompress(junk).used, kDecodeNoStartCode);
  // Two bytes are too short for the three-byte prefix of a start code, and this answer is a
  // different one.
  EXPECT_NE(mpeg4.Decompress(ByteView(junk).first(2)).used, kDecodeNoStartCode);

  CDecompressor jpeg = DecodeAll(SmallStream(kMjpeg, 1));
  const Bytes before = Read(jpeg);
  EXPECT_FALSE(jpeg.Decompress(junk).gotPicture);
  // A refused JPEG does not count as pending, so a drain would not wait for it.
  EXPECT_EQ(jpeg.pendingCount(), 0);
  EXPECT_EQ(Read(jpeg), before);
}

TEST(Decompressor, DrainingEndsEvenWhenNoPictureComes) {
  const VideoStream stream = SmallStream(kH264, 4);
  const Bytes& key = stream.frames[0].data;
  constexpr uint8_t kKeySlice[] = {0, 0, 1, 0x65};
  // Keeps what comes before the slice of the key frame, which starts with the byte 0x65. The
  // decoder then knows the parameters of the stream but has no picture to predict from.
  const Bytes headers(key.begin(), std::search(key.begin(), key.end(), std::begin(kKeySlice), std::end(kKeySlice)));

  // Without their key frame, these are swallowed.
  CDecompressor decoder;
  decoder.Open(kH264, SizeOf(stream));
  decoder.Decompress(headers);
  for (const VideoFrame& frame : std::span(stream.frames).subspan(1)) decoder.Decompress(frame.data);
  // The three later frames count for certain. Whether the headers add a fourth is left open.
  ASSERT_GE(decoder.pendingCount(), 3);
  // Each drain must lower the count by one even without a picture, or a loop that waits for zero
  // would never end.
  for (int32_t left = decoder.pendingCount(); left > 0; --left) {
    EXPECT_FALSE(decoder.Decompress({}).gotPicture);
    EXPECT_EQ(decoder.pendingCount(), left - 1);
  }
}

TEST(Decompressor, AspectFollowsTheSize) {
  // No frame is decoded, so the ratio follows from the size given to Open. 616 and 617 lines lie
  // on either side of the limit for 4:3, and beyond it the size itself is the ratio. The largest
  // width would overflow a 32-bit product.
  const std::pair<Size, Ratio> cases[] = {
      {{1920, 1080}, {16, 9}},
      {{1280, 1024}, {4, 3}},
      {{704, 240}, {4, 3}},
      {{800, 616}, {4, 3}},
      {{800, 617}, {800, 617}},
      {{1000, 500}, {1000, 500}},
      {{INT32_MAX, 7}, {INT32_MAX, 7}},
  };
  for (const auto& [size, aspect] : cases) {
    CDecompressor decoder;
    decoder.Open(kMpeg4, size);
    EXPECT_EQ(decoder.GetAspectRatio(), aspect) << size.width << "x" << size.height;
  }
}

TEST(Decompressor, TheStreamStatesTheShapeOfItsSamples) {
  // The display ratio is that of 64x48, which is 4:3, times the sample ratio: 4/3 gives 16:9,
  // while 2/1 gives 128:48, left unreduced. Square samples and 1001/500 are reported as an empty
  // ratio and change nothing.
  const struct {
    Codec codec;
    const char* stated;
    Ratio sample;
    Ratio display;
  } cases[] = {
      {kH264, "4/3", {4, 3}, {16, 9}}, {kH264, "2/1", {2, 1}, {128, 48}},  {kH264, "1/1", {}, {4, 3}},
      {kH264, "1001/500", {}, {4, 3}}, {kMpeg4, "2/1", {2, 1}, {128, 48}},
  };
  for (const auto& each : cases) {
    // The filter's usual limit of 100 for both terms would turn 1001/500 into 2/1, so it is
    // raised.
    const std::string filter = std::string("setsar=max=2000:r=") + each.stated;
    const CDecompressor decoder = DecodeAll(
        MakeVideoStream({.codec = each.codec, .width = 64, .height = 48, .frames = 1, .arguments = {"-vf", filter}}));
    EXPECT_EQ(decoder.GetSampleAspectRatio(), each.sample) << each.stated;
    EXPECT_EQ(decoder.GetAspectRatio(), each.display) << each.stated;
  }
}

}  // namespace
}  // namespace hx::test
