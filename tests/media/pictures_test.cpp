/*
 * Pushes frames of known colours through a session and checks what the picture exports make of
 * them: bitmaps, JPEGs, YUV planes, BMP files, composites of several cameras, and digital-PTZ
 * views. A pushed frame becomes its camera's current picture, which later exports draw, so the
 * steps of a test build on each other. Most tests share a fixture with four small cameras and
 * recognise results by single letters for pure colours. Tests about the shape of a picture set up
 * their own sessions, because codec and aspect matter there, and one test checks the tile geometry
 * without any session.
 */
#include <hxapi/plugins/dewarp.h>

#include <sys/stat.h>

#include "display/window_connection.h"
#include "images.h"
#include "media/pictures/tile_layout.h"
#include "support/environment.h"
#include "support/fake_disk.h"
#include "support/test_plugins.h"

namespace hx::test {
namespace {

constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kUnknownCamera = CameraId(9);

/// Streams four Motion JPEG cameras.
class PictureExports : public ::testing::Test {
 protected:
  // The list and the session are declared further down, but members are initialised before this
  // body runs.
  PictureExports() { HXAPI_StreamMultiCamera(session_, cameras_.data(), 4); }

  // Takes the camera's index, not its id, and replaces its picture with one of 64 x 48.
  void Show(uint32_t camera, const std::string& color) { PushFrame(session_, CameraStream(camera), PlainFrame(color)); }

  /// Gives the first camera a picture from a filter graph.
  void ShowSource(const std::string& source, Size size) {
    // The size goes to the encoder only. It need not match the configuration, and several tests
    // rely on that.
    const VideoOptions options{
        .codec = kMjpeg, .width = size.width, .height = size.height, .frames = 1, .source = source};
    PushFrames(session_, CameraStream(0), ClipOf(MakeVideoStream(options)));
  }

  /// A composite of 128 x 96 pixels.
  Bitmap::Draw Tiles(std::vector<uint32_t> list, bool incremental = false) {
    // Copies the list into the closure, since the result is kept and called again long after this
    // function has returned.
    return [=, this](auto... target) {
      return HXAPI_GetDibMultiEx(session_, target..., 128, 96, list.data(), std::ssize(list), incremental);
    };
  }

  /// The colours in the middles of a bitmap's quarters, row by row.
  static std::string Quarters(const Bitmap& bitmap) {
    // On 128 x 96 the points are (32, 24), (96, 24), (32, 72) and (96, 72), the centres of the
    // tiles in a two by two composite.
    const auto [width, height] = bitmap.size();
    return {bitmap.ColorAt(width / 4, height / 4), bitmap.ColorAt(width * 3 / 4, height / 4),
            bitmap.ColorAt(width / 4, height * 3 / 4), bitmap.ColorAt(width * 3 / 4, height * 3 / 4)};
  }

  // Leads from the exported handle to the library's own object, for checks that no export offers.
  CWindowConnection& handle() { return CWindowConnection::From(session_); }

  const std::vector<uint32_t> cameras_{CameraId(0), CameraId(1), CameraId(2), CameraId(3)};
  Session session_{DevicesSection(4, kPlainCamera)};
  HXAPI_BitmapHeader header_{};
  const TempFolder folder_;
  // Built from the folder, so it has to be declared after it.
  const std::string path_ = folder_ / "picture.bmp";
};

TEST_F(PictureExports, NothingComesOfACameraWithoutAPicture) {
  // Camera 1 had a picture until its stream was stopped, camera 0 never got one, and the third
  // does not exist. All three must answer alike.
  Show(1, "red");
  HXAPI_StreamDelCamera(session_, CameraId(1));
  for (const uint32_t camera : {kCamera, CameraId(1), kUnknownCamera}) {
    EXPECT_EQ(HXAPI_GetDibEx(session_, camera, nullptr, 0, &header_), HXAPI_PICTURE_NONE);
    EXPECT_EQ(HXAPI_GetJpegEx(session_, camera, nullptr, 0, 80), HXAPI_PICTURE_NONE);
    // The planes are null, yet the answer is the missing picture: that is found out before the
    // pointers are looked at.
    EXPECT_EQ(HXAPI_GetYUV(session_, 0, camera, nullptr, 2, 2, 0), HXAPI_PICTURE_NONE);
  }
  EXPECT_EQ(HXAPI_GetDibMulti(session_, nullptr, 0, &header_, 8, 8, 0), HXAPI_PICTURE_NONE);
  // The failed calls have left the header as it was.
  EXPECT_EQ(header_.size, 0u);
  EXPECT_EQ(HXAPI_SaveDib(session_, path_.c_str()), HXAPI_SAVE_FAILED);
  // A save that fails for want of a picture does not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PictureExports, SizesAndPointersAreCheckedBeforeAnythingIsWritten) {
  Show(0, "red");
  // What the calls return for a buffer of 16 bytes: the number of bytes needed, or an error. Every
  // valid size here needs more than 16, so nothing may be drawn.
  struct Case {
    Size size;
    int32_t dib;
    int32_t jpeg;
  };
  constexpr int32_t kBad = HXAPI_PICTURE_BAD_SIZE;
  // Bitmap rows are padded to four bytes: 3 x 2 pixels need 12 x 2 = 24. The JPEG sizes come to
  // 2048 plus one and a half bytes a pixel, rounded down: 1 x 5 gives 2055. The longest side is
  // 65535 for a bitmap and 65500 for a JPEG. A width of 0x55555556 times 3 is 2 more than 32 bits
  // hold, so a wrapped product would look tiny.
  constexpr Case kCases[] = {
      {{640, 480}, 921600, 462848},
      {{65536, 1}, kBad, kBad},
      {{1, 65536}, kBad, kBad},
      {{65535, 1}, 196608, kBad},
      {{65501, 1}, 196504, kBad},
      {{65500, 1}, 196500, 100298},
      {{3, 2}, 24, 2057},
      {{1, 5}, 20, 2055},
      {{0, 8}, kBad, kBad},
      {{-8, -8}, kBad, kBad},
      {{65536, 65536}, kBad, kBad},
      {{0x55555556, 1}, kBad, kBad},
      {{INT32_MAX, INT32_MAX}, kBad, kBad},
  };
  Samples small(16, kUnwritten);
  for (const auto& [size, dib, jpeg] : kCases) {
    SCOPED_TRACE(size.width);
    EXPECT_EQ(HXAPI_GetDibSized(session_, small.data(), 16, &header_, size.width, size.height), dib);
    EXPECT_EQ(HXAPI_GetDibMulti(session_, small.data(), 16, &header_, size.width, size.height, 0), dib);
    EXPECT_EQ(HXAPI_GetJpegSized(session_, small.data(), 16, size.width, size.height, 80), jpeg);
  }
  EXPECT_EQ(header_.height, 5);

  // The third plane is missing. NV12 needs only two, so this matters to I420 alone.
  uint8_t* const planes[] = {small.data(), small.data(), nullptr};
  // A null buffer is a question for the size only when its size is 0. With 16 it is an error, as
  // are a missing header or list and a negative count.
  EXPECT_EQ(HXAPI_GetDibSized(session_, nullptr, 16, &header_, 2, 2), -1);
  EXPECT_EQ(HXAPI_GetDibSized(session_, small.data(), 16, nullptr, 2, 2), -1);
  EXPECT_EQ(HXAPI_GetDibMultiEx(session_, small.data(), 16, &header_, 2, 2, nullptr, 1, 0), -1);
  EXPECT_EQ(HXAPI_GetDibMultiEx(session_, small.data(), 16, &header_, 2, 2, cameras_.data(), -1, 0), -1);
  EXPECT_EQ(HXAPI_GetJpeg(session_, nullptr, 1 << 20, 80), HXAPI_PICTURE_NO_BUFFER);
  // The width of 3 is odd, and chroma has one sample for two pixels each way. The next call fails
  // for its unknown format.
  EXPECT_EQ(HXAPI_GetYUV(session_, HXAPI_YUV_NV12, kCamera, planes, 3, 2, 0), -1);
  EXPECT_EQ(HXAPI_GetYUV(session_, 3, kCamera, planes, 2, 2, 0), -1);
  EXPECT_EQ(HXAPI_GetYUV(session_, HXAPI_YUV_I420, kCamera, planes, 2, 2, 0), -1);
  // A negative size is reported as a bad size, unlike the other faults in the arguments.
  EXPECT_EQ(HXAPI_GetYUV(session_, HXAPI_YUV_NV12, kCamera, planes, INT32_MIN, 2, 0), kBad);
  // None of the calls above has touched a byte of the buffer.
  EXPECT_EQ(small, Samples(16, kUnwritten));
  EXPECT_EQ(GetDib(session_, kCamera, {70000, 1}).result, kBad);
}

TEST_F(PictureExports, EverySizeThatTheQueryAcceptsIsDrawn) {
  Show(0, "white");
  // In 1 x 65535 a 4:3 picture would be 0.75 pixels high. It must still get a pixel and not be
  // rounded away, so some byte has to be white.
  for (const Size size : {Size{65535, 1}, Size{1, 65535}, Size{1, 1}, Size{2, 1}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Bitmap dib = GetDib(session_, kCamera, size);
    EXPECT_EQ(dib.result, 0);
    EXPECT_EQ(dib.size(), size);
    EXPECT_EQ(*std::ranges::max_element(dib.bytes), 255);
  }
  // Small JPEGs of a 4:3 picture, in which its drawn part is thinner than two pixels.
  for (const Size size : {Size{65500, 2}, Size{2, 65500}, Size{2, 2}, Size{1, 1}, Size{320, 1}, Size{1, 240}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Samples jpeg = GetJpeg([&](auto... buffer) {
      return HXAPI_GetJpegSizedEx(session_, kCamera, buffer..., size.width, size.height, 80);
    });
    EXPECT_FALSE(jpeg.empty());
    // The failure is already noted, and ffmpeg has nothing to decode in an empty file.
    if (jpeg.empty()) continue;
    const Samples gray = DecodeImageWithFfmpeg(jpeg, "gray");
    EXPECT_EQ(gray.size(), size_t(size.width) * size.height);
    // The limit is low because a bright line in a black JPEG loses much of its brightness to
    // compression.
    EXPECT_GT(*std::ranges::max_element(gray), 128);
  }
  // A composite of four, whose thin side leaves its tiles without a pixel, or with one.
  for (uint32_t camera = 1; camera < 4; ++camera) Show(camera, "white");
  for (const Size size : {Size{65535, 1}, Size{1, 65535}, Size{1, 1}, Size{2, 2}}) {
    SCOPED_TRACE("tiles " + std::to_string(size.width) + "x" + std::to_string(size.height));
    const Bitmap dib([&](auto... target) {
      return HXAPI_GetDibMultiEx(session_, target..., size.width, size.height, cameras_.data(), 4, 0);
    });
    ASSERT_EQ(dib.result, 0);
    // Halving a side of 1 leaves tiles without a pixel, so the composite stays black. In 2 x 2
    // each tile has exactly one pixel, and it must be white.
    EXPECT_EQ(*std::ranges::max_element(dib.bytes), size.width > 1 && size.height > 1 ? 255 : 0);
  }
  // A digital-PTZ camera places the picture by its own arithmetic.
  session_.ApplyConfig(DevicesSection(4, {.codec = kMjpeg, .width = 640, .height = 480, .children = "<DigPTZ/>"}));
  ShowSource("color=white", {640, 480});
  // The view gets a camera id of its own, which the exports accept like any other.
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_CROP);
  for (const Size size : {Size{1, 1}, Size{2, 1}, Size{2, 2}, Size{1, 65500}}) {
    SCOPED_TRACE("view " + std::to_string(size.width) + "x" + std::to_string(size.height));
    const Bitmap dib = GetDib(session_, view, size);
    ASSERT_EQ(dib.result, 0);
    EXPECT_EQ(*std::ranges::max_element(dib.bytes), 255);
    EXPECT_FALSE(GetJpeg([&](auto... buffer) {
                   return HXAPI_GetJpegSizedEx(session_, view, buffer..., size.width, size.height, 80);
                 }).empty());
  }
}

TEST_F(PictureExports, APictureKeepsItsShapeOnBlack) {
  // Builds the expected bitmap from black rows and a white rectangle, then compares all bytes, the
  // padding included.
  const auto expectWhiteOnBlack = [&](Size size, Rect picture) {
    const Bitmap dib = GetDib(session_, kCamera, size);
    Samples expected(dib.bytes.size());
    for (int32_t y = picture.y; y < picture.bottom(); ++y) {
      std::fill_n(&expected[y * dib.stride() + 3 * picture.x], 3 * picture.width, 255);
    }
    EXPECT_EQ(dib.size(), size);
    EXPECT_LE(ComparePictures(dib.bytes, expected).largest, 2) << size.width;
  };
  ShowSource("color=white", {320, 180});
  // 101 pixels of width make 101 x 180 / 320 = 56.8, so 57 rows, and (76 - 57) / 2 puts the first
  // at 9. In the next line the height limits: 20 x 320 / 180 gives 36 columns, from 31 on.
  expectWhiteOnBlack({101, 76}, {0, 9, 101, 57});
  expectWhiteOnBlack({99, 20}, {31, 0, 36, 20});
  const Samples yuv = GetYuv(session_, kCamera, {16, 16});
  // In 16 x 16 the picture has 9 rows, 3 to 11. Rows 2 and 12 are the black next to it, 16 in
  // video range, where white is 235.
  EXPECT_THAT((Samples{yuv[2 * 16], yuv[3 * 16], yuv[11 * 16], yuv[12 * 16]}), ElementsAre(16, 235, 235, 16));

  // Television sizes are shown at 4:3, except in the JPEG of a Motion JPEG camera.
  ShowSource("color=white", {704, 240});
  // 704 x 3 / 4 = 528, so here the height is stretched. For 352 x 288 below it is the width, 288 x
  // 4 / 3 = 384.
  EXPECT_EQ(GetDib(session_, kCamera).size(), (Size{704, 528}));
  const Samples jpeg = GetJpeg([&](auto... buffer) { return HXAPI_GetJpegEx(session_, kCamera, buffer..., 80); });
  // One gray byte for each of 704 x 240 pixels, so the JPEG kept the size of the frame.
  EXPECT_LE(ComparePictures(DecodeImageWithFfmpeg(jpeg, "gray"), Samples(704 * 240, 255)).largest, 2);
  ShowSource("color=white", {352, 288});
  EXPECT_EQ(GetDib(session_, kCamera).size(), (Size{384, 288}));
}

TEST(PictureShape, FollowsTheAspectThatTheStreamStates) {
  for (const Codec codec : kAllCodecs) {
    SCOPED_TRACE(CodecName(codec));
    const VideoStream video =
        MakeVideoStream({.codec = codec, .width = 720, .height = 576, .frames = 3, .arguments = {"-aspect", "16:9"}});
    // Makes sure that the encoder has really written the aspect, as the test would otherwise check
    // nothing.
    ASSERT_EQ(ProbeDisplayAspect(video), "16:9");
    Session session(DevicesSection({CameraFor(video)}));
    ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
    PushFrames(session, CameraStream(0), ClipOf(video));
    // 576 x 16 / 9 = 1024: the stated aspect wins over the 4:3 that a television size gets
    // otherwise.
    EXPECT_EQ(GetDib(session, kCamera).size(), (Size{1024, 576}));
  }
}

TEST(PictureShape, SquareSamplesAreSquareWhateverTheirTermsAre) {
  // A JPEG states the shape of its samples by their density, which a camera often writes as 72 by 72 dots an inch.
  const auto naturalSize = [](uint8_t units, uint16_t density) {
    VideoStream video = MakeVideoStream({.codec = kMjpeg, .width = 720, .height = 576, .frames = 1});
    std::vector<uint8_t>& jpeg = video.frames.at(0).data;
    // The length is given so that the closing zero byte belongs to the text searched for.
    const std::string_view jfif("JFIF\0", 5);
    // The five bytes of the identifier and two of the version come before the units, hence 7.
    const auto at = std::search(jpeg.begin(), jpeg.end(), jfif.begin(), jfif.end()) - jpeg.begin() + 7;
    // The unit, then the horizontal and the vertical density, each with its high byte first. Both
    // are equal, which means square samples.
    const uint8_t fields[] = {units, uint8_t(density >> 8), uint8_t(density), uint8_t(density >> 8), uint8_t(density)};
    std::ranges::copy(fields, jpeg.begin() + at);
    Session session(DevicesSection({CameraFor(video)}));
    EXPECT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
    PushFrames(session, CameraStream(0), ClipOf(video));
    return GetDib(session, kCamera).size();
  };
  // Equal densities do not count as a statement of the aspect, whatever the unit. 720 x 576 stays
  // a television size and is shown at 4:3, as 768 x 576.
  EXPECT_EQ(naturalSize(0, 1), (Size{768, 576}));
  EXPECT_EQ(naturalSize(1, 72), (Size{768, 576}));
  EXPECT_EQ(naturalSize(2, 300), (Size{768, 576}));
}

TEST(PictureShape, ADigitalPtzViewIsReadAsItsNextDrawingTakesItWhenTheShapeChanges) {
  const auto stream = [](const char* aspect) {
    return MakeVideoStream(
        {.codec = kH264, .width = 720, .height = 576, .frames = 1, .arguments = {"-aspect", aspect}});
  };
  const VideoStream narrow = stream("4:3");
  CameraSpec camera = CameraFor(narrow);
  camera.children = "<DigPTZ/>";
  Session session(DevicesSection({camera}));
  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, kCamera, HXAPI_DIGITAL_PTZ_CROP);
  // Fetches the view's rectangle from the library each time, so that its values before and after a
  // drawing can be compared.
  const auto read = [&] {
    Rect rect;
    EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session, view, &rect.x, &rect.y, &rect.width, &rect.height), 0);
    return rect;
  };
  PushFrames(session, CameraStream(0), ClipOf(narrow));
  ASSERT_EQ(HXAPI_SetDigitalPTZSourceRect(session, view, 100, 100, 320, 240), 0);
  // Draws once, so that the rectangle read next is one already in use for the 4:3 picture.
  ASSERT_EQ(GetDib(session, view, {640, 480}).result, 0);
  const Rect before = read();
  PushFrames(session, CameraStream(0), ClipOf(stream("16:9")));
  // The new frame has arrived but the view has not been drawn. Reading must already give the
  // rectangle that the next drawing will use, and drawing must not change it again.
  const Rect read16x9 = read();
  EXPECT_NE(read16x9, before);
  ASSERT_EQ(GetDib(session, view, {640, 480}).result, 0);
  EXPECT_EQ(read(), read16x9);
}

TEST(PictureShape, AnyShapeOfSamplesGivesAPictureInEverySize) {
  // Its own size stretched by the shape, which may pass the longest side that can be drawn; and sizes that leave the
  // picture a pixel or two in its narrow direction.
  const struct {
    // Width to height of one sample. 352 x 255 = 89760 and 288 x 255 = 73440 both pass the longest
    // side, so the long side is cut to the limit of each format.
    const char* sample;
    Size dibSize;
    Size jpegSize;
  } cases[] = {{"255/1", {HXAPI_PICTURE_MAX_SIDE, 288}, {HXAPI_JPEG_MAX_SIDE, 288}},
               {"1/255", {352, HXAPI_PICTURE_MAX_SIDE}, {352, HXAPI_JPEG_MAX_SIDE}}};
  for (const auto& [sample, dibSize, jpegSize] : cases) {
    SCOPED_TRACE(sample);
    // The filter reduces a ratio to terms of at most 100 by default, so its limit is raised to let
    // 255 through.
    const VideoStream video = MakeVideoStream({.codec = kH264,
                                               .width = 352,
                                               .height = 288,
                                               .frames = 1,
                                               .source = "color=white:size=352x288",
                                               .arguments = {"-vf", std::string("setsar=max=1000:r=") + sample}});
    Session session(DevicesSection({CameraFor(video)}));
    ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
    PushFrames(session, CameraStream(0), ClipOf(video));
    // Checks that something white was drawn in both forms. The given size is that of the JPEG,
    // while the bitmap's own size is checked by the caller where it matters.
    const auto expectWhite = [&](Size size, const Bitmap& bitmap, const Samples& jpeg) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
      ASSERT_EQ(bitmap.result, 0);
      EXPECT_GT(*std::ranges::max_element(bitmap.bytes), 240);
      ASSERT_FALSE(jpeg.empty());
      const Samples gray = DecodeImageWithFfmpeg(jpeg, "gray");
      EXPECT_EQ(gray.size(), size_t(size.width) * size.height);
      EXPECT_GT(*std::ranges::max_element(gray), 128);
    };
    const Bitmap natural = GetDib(session, kCamera);
    EXPECT_EQ(natural.size(), dibSize);
    const Samples naturalJpeg =
        GetJpeg([&](auto... buffer) { return HXAPI_GetJpegEx(session, kCamera, buffer..., 80); });
    expectWhite(jpegSize, natural, naturalJpeg);
    for (const Size size : {Size{1, 1}, Size{2, 2}, Size{100, 100}}) {
      expectWhite(size, GetDib(session, kCamera, size), GetJpeg([&](auto... buffer) {
                    return HXAPI_GetJpegSizedEx(session, kCamera, buffer..., size.width, size.height, 80);
                  }));
      // YUV needs even sides, so 1 x 1 is left out.
      if (size.width % 2 != 0) continue;
      const Samples yuv = GetYuv(session, kCamera, size);
      ASSERT_FALSE(yuv.empty());
      // Looks at the luma alone, the first width x height bytes, because chroma values would blur
      // the result.
      EXPECT_GT(*std::max_element(yuv.begin(), yuv.begin() + size.width * size.height), 200);
    }
  }
}

TEST_F(PictureExports, YuvFormatsOrderTheirChroma) {
  const auto chroma = [&](int32_t format) {
    std::string levels;
    const Samples yuv = GetYuv(session_, kCamera, {4, 2}, format);
    // The first 8 bytes are the luma of 4 x 2 pixels, and four bytes of chroma follow. In red the
    // Cr samples are high and the Cb samples low, so 'r' and 'b' name the kind of sample.
    for (const uint8_t sample : std::span(yuv).subspan(8)) levels += sample > 200 ? 'r' : 'b';
    return levels;
  };
  // The source is 2:1 like the target, so no black bars get into the chroma.
  ShowSource("color=red", {128, 64});
  EXPECT_EQ(chroma(HXAPI_YUV_I420), "bbrr");
  EXPECT_EQ(chroma(HXAPI_YUV_YV12), "rrbb");
  EXPECT_EQ(chroma(HXAPI_YUV_NV12), "brbr");
}

TEST_F(PictureExports, ABmpFileHoldsTheLastCameraAndNeedsTheRight) {
  Show(0, "red");
  // 33 pixels are 99 bytes, so the row carries one byte of padding, and the file has 54 + 100
  // bytes.
  ShowSource("color=blue", {33, 1});
  const Bitmap dib = GetDib(session_, kCamera);
  ASSERT_EQ(HXAPI_SaveDib(session_, path_.c_str()), 0);
  // 54 is the 14 bytes of the file header and the 40 of the bitmap header, after which the pixels
  // begin.
  const std::string fileHeader = "BM" + Le32(54 + dib.bytes.size()) + Le32(0) + Le32(54);
  const std::string dibHeader = Le32(40) + Le32(dib.header.width) + Le32(dib.header.height) + Le16(1) + Le16(24) +
                                Le32(0) + Le32(dib.bytes.size()) + std::string(16, 0);
  EXPECT_EQ(ReadWholeFile(path_), fileHeader + dibHeader + ToPayload(dib.bytes));

  // Camera 2 now has the latest picture, so the exports without a camera id turn to it.
  Show(2, "lime");
  EXPECT_EQ(Bitmap([&](auto... target) { return HXAPI_GetDib(session_, target...); }).ColorAt(0, 0), 'G');

  // No path, a folder that does not exist, and a count without a list.
  EXPECT_EQ(HXAPI_SaveDib(session_, nullptr), HXAPI_SAVE_FAILED);
  EXPECT_EQ(HXAPI_SaveDib(session_, (folder_ / "missing/picture.bmp").c_str()), HXAPI_SAVE_FAILED);
  EXPECT_EQ(HXAPI_SaveDibMultiEx(session_, path_.c_str(), 8, 8, nullptr, 2), HXAPI_SAVE_FAILED);
  // Only a regular file is written, and nothing waits for a reader.
  const std::string fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& other : {std::string("/dev/null"), fifo, folder_.path().native()}) {
    EXPECT_EQ(HXAPI_SaveDib(session_, other.c_str()), HXAPI_SAVE_FAILED) << other;
    EXPECT_EQ(HXAPI_SaveDibMulti(session_, other.c_str(), 64, 48), HXAPI_SAVE_FAILED) << other;
  }
  {
    // 100 bytes do not hold a bitmap of 64 x 48, so the writing breaks off. The fake disk lasts
    // until the end of this block, and the save after it works again.
    FakeDisk disk(100);
    EXPECT_EQ(HXAPI_SaveDibMulti(session_, path_.c_str(), 64, 48), HXAPI_SAVE_FAILED);
    disk.LeaveFree(FakeDisk::kEndless);
    // Now there is room, but closing fails. Data may be lost at that point too, so the save must
    // not report success.
    disk.FailCloses();
    EXPECT_EQ(HXAPI_SaveDib(session_, path_.c_str()), HXAPI_SAVE_FAILED);
  }
  EXPECT_EQ(HXAPI_SaveDibMulti(session_, path_.c_str(), 64, 48), 0);
  // The user may still watch live video, but lacks the right to save it.
  session_.ApplyConfig(UsersWith("AllowLive='1'") + DevicesSection(4, kPlainCamera));
  EXPECT_EQ(HXAPI_SaveDib(session_, path_.c_str()), HXAPI_SAVE_FAILED);
  EXPECT_EQ(HXAPI_SaveDibMulti(session_, path_.c_str(), 64, 48), HXAPI_SAVE_FAILED);
}

TEST(TileLayout, EveryLayoutCoversItsTargetExactlyOnce) {
  constexpr int32_t kSide = 120;
  // The numbers of tiles for which there is a layout. Any other count takes the next larger one,
  // so 5 cameras use the layout of 6.
  constexpr size_t kLayouts[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 16, 20, 30, 48};
  for (size_t count = 1; count <= HXAPI_MAX_TILES; ++count) {
    std::vector<int> covered(kSide * kSide);
    size_t tiles = 0;
    // Asks for one tile after another until there is none, which also counts the tiles of the
    // layout.
    for (; const auto rect = ComputeTileRect(count, tiles, {kSide, kSide}); ++tiles) {
      for (int32_t y = rect->y; y < rect->bottom(); ++y) {
        // A tile that reached past the bottom would make at() throw.
        for (int32_t x = rect->x; x < rect->right(); ++x) ++covered.at(y * kSide + x);
      }
    }
    EXPECT_EQ(tiles, *std::ranges::lower_bound(kLayouts, count));
    // A gap would leave a 0 and an overlap a 2, so all 14400 pixels must be exactly 1.
    EXPECT_EQ(std::ranges::count(covered, 1), kSide * kSide) << count;
  }
  // The layout of six has a grid of three by three with one tile of two by two cells. Two thirds
  // of 101 x 50 are 67 x 33, while a single cell is 33 x 16, and the third column starts at 2 x 33
  // = 66.
  EXPECT_EQ(ComputeTileRect(5, 0, {101, 50}), (Rect{0, 0, 67, 33}));
  EXPECT_EQ(ComputeTileRect(5, 2, {101, 50}), (Rect{66, 16, 33, 16}));
}

TEST_F(PictureExports, TilesFollowTheList) {
  Show(0, "red");
  Show(1, "lime");
  Show(3, "blue");
  // Camera 2 has no picture but is streamed, so it keeps its place as a black tile.
  EXPECT_EQ(Quarters(Bitmap([&](auto... target) { return HXAPI_GetDibMulti(session_, target..., 128, 96, 0); })),
            "RGKB");
  // The unknown camera takes no tile. Those after it move up, and the last quarter stays black.
  EXPECT_EQ(Quarters(Bitmap(Tiles({CameraId(3), kUnknownCamera, kCamera, CameraId(1)}))), "BRGK");
  // A list that is one too long does not fail, but gives an entirely black bitmap.
  const Bitmap tooMany(Tiles(std::vector(HXAPI_MAX_TILES + 1, kCamera)));
  EXPECT_EQ(tooMany.result, 0);
  EXPECT_EQ(tooMany.bytes, Samples(tooMany.bytes.size()));

  // The window's mouse finds the tiles as they are drawn, and names them by their place in the list. A point finds
  // the picture, not the whole tile.
  const Composites& composites = handle().media().composites;
  // The unknown camera at place 0 has no tile, but still counts in the places of the others.
  const SourceId list[] = {{kUnknownCamera}, {kCamera}, {CameraId(1)}};
  EXPECT_EQ(composites.GetMultiTileRect(list, 2, {128, 96}), (Rect{0, 48, 64, 48}));
  EXPECT_FALSE(composites.GetMultiTileRect(list, 0, {128, 96}));
  EXPECT_EQ(composites.HitTestMultiTile(list, {128, 96}, {0, 48}).value().sourceCamera, list[2]);
  // The picture is 64 pixels wide and centred in a tile of 128, so it covers columns 32 to 95.
  // Column 96 is in the tile but beside the picture.
  EXPECT_EQ(composites.HitTestMultiTile(list, {128, 96}, {95, 47}).value().index, 1u);
  EXPECT_FALSE(composites.HitTestMultiTile(list, {128, 96}, {96, 47}));
  EXPECT_FALSE(composites.HitTestMultiTile(list, {128, 96}, {64, 48})) << "the fourth tile is empty";
}

TEST_F(PictureExports, AnIncrementalCompositeDrawsOnlyWhatChanged) {
  // Scribbles the buffer white, so that what is drawn afterwards shows.
  const auto redrawn = [](Bitmap& bitmap, const Bitmap::Draw& draw) {
    std::ranges::fill(bitmap.bytes, 255);
    bitmap.Redraw(draw);
    return Quarters(bitmap);
  };
  const Bitmap::Draw incremental = Tiles(cameras_, true);
  Show(0, "red");
  // The first drawing is complete, with the black of the empty tiles. The question for the size
  // before it does not use that up.
  Bitmap bitmap(incremental);
  EXPECT_EQ(Quarters(bitmap), "RKKK");
  // No picture is new, so the white scribble remains everywhere.
  EXPECT_EQ(redrawn(bitmap, incremental), "WWWW");
  Show(1, "lime");
  // Only the tile of the camera with a new picture is written.
  EXPECT_EQ(redrawn(bitmap, incremental), "WGWW");
  // A new bitmap gets the whole composite, although no picture has changed since.
  EXPECT_EQ(Quarters(Bitmap(incremental)), "RGKK");
  // A full drawing counts as well: the incremental one after it finds nothing left to draw.
  EXPECT_EQ(redrawn(bitmap, Tiles(cameras_)), "RGKK");
  EXPECT_EQ(redrawn(bitmap, incremental), "WWWW");

  HXAPI_StreamDelCamera(session_, CameraId(1));
  // Stopping a stream redraws every tile, not just that of the camera. A different list does the
  // same, and may name a camera twice.
  EXPECT_EQ(redrawn(bitmap, incremental), "RKKK");
  EXPECT_EQ(redrawn(bitmap, Tiles({CameraId(1), kCamera, CameraId(2), kCamera}, true)), "KRKR");
}

TEST_F(PictureExports, ADigitalPtzCameraShowsItsPartOfTheSource) {
  session_.ApplyConfig(DevicesSection(4, {.codec = kMjpeg, .width = 320, .height = 240, .children = "<DigPTZ/>"}));
  ShowSource("color=red:size=320x240,drawbox=160:0:160:120:lime:fill,drawbox=0:120:320:120:blue:fill", {320, 240});
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_CROP);
  // Starts with ones, so that the zeros which a failed reading leaves can be told apart.
  Rect rect{1, 1, 1, 1};
  const auto read = [&](uint32_t id) {
    return HXAPI_GetDigitalPTZSourceRect(session_, id, &rect.x, &rect.y, &rect.width, &rect.height);
  };
  // An ordinary camera is not a view, so its rectangle can be neither read nor set.
  EXPECT_EQ(read(kCamera), -1);
  EXPECT_EQ(rect, Rect{});
  EXPECT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, kCamera, 0, 0, 8, 8), -1);
  EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session_, view, &rect.x, nullptr, &rect.width, &rect.height), -1);
  // A new view shows the whole source until a rectangle is set.
  EXPECT_EQ(Quarters(GetDib(session_, view)), "RGBB");

  EXPECT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, view, 160, 0, 160, 120), 0);
  EXPECT_EQ(read(view), 0);
  EXPECT_EQ(rect, (Rect{160, 0, 160, 120}));
  EXPECT_EQ(Quarters(GetDib(session_, view)), "GGGG");
  EXPECT_EQ(Quarters(GetDib(session_, kCamera)), "RGBB");
  // The point lies in the last of the four tiles, so a composite draws the crop too.
  EXPECT_EQ(Bitmap(Tiles({view, view, view, view})).ColorAt(70, 90), 'G');

  // 216 combinations with negative, empty and extreme values, whose sums overflow 32 bits. The
  // setter may refuse them, hence its result is not looked at, but the view must remain drawable
  // and readable.
  constexpr int32_t kValues[] = {INT32_MIN, -1, 0, 1, 100, INT32_MAX};
  for (const int32_t position : kValues) {
    for (const int32_t width : kValues) {
      for (const int32_t height : kValues) {
        HXAPI_SetDigitalPTZSourceRect(session_, view, position, position, width, height);
        EXPECT_EQ(GetDib(session_, view, {50, 21}).result, 0);
        EXPECT_EQ(read(view), 0);
      }
    }
  }
}

TEST_F(PictureExports, ADigitalPtzViewOfOnePixelIsDrawnAndReadAsItIsDrawn) {
  session_.ApplyConfig(DevicesSection(4, {.codec = kMjpeg, .width = 640, .height = 480, .children = "<DigPTZ/>"}));
  // Written with iw and ih, so the same filter divides a picture of any size into the same
  // quarters.
  const std::string quarters = "drawbox=0:0:iw/2:ih/2:red:fill,drawbox=iw/2:0:iw/2:ih/2:lime:fill";
  ShowSource("color=blue:size=640x480," + quarters, {640, 480});
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_CROP);
  Rect rect;
  const auto read = [&] {
    EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session_, view, &rect.x, &rect.y, &rect.width, &rect.height), 0);
    return rect;
  };
  // The very last pixel of the picture, in the blue lower half. It must be neither widened nor
  // moved.
  ASSERT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, view, 639, 479, 1, 1), 0);
  EXPECT_EQ(Quarters(GetDib(session_, view, {64, 48})), "BBBB");
  EXPECT_EQ(read(), (Rect{639, 479, 1, 1}));

  // The picture shrinks, and the pixel lies outside it: the view becomes the whole picture, before it is drawn too.
  ShowSource("color=blue:size=320x240," + quarters, {320, 240});
  EXPECT_EQ(read(), (Rect{0, 0, 320, 240}));
  EXPECT_EQ(Quarters(GetDib(session_, view, {64, 48})), "RGBB");
  EXPECT_EQ(read(), (Rect{0, 0, 320, 240}));
}

TEST_F(PictureExports, ADigitalPtzViewOfTheWholePictureFollowsItsSize) {
  session_.ApplyConfig(DevicesSection(4, {.codec = kMjpeg, .width = 640, .height = 480, .children = "<DigPTZ/>"}));
  const std::string quarters = ",drawbox=0:0:iw/2:ih/2:red:fill,drawbox=iw/2:0:iw/2:ih/2:lime:fill";
  // Created before the new configuration has brought a picture, so the view cannot know any size
  // yet.
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_CROP);
  Rect rect;
  const auto read = [&] {
    EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session_, view, &rect.x, &rect.y, &rect.width, &rect.height), 0);
    return rect;
  };
  ShowSource("color=blue:size=640x480" + quarters, {640, 480});
  EXPECT_EQ(Quarters(GetDib(session_, view, {64, 48})), "RGBB");
  ShowSource("color=blue:size=1280x960" + quarters, {1280, 960});
  // Read before drawing: a view of the whole picture stays whole when the picture grows.
  EXPECT_EQ(read(), (Rect{0, 0, 1280, 960}));
  EXPECT_EQ(Quarters(GetDib(session_, view, {64, 48})), "RGBB");

  // A zoomed view keeps its pixels when the picture grows.
  ASSERT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, view, 0, 0, 640, 480), 0);
  ShowSource("color=blue:size=1920x1440" + quarters, {1920, 1440});
  EXPECT_EQ(read(), (Rect{0, 0, 640, 480}));
  EXPECT_EQ(Quarters(GetDib(session_, view, {64, 48})), "RRRR");
}

TEST_F(PictureExports, ADewarpedViewTakesItsShapeFromThePluginAndMayCarryACrop) {
  // Lasts to the end of the test, since each drawing of the views below needs the plugin.
  const ScopedDewarpPlugin plugin;
  const std::string fisheye = "<DigPTZ Mode='Fisheye' Lens='" + std::to_string(HXAPI_LAYOUT_I420) + "'/>";
  session_.ApplyConfig(DevicesSection(4, {.codec = kMjpeg, .width = 320, .height = 240, .children = fisheye}));
  ShowSource("color=red:size=320x240,drawbox=160:0:160:240:lime:fill", {320, 240});
  uint32_t view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_DEWARP_1);

  // The view is turned halfway round, and fills a target in which the plain picture stands between bars.
  EXPECT_EQ(Quarters(GetDib(session_, view, {400, 60})), "GRGR");
  // The plain picture is 80 pixels wide here, columns 160 to 239. The points at 100 and 300 fall
  // on the black at its sides.
  EXPECT_EQ(Quarters(GetDib(session_, kCamera, {400, 60})), "KKKK");
  // This kind of view has no rectangle, which is told by a result of its own.
  EXPECT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, view, 0, 0, 8, 8), HXAPI_DIGITAL_PTZ_NO_SOURCE_RECT);

  view = HXAPI_CreateDigitalPTZCamera(session_, kCamera, HXAPI_DIGITAL_PTZ_DEWARP_2);
  // The crop applies to the view after it has been turned. Its right half is red there, whereas
  // the same part of the source would be green.
  EXPECT_EQ(HXAPI_SetDigitalPTZSourceRect(session_, view, 160, 0, 160, 120), 0);
  EXPECT_EQ(Quarters(GetDib(session_, view)), "RRRR");
}

}  // namespace
}  // namespace hx::test
