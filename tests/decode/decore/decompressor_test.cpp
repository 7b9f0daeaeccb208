// The own decoder behind CDecompressor.

#include "decode/decompressor.h"

#include "decode/decore/embedder.h"

namespace hx::test {
namespace {

// Gives a watermark key to CDecompressor, which then decodes MPEG-4 with a picture held back by
// one frame. The options count from the next Open, so a test has to set them first.
class WatermarkingDecompressor : public testing::Test {
 protected:
  // Fills picture_ and macroblock_ as well, which tell where a break was found. They are
  // meaningful only after this call.
  int32_t WatermarkStatus() { return decompressor_.GetWatermarkStatus(picture_, macroblock_); }

  // The embedder gets the whole of these options and the decompressor the same key, without which
  // the digests could not agree.
  const decore::WatermarkOptions options_ = KeyedOptions(3, 2);
  CDecompressor decompressor_;
  uint32_t picture_ = 0;
  uint32_t macroblock_ = 0;
};

// As ffmpeg writes MPEG-4 unless told otherwise, with B-VOPs in video packets. A mode without bits leaves the status
// to decoding errors.
TEST_F(WatermarkingDecompressor, ShowsEachPictureOneFrameLate) {
  const VideoStream stream = MakeVideoStream({kMpeg4, 96, 64, 7, 25, 2, "", "", {"-threads", "auto", "-ps", "100"}});
  const std::vector<Bytes> expected = DecodeWithFfmpeg(stream, "yuv420p");
  decompressor_.SetWatermarkOptions(3, 5, options_.key);
  ASSERT_TRUE(decompressor_.Open(kMpeg4, {96, 64}));

  Bytes shown(expected.at(0).size());
  for (size_t i = 0; i < stream.frames.size(); ++i) {
    const DecodeResult result = decompressor_.Decompress(stream.frames[i].data);
    EXPECT_EQ(result.used, std::ssize(stream.frames[i].data));
    // Frame i brings out picture i - 1, so the first call has nothing to show.
    ASSERT_EQ(result.gotPicture, i > 0);
    ASSERT_EQ(decompressor_.HasPicture(), i > 0);
    if (i == 0) continue;
    const Picture target = Picture::InBuffer(PixelFormat::kI420, {96, 64}, shown.data(), 96);
    ASSERT_EQ(decompressor_.GetPicture(target, {0, 0, 96, 64}, nullptr), 0);
    // The rounding may differ from ffmpeg's, so the pictures are held to a close likeness and not
    // to equality.
    EXPECT_GE(ComparePictures(shown, expected[i - 1]).psnr, 50);
    EXPECT_EQ(WatermarkStatus(), 0);
  }

  // A start code with no picture behind it is refused with -3 and does not add to the pending
  // count.
  EXPECT_EQ(decompressor_.Decompress(Bytes{0, 0, 1, 0xB3}).used, -3);
  // A drain cannot give the held picture, but counts it as gone, so that draining until nothing is pending ends.
  EXPECT_EQ(decompressor_.pendingCount(), 1);
  EXPECT_EQ(decompressor_.Decompress({}).used, kDecodeCannotDrain);
  EXPECT_EQ(decompressor_.pendingCount(), 0);
  EXPECT_EQ(decompressor_.Decompress({}).used, kDecodeNothingPending);
  // The picture shown last outlives the drain.
  EXPECT_TRUE(decompressor_.HasPicture());

  // The stream starts again at its key frame, a frame late once more.
  EXPECT_FALSE(decompressor_.Decompress(stream.frames[0].data).gotPicture);
  EXPECT_EQ(decompressor_.pendingCount(), 1);
  EXPECT_TRUE(decompressor_.Decompress(stream.frames[1].data).gotPicture);
  decompressor_.Flush();
  EXPECT_EQ(decompressor_.pendingCount(), 0);
  EXPECT_TRUE(decompressor_.HasPicture());
}

TEST_F(WatermarkingDecompressor, TakesTheShapeOfSamplesThatTheLayerStates) {
  // A shape of the table, one written out, and square samples, which state nothing. Each: size, aspect, sample,
  // display.
  const std::tuple<Size, const char*, Ratio, Ratio> cases[] = {
      {{352, 288}, "16:9", {16, 11}, {16, 9}},
      {{720, 576}, "16:9", {64, 45}, {16, 9}},
      {{320, 240}, "4:3", {}, {4, 3}},
  };
  for (const auto& [size, aspect, sample, display] : cases) {
    SCOPED_TRACE(size.width);
    const VideoStream stream = MakeVideoStream(
        {.codec = kMpeg4, .width = size.width, .height = size.height, .frames = 2, .arguments = {"-aspect", aspect}});
    CDecompressor decoder;
    decoder.SetWatermarkOptions(1, 5, options_.key);
    ASSERT_TRUE(decoder.Open(kMpeg4, size));
    // Two frames are needed, since the first picture comes out with the second.
    for (const VideoFrame& frame : stream.frames) decoder.Decompress(frame.data);
    ASSERT_TRUE(decoder.HasPicture());
    EXPECT_EQ(decoder.GetSampleAspectRatio(), sample);
    EXPECT_EQ(decoder.GetAspectRatio(), display);
  }
}

TEST_F(WatermarkingDecompressor, ReportsWhereTheWatermarkBreaks) {
  decompressor_.SetWatermarkOptions(3, 2, options_.key);
  ASSERT_TRUE(decompressor_.Open(kMpeg4, {192, 48}));
  // 12 by 3 macroblocks are the 192x48 pixels given to Open.
  Embedder embedder(Mode::kMpeg4, 12, 3, options_);
  decompressor_.Decompress(embedder.Write(embedder.Mark()));
  EXPECT_EQ(WatermarkStatus(), 0);

  PictureLevels changed = embedder.Mark();
  // Turns the sign of the last level of the first block after the marking. That level lies too far
  // back to carry a bit, so only the hashed content changes, and the digest no longer fits it.
  changed[0][0].back() *= -1;
  EXPECT_TRUE(decompressor_.Decompress(embedder.Write(changed)).gotPicture);
  EXPECT_EQ(WatermarkStatus(), -13);
  // The second picture is number 1. Macroblocks 0 to 4 are hashed into the bits that 5 to 9 carry,
  // so the break shows at macroblock 10, where the next group begins.
  EXPECT_EQ(std::pair(picture_, macroblock_), std::pair(1u, 10u));
}

TEST_F(WatermarkingDecompressor, NeverCallsAStreamIntactThatItDoesNotCheck) {
  ASSERT_TRUE(decompressor_.Open(kMpeg4, {96, 64}));
  // Without options the status is -12, and with options but no checking decoder it is -11. Neither
  // can be taken for the 0 of an intact stream.
  EXPECT_EQ(WatermarkStatus(), -12);
  decompressor_.SetWatermarkOptions(3, 2, options_.key);
  EXPECT_EQ(WatermarkStatus(), -11) << "opened before the options were set";
  ASSERT_TRUE(decompressor_.Open(kMpeg2, {96, 64}));
  EXPECT_EQ(WatermarkStatus(), -11);
  // With the options set, this size is refused, and so is the second number 7 below, at a size
  // that opened before.
  EXPECT_FALSE(decompressor_.Open(kMpeg4, {1280, 720}));
  EXPECT_EQ(WatermarkStatus(), -11);
  decompressor_.SetWatermarkOptions(3, 7, options_.key);
  EXPECT_FALSE(decompressor_.Open(kMpeg4, {96, 64}));
}

}  // namespace
}  // namespace hx::test
