// Video from ffmpeg's encoders, through the loopback server, against ffmpeg's own decoding.
#include <random>

#include "images.h"
#include "support/environment.h"

namespace hx::test {
namespace {

// The host names the camera by this id, while the server's frames carry the stream number below.
constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kStream = CameraStream(0);
constexpr Size kSize{320, 240};

/// What two conversions of one picture may differ by, in a sample.
constexpr int kRounding = 3;

/// Watches one camera.
struct Watcher : Session {
  // Asks for the stream at once, so that frames pushed right after construction are accepted.
  explicit Watcher(const CameraSpec& camera) : Session(DevicesSection({camera})) { HXAPI_StreamCamera(*this, kCamera); }

  /// Pushes the frames, and tells for each whether its event said that there is a picture.
  std::string Push(std::span<const MediaFrame> frames) {
    PushFrames(*this, kStream, frames);
    // One digit for each event, so the length counts the events too: "011" is three events of
    // which the first had no picture, and an empty string means that none came.
    std::string flags;
    for (const Event& event : TakeEvents(HXAPI_EVENT_LIVE_FRAME)) {
      flags += std::to_string(event.As<HXAPI_FrameInfo>().hasPicture);
    }
    return flags;
  }
};

// Runs each of its tests once for every codec. The helpers hold what differs between codecs: the
// delay of the output and the rounding of YUV.
class EveryCodec : public ::testing::TestWithParam<Codec> {
 protected:
  VideoStream MakeVideo(int frames, Size size = kSize) const {
    return MakeVideoStream({.codec = GetParam(), .width = size.width, .height = size.height, .frames = frames});
  }

  /// By how many frames display order holds a picture back, in a stream without B-frames.
  size_t delay() const { return GetParam() == kMpeg1 || GetParam() == kMpeg2; }

  /// The picture that is current after all frames.
  Samples LastPicture(const VideoStream& video, const std::string& format, const std::string& filter = "") const {
    // After four frames this is picture 3, but picture 2 for MPEG-1 and MPEG-2, whose decoder
    // still holds the last one back.
    return DecodeWithFfmpeg(video, format, filter).at(video.frames.size() - 1 - delay());
  }

  /// Only Motion JPEG has its range converted on the way to YUV.
  int yuvTolerance() const { return GetParam() == kMjpeg ? 1 : 0; }
};

INSTANTIATE_TEST_SUITE_P(, EveryCodec, ::testing::ValuesIn(kAllCodecs),
                         [](const auto& each) { return CodecName(each.param); });

TEST_P(EveryCodec, EachFrameIsVisibleInItsOwnEvent) {
  const VideoStream video = MakeVideo(6);
  Watcher watcher(CameraFor(video));
  std::vector<Samples> seen;
  // Reads the picture inside the event, and stores an empty vector when there is none yet.
  watcher.onEvent = [&](const Event&) { seen.push_back(GetYuv(watcher, kCamera, kSize)); };
  EXPECT_EQ(watcher.Push(ClipOf(video)), delay() ? "011111" : "111111");

  const std::vector<Samples> expected = DecodeWithFfmpeg(video, "yuv420p");
  // Event i shows picture i - delay(). For the delayed codecs the first event has no picture and
  // is left out.
  for (size_t i = delay(); i < seen.size(); ++i) {
    EXPECT_LE(ComparePictures(seen[i], expected[i - delay()]).largest, yuvTolerance()) << i;
  }
}

TEST_P(EveryCodec, ComesOutInEveryFormAndSize) {
  const VideoStream video = MakeVideo(3);
  Watcher watcher(CameraFor(video));
  watcher.Push(ClipOf(video));
  const TempFolder folder;
  // Reads the saved file with ffmpeg, so that the BMP is judged by a foreign reader and not by the
  // library itself.
  const auto saved = [&] {
    const std::string file = ReadWholeFile(folder / "picture.bmp");
    return DecodeImageWithFfmpeg(Samples(file.begin(), file.end()), "bgr24");
  };

  const Samples dib = GetDib(watcher, kCamera).Pixels();
  // This picture is compared with ffmpeg's, within rounding. The files and tiles below must then
  // equal the library's own bitmaps exactly.
  EXPECT_LE(ComparePictures(dib, LastPicture(video, "bgr24")).largest, kRounding);
  ASSERT_EQ(HXAPI_SaveDib(watcher, (folder / "picture.bmp").c_str()), 0);
  EXPECT_EQ(saved(), dib);
  const Samples jpeg = GetJpeg([&](auto... buffer) { return HXAPI_GetJpeg(watcher, buffer..., 95); });
  EXPECT_GT(Psnr(DecodeImageWithFfmpeg(jpeg, "yuv420p"), LastPicture(video, "yuv420p")), 40);

  const uint32_t four[] = {kCamera, kCamera, kCamera, kCamera};
  // Each quarter of 640 x 480 is 320 x 240, the picture's own size. A tile thus needs no scaling
  // and must equal the single bitmap byte for byte.
  const Bitmap tiles([&](auto... target) { return HXAPI_GetDibMultiEx(watcher, target..., 640, 480, four, 4, 0); });
  EXPECT_EQ(tiles.Pixels({320, 240, 320, 240}), dib);
  ASSERT_EQ(HXAPI_SaveDibMultiEx(watcher, (folder / "picture.bmp").c_str(), 640, 480, four, 4), 0);
  EXPECT_EQ(saved(), tiles.Pixels());
  // Takes no list and draws the cameras that are streamed, here just the one.
  const Bitmap streamed([&](auto... target) { return HXAPI_GetDibMulti(watcher, target..., 320, 240, 0); });
  ASSERT_EQ(HXAPI_SaveDibMulti(watcher, (folder / "picture.bmp").c_str(), 320, 240), 0);
  EXPECT_EQ(saved(), streamed.Pixels());

  // One size below and one above 320 x 240, both 4:3, so no black bars disturb the comparison. The
  // limits are loose because scalers differ in their results.
  for (const Size size : {Size{200, 150}, Size{536, 402}}) {
    const std::string scale = "scale=" + std::to_string(size.width) + ":" + std::to_string(size.height);
    const Samples yuv = LastPicture(video, "yuv420p", scale + ":flags=bilinear");
    const Samples sized =
        GetJpeg([&](auto... buffer) { return HXAPI_GetJpegSized(watcher, buffer..., size.width, size.height, 95); });
    EXPECT_GT(Psnr(GetYuv(watcher, kCamera, size), yuv), 33) << scale;
    EXPECT_GT(Psnr(DecodeImageWithFfmpeg(sized, "yuv420p"), yuv), 33) << scale;
    EXPECT_GT(Psnr(GetDib(watcher, kCamera, size).Pixels(), LastPicture(video, "bgr24", scale + ":flags=bilinear")), 27)
        << scale;
  }
}

TEST_P(EveryCodec, FollowsASizeChangeThatTheConfigurationDoesNotAnnounce) {
  const VideoStream before = MakeVideo(3);
  const VideoStream after = MakeVideo(4, {480, 360});
  // The configuration goes on stating the size of the first video throughout the test.
  Watcher watcher(CameraFor(before));
  watcher.onEvent = [&](const Event& event) {
    // The flag in the event and the export must agree for each frame, also around the change:
    // either a drawn picture or none, and no other error.
    EXPECT_EQ(GetDib(watcher, kCamera).result, event.As<HXAPI_FrameInfo>().hasPicture ? 0 : HXAPI_PICTURE_NONE);
  };
  for (const VideoStream* video : {&before, &after, &before}) {
    watcher.Push(ClipOf(*video));
    EXPECT_LE(ComparePictures(GetDib(watcher, kCamera).Pixels(), LastPicture(*video, "bgr24")).largest, kRounding);
  }
}

TEST_P(EveryCodec, SurvivesCorruptFramesAndRecovers) {
  const VideoStream video = MakeVideo(4);
  const Clip clip = ClipOf(video);
  Watcher watcher(CameraFor(video));
  watcher.onEvent = [&](const Event&) {
    // Damage may cost the picture or give it an odd size, but the export has to answer with one of
    // its documented-by-name results and not crash.
    EXPECT_THAT(GetDib(watcher, kCamera, {64, 48}).result,
                ::testing::AnyOf(0, HXAPI_PICTURE_NONE, HXAPI_PICTURE_UNREADABLE, HXAPI_PICTURE_BAD_SIZE));
  };
  // The fixed seed repeats the same damage in each run.
  std::mt19937 random(1);
  for (int round = 0; round < 40; ++round) {
    // Each round damages a fresh copy, so no frame that an earlier round emptied reaches the
    // divisions by its size.
    Clip damaged = clip;
    for (MediaFrame& frame : damaged) {
      std::string& data = frame.data;
      // Cuts the frame short, replaces it with noise, flips one bit among the first 48 bytes,
      // overwrites one byte, or empties it.
      switch (random() % 5) {
        case 0: data.resize(random() % data.size()); break;
        case 1: data = Noise(data.size(), random()); break;
        case 2: data[random() % std::min<size_t>(data.size(), 48)] ^= static_cast<char>(1 << random() % 8); break;
        case 3: data[random() % data.size()] = static_cast<char>(random()); break;
        default: data.clear(); break;
      }
    }
    // Every damaged frame still raises its event, even an empty one.
    ASSERT_EQ(watcher.Push(damaged).size(), clip.size());
  }
  // The first intact pass may still meet what the damage left in the decoder. Only the picture
  // after the second is checked.
  watcher.Push(clip);
  watcher.Push(clip);
  EXPECT_LE(ComparePictures(GetYuv(watcher, kCamera, kSize), LastPicture(video, "yuv420p")).largest, yuvTolerance());
}

TEST(LiveVideo, BFramesComeOutInDisplayOrder) {
  for (const Codec codec : {kMpeg2, kMpeg4, kH264, kH265}) {
    SCOPED_TRACE(CodecName(codec));
    const VideoStream video =
        MakeVideoStream({.codec = codec, .width = 320, .height = 240, .frames = 10, .bFrames = 2});
    Watcher watcher(CameraFor(video));
    std::vector<Samples> seen;
    watcher.onEvent = [&](const Event& event) {
      if (event.As<HXAPI_FrameInfo>().hasPicture) seen.push_back(GetYuv(watcher, kCamera, kSize));
    };
    watcher.Push(ClipOf(video));
    const std::vector<Samples> expected = DecodeWithFfmpeg(video, "yuv420p");
    // With two B-frames the decoder may still hold pictures back after the last frame, so not all
    // ten need to have come out.
    ASSERT_GE(seen.size(), 8u);
    // Position i must be ffmpeg's picture i, exactly. A picture left out or out of order would
    // shift the comparison and fail.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i] == expected[i]) << i;
  }
}

TEST(LiveVideo, OddSizesAndOtherSamplingsGiveTheRightPicture) {
  const VideoOptions cases[] = {
      {.codec = kMjpeg, .width = 333, .height = 101},
      {.codec = kMjpeg, .width = 333, .height = 101, .pixelFormat = "yuvj422p"},
      {.codec = kMjpeg, .width = 333, .height = 101, .pixelFormat = "yuvj444p"},
      {.codec = kMpeg4, .width = 333, .height = 101},
      {.codec = kH264, .width = 333, .height = 101, .pixelFormat = "yuv444p"},
  };
  // A copy, since the frame count and the source are filled in below.
  for (VideoOptions options : cases) {
    SCOPED_TRACE(CodecName(options.codec) + options.pixelFormat);
    options.frames = 1;
    // Smooth colours, since converters differ in how they spread chroma over an odd size.
    options.source = "nullsrc=size=334x102,format=gbrp,geq=r=X*255/W:g=Y*255/H:b=255-X*255/W";
    const VideoStream video = MakeVideoStream(options);
    Watcher watcher(CameraFor(video));
    watcher.Push(ClipOf(video));
    const Bitmap dib = GetDib(watcher, kCamera);
    // A row of 333 pixels has 999 bytes and is padded to 1000, which the comparison below leaves
    // out.
    ASSERT_EQ(dib.size(), (Size{333, 101}));
    EXPECT_GT(Psnr(dib.Pixels(), DecodeWithFfmpeg(video, "bgr24")[0]), 40);
    const Samples jpeg = GetJpeg([&](auto... buffer) { return HXAPI_GetJpeg(watcher, buffer..., 95); });
    // Checks only that the JPEG kept the odd size: 333 x 101 x 3 = 100899 bytes once decoded.
    EXPECT_EQ(DecodeImageWithFfmpeg(jpeg, "bgr24").size(), dib.Pixels().size());
  }
}

TEST(LiveVideo, NoPictureOutlivesItsConnection) {
  // The second server has a camera of the same id, which it has not been asked to stream.
  const VideoStream video = MakeVideoStream({.codec = kMpeg4, .frames = 2});
  Watcher watcher(CameraFor(video));
  ASSERT_EQ(watcher.Push(ClipOf(video)), "11");
  ASSERT_EQ(GetDib(watcher, kCamera).result, 0);
  HXAPI_Close(watcher);
  EXPECT_EQ(GetDib(watcher, kCamera).result, HXAPI_PICTURE_NONE) << "closed";
  Server other({.config = ConfigDocument(DevicesSection({CameraFor(video)}))});
  // The new connection streams nothing yet, so a picture found here could only be left from the
  // old one.
  ASSERT_EQ(watcher.LogIn(other), 0);
  EXPECT_EQ(GetDib(watcher, kCamera).result, HXAPI_PICTURE_NONE);
  EXPECT_EQ(HXAPI_GetJpegEx(watcher, kCamera, nullptr, 0, 80), HXAPI_PICTURE_NONE);
  HXAPI_BitmapHeader header{};
  EXPECT_EQ(HXAPI_GetDibMulti(watcher, nullptr, 0, &header, 64, 48, 0), HXAPI_PICTURE_NONE);
}

TEST(LiveVideo, DecodingStartsAndRestartsAtAKeyFrame) {
  const VideoStream video = MakeVideoStream({.codec = kMpeg4, .frames = 2});
  const Clip clip = ClipOf(video);
  // Begins with a frame that depends on a key frame not yet seen. It gives no picture, hence
  // "011".
  const Clip fromTheMiddle{clip[1], clip[0], clip[1]};
  Watcher watcher(CameraFor(video));
  EXPECT_EQ(watcher.Push(fromTheMiddle), "011");

  // Events go on while decoding is off, but without pictures, and the last picture is dropped as
  // well.
  HXAPI_EnableDecompression(watcher, 0);
  EXPECT_EQ(watcher.Push(clip), "00");
  EXPECT_EQ(GetDib(watcher, kCamera).result, HXAPI_PICTURE_NONE);
  HXAPI_EnableDecompression(watcher, 1);
  // Decoding missed frames in the meantime, so it waits for a key frame again.
  EXPECT_EQ(watcher.Push(fromTheMiddle), "011");

  // Adding the camera again restarts its stream, and the decoder with it.
  HXAPI_StreamAddCamera(watcher, kCamera);
  EXPECT_EQ(watcher.Push(fromTheMiddle), "011");

  // A configuration alone does not interrupt the video; another codec takes over at its key frame.
  watcher.ApplyConfig(DevicesSection({kPlainCamera}));
  // The first frame is still MPEG-4 and continues the old video, although the configuration
  // already names Motion JPEG.
  EXPECT_EQ(watcher.Push(Clip{clip[1], PlainFrame("blue")}), "11");
  EXPECT_EQ(GetDib(watcher, kCamera).ColorAt(0, 0), 'B');

  // A codec number and a width that cannot be used cost the pictures but not the events.
  watcher.ApplyConfig(DevicesSection({{.codec = static_cast<Codec>(7), .width = -1}}));
  EXPECT_EQ(watcher.Push(clip), "00");
  // Without any devices the camera is gone, and its frames raise no events at all.
  watcher.ApplyConfig("");
  EXPECT_EQ(watcher.Push(clip), "");
}

}  // namespace
}  // namespace hx::test
