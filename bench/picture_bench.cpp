// Decoding, picture output and painting of a 1080p H.264 stream, against FFmpeg's libraries and bare libyuv.
#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>

#include <memory>

#include "comparison.h"
#include "decode/avcodec_library.h"
#include "decode/decompressor.h"
#include "display/window_connection.h"
#include "meters.h"
#include "support/desktop.h"
#include "support/live_feed.h"
#include "support/session.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace hx::bench {
namespace {

// The shared source size. Every row starts from 1080p pictures and differs in the format and size
// it asks for.
constexpr Size kFullHd{1920, 1080};
constexpr Size kWindow{1280, 720};
constexpr Size kThumbnail{640, 360};
constexpr Rect kAll = Rect::Whole(kFullHd);

// Encoded on the first call and kept, so all rows in this program part work on the same ten
// frames.
const test::VideoStream& Stream() {
  static const test::VideoStream stream =
      test::MakeVideoStream({.codec = test::kH264, .width = kFullHd.width, .height = kFullHd.height, .frames = 10});
  return stream;
}

/// The stream's last picture, decoded by the library and by bare libavcodec.
class Decoded {
 public:
  // Opens both decoders and runs the whole stream through each once, so that Draw and `frame` have
  // the last picture to work with as soon as the object exists.
  Decoded() {
    Require(ours.Open(test::kH264, kFullHd), "there is no decoder");
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    context_ = MakeAvContext(*codec);
    Require(avcodec_open2(context_.get(), codec, nullptr) == 0, "libavcodec did not open");
    frame = MakeAvFrame();
    // The packets are made here, once, so that DecodeBare spends its time on decoding and not on
    // wrapping data.
    for (const test::VideoFrame& each : Stream().frames)
      FillAvPacket(*packets_.emplace_back(MakeAvPacket()), each.data);
    DecodeOurs();
    DecodeBare();
  }

  // Feeds all ten frames to the decoder that is already open. Each must give its picture at once:
  // a frame that is held back counts as a failure.
  void DecodeOurs() {
    for (const test::VideoFrame& each : Stream().frames) Require(ours.Decompress(each.data).gotPicture, "no picture");
  }

  // One packet in, one picture out. Each receive releases what `frame` held before, so after the
  // loop it holds the tenth picture, which the painting rows read.
  void DecodeBare() {
    for (const AvPtr<AVPacket>& packet : packets_) {
      Require(avcodec_send_packet(context_.get(), packet.get()) == 0 &&
                  avcodec_receive_frame(context_.get(), frame.get()) == 0,
              "no bare picture");
    }
  }

  // Converts the whole decoded picture to the target's format and scales it to the target's size.
  // It decodes nothing, so it can be repeated on the same picture.
  void Draw(const Picture& target) { Require(ours.GetPicture(target, kAll, nullptr) == 0, "GetPicture failed"); }

  CDecompressor ours;
  AvPtr<AVFrame> frame;

 private:
  AvPtr<AVCodecContext> context_;
  std::vector<AvPtr<AVPacket>> packets_;
};

struct Canvas {
  // Four bytes a pixel is enough for the largest format used here: 1280x720 takes 3,686,400 bytes
  // as BGRA, while BGR24 fills only the first 2,764,800.
  Canvas(PixelFormat format, Size size)
      : bytes(4 * static_cast<size_t>(size.width * size.height)),
        picture(Picture::InBuffer(format, size, bytes.data(), size.width * FindLayout(format)->bytesPerPixel)) {}

  // Must stay above `picture`, whose initialiser takes the address of these bytes. The address is
  // also why a canvas should not be copied: the copy's picture would still point into the first
  // one's memory.
  Bytes bytes;
  Picture picture;
};

// Both sides go through the same conversion, so 0.0042 seconds a call becomes 4.2 on either.
Figures CompareMilliseconds(const Work& ours, const Work& reference) {
  return Compare([&] { return 1e3 * SecondsPerCall(ours); }, [&] { return 1e3 * SecondsPerCall(reference); });
}

// Guards against comparing unequal work. The scalers may round differently, so equality is not
// asked for: with 8-bit samples, 25 dB is a root mean square error of about 14 levels.
void RequireAlike(const Bytes& ours, const Bytes& reference) {
  Require(test::ComparePictures(ours, reference).psnr > 25, "the two sides made different pictures");
}

// At 1920x1080 both sides only convert the colours; at 640x360 they scale as well.
Figures Dib(Size size) {
  Decoded decoded;
  const Canvas ours(PixelFormat::kBgr24, size), theirs(PixelFormat::kBgr24, size);
  // Made before the timing starts, so the reference pays for sws_scale alone and not for setting
  // up its tables.
  const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
      sws_getContext(kFullHd.width, kFullHd.height, AV_PIX_FMT_YUV420P, size.width, size.height, AV_PIX_FMT_BGR24,
                     SWS_BILINEAR, nullptr, nullptr, nullptr),
      sws_freeContext);
  // sws_scale takes arrays of planes. BGR24 is packed into one, so the other entries stay null,
  // and their pitches zero.
  uint8_t* const planes[4] = {theirs.picture.planes[0]};
  const int pitches[4] = {theirs.picture.pitches[0]};
  const AVFrame& frame = *decoded.frame;
  const Figures figures = CompareMilliseconds(
      [&] { decoded.Draw(ours.picture); },
      [&] { sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, pitches); });
  RequireAlike(ours.bytes, theirs.bytes);
  return figures;
}

/// The least that puts a decoded picture into a window's pixels.
struct BarePainter {
  // Scales first and converts second, so the colour conversion handles 921,600 pixels instead of
  // the source's 2,073,600. It can be const because the canvases are written through the pointers
  // in their pictures.
  void Paint(const AVFrame& from) const {
    const auto& planes = scaled.picture.planes;
    const auto& pitches = scaled.picture.pitches;
    libyuv::I420Scale(from.data[0], from.linesize[0], from.data[1], from.linesize[1], from.data[2], from.linesize[2],
                      from.width, from.height, planes[0], pitches[0], planes[1], pitches[1], planes[2], pitches[2],
                      kWindow.width, kWindow.height, libyuv::kFilterBilinear);
    // What libyuv calls ARGB lies in memory as B, G, R, A, which is the order of kBgra.
    libyuv::I420ToARGB(planes[0], pitches[0], planes[1], pitches[1], planes[2], pitches[2], pixels.picture.planes[0],
                       pixels.picture.pitches[0], kWindow.width, kWindow.height);
  }

  const Canvas scaled{PixelFormat::kI420, kWindow};
  const Canvas pixels{PixelFormat::kBgra, kWindow};
};

Figures Paint() {
  Decoded decoded;
  const Canvas ours(PixelFormat::kBgra, kWindow);
  const BarePainter bare;
  const Figures figures = CompareMilliseconds([&] { decoded.Draw(ours.picture); }, [&] { bare.Paint(*decoded.frame); });
  RequireAlike(ours.bytes, bare.pixels.bytes);
  return figures;
}

/// A host whose window shows the stream's last picture.
class Viewer {
 public:
  // The callback is registered before the window is created, so the first paint is counted too.
  // The constructor returns only after a paint at full size; Repaint can then rely on a window
  // that is open and has a picture.
  Viewer() {
    // Without captures the lambda converts to a plain function pointer; the counter reaches it
    // through the last argument. The comparison adds 1 for a paint notice and 0 for other
    // messages.
    const HXPLAT_ParentProc count = [](HXPLAT_Window, uint32_t, uintptr_t wParam, intptr_t, void* paints) {
      *static_cast<int*>(paints) += wParam == HXAPI_WINDOW_PAINTED;
    };
    HXPLAT_SetParentProc(parent_, count, &paints_);
    desktop_.Place(HXAPI_CreateWindow(session_, parent_, HXPLAT_WM_USER), {}, kSize);
    HXAPI_StreamCamera(session_, test::CameraId(0));
    test::PushFrames(session_, test::CameraStream(0), test::ClipOf(Stream()));
    Require(test::PumpUntil([&] { return paints_ > 0 && window().size() == kSize; }), "the window did not open");
  }
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;
  // The callback holds the address of `paints_`, so it is taken away before the members are
  // destroyed. The same address is why a viewer cannot be copied.
  ~Viewer() { HXPLAT_SetParentProc(parent_, nullptr, nullptr); }

  /// All the way from the invalidation through the pump to the display's socket.
  void Repaint() {
    // One invalidation must lead to exactly one paint. Both a skipped paint and a second one would
    // make the timing meaningless.
    const int before = paints_;
    window().Invalidate();
    HXPLAT_PumpMessages(0);
    Require(paints_ == before + 1, "the window was not painted");
  }

  Bytes Pixels() {
    test::Screenshot shot = desktop_.Capture(window().id());
    // I420ToARGB writes an alpha of 255, so the captured pixels get the same before the two are
    // compared.
    for (uint32_t& pixel : shot.pixels) pixel |= 0xFF000000;
    // Only a view into `shot`, hence the copy on return.
    const ByteView bytes = AsBytes(shot.pixels.data(), 4 * shot.pixels.size());
    return {bytes.begin(), bytes.end()};
  }

 private:
  static constexpr ui::Size kSize{kWindow.width, kWindow.height};

  ui::Window& window() { return CWindowConnection::From(session_).window(); }

  test::Desktop desktop_;
  // Needs the desktop above it. The session stands last, so it is destroyed first, while the
  // desktop and the parent window still exist.
  const ui::WindowId parent_ = desktop_.MakeParent({}, kSize);
  int paints_ = 0;
  test::Session session_{test::DevicesSection({test::CameraFor(Stream())})};
};

// Our side includes the invalidation, the pump and the output to the display, the reference only
// scaling and conversion. The row therefore allows twice the reference's time.
Figures WindowPaint() {
  const Decoded decoded;
  const BarePainter bare;
  Viewer viewer;
  const Figures figures = CompareMilliseconds([&] { viewer.Repaint(); }, [&] { bare.Paint(*decoded.frame); });
  RequireAlike(viewer.Pixels(), bare.pixels.bytes);
  return figures;
}

Figures WindowAllocations() {
  Viewer viewer;
  const Work paint = [&] {
    for (int i = 0; i < 100; ++i) viewer.Repaint();
  };
  // The first hundred paints may grow buffers that are kept; only the second hundred are counted.
  paint();
  // The target ratio is 0, so a single allocation misses it. The reference of 1 makes the printed
  // ratio equal to the count.
  return {static_cast<double>(CountAllocations(paint)), 1};
}

// libavcodec gets the decoded samples as they are; our side also changes their range.
Figures Jpeg() {
  constexpr uint8_t kQuality = 80;
  // Chosen together with kQuality so that the files come out at a similar size, which the check at
  // the end of the function enforces from one side.
  constexpr int kQuantiserOfLikeSize = 4;
  Decoded decoded;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  const AvPtr<AVCodecContext> encoder = MakeAvContext(*codec);
  encoder->width = kFullHd.width;
  encoder->height = kFullHd.height;
  encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
  encoder->time_base = {1, 25};
  // Makes the encoder follow the frame's `quality` instead of a bit rate.
  encoder->flags |= AV_CODEC_FLAG_QSCALE;
  Require(
      av_opt_set(encoder->priv_data, "huffman", "default", 0) == 0 && avcodec_open2(encoder.get(), codec, nullptr) == 0,
      "the encoder did not open");
  AVFrame& frame = *decoded.frame;
  // The field is in lambda units: 4 times 118 gives 472.
  frame.quality = kQuantiserOfLikeSize * FF_QP2LAMBDA;
  frame.pts = 0;

  Bytes file(size_t{kFullHd.width} * kFullHd.height);
  const AvPtr<AVPacket> packet = MakeAvPacket();
  int32_t length = 0;
  const Figures figures =
      CompareMilliseconds([&] { length = decoded.ours.GetJpeg(file, kQuality, kFullHd, kAll, kFullHd, nullptr); },
                          [&] {
                            // The same picture is encoded each time, under a timestamp that keeps
                            // rising.
                            ++frame.pts;
                            Require(avcodec_send_frame(encoder.get(), &frame) == 0 &&
                                        avcodec_receive_packet(encoder.get(), packet.get()) == 0,
                                    "the encoder failed");
                          });
  // With a packet of 400,000 bytes, ours must exceed 300,000. A length of zero or below fails here
  // as well, so errors of GetJpeg do not pass as fast runs.
  Require(length > packet->size * 3 / 4, "our file is much smaller, hence less work");
  return figures;
}

Figures DecodeTime() {
  Decoded decoded;
  return CompareMilliseconds([&] { decoded.DecodeOurs(); }, [&] { decoded.DecodeBare(); });
}

// libavcodec allocates a few small references for every frame.
Figures DecodeAllocations() {
  Decoded decoded;
  // Runs the work once uncounted, so that buffers made on first use are left out, then spreads the
  // count over the frames: 30 allocations in ten frames are 3.
  const auto perFrame = [](const Work& work) {
    work();
    return static_cast<double>(CountAllocations(work)) / static_cast<double>(Stream().frames.size());
  };
  return {perFrame([&] { decoded.DecodeOurs(); }), perFrame([&] { decoded.DecodeBare(); })};
}

Figures PaintAllocations() {
  Decoded decoded;
  const Canvas window(PixelFormat::kBgra, kWindow), dib(PixelFormat::kBgr24, kFullHd);
  const Canvas yuv(PixelFormat::kNv12, kThumbnail);
  // Alternates between three formats and sizes, so a buffer that fitted only the latest target
  // would be allocated again and show up in the count.
  const Work draw = [&] {
    for (const Canvas* canvas : {&window, &dib, &yuv}) decoded.Draw(canvas->picture);
  };
  draw();
  // With a reference of 0 the bound is 0 as well, and the table prints a dash for the ratio.
  return {static_cast<double>(CountAllocations(draw)), 0};
}

// The initialisers do the work: they register the rows during static initialisation. A target is a
// factor on the reference, so AtMost(1.05) allows 21 ms against 20 ms.
const bool kRows[] = {
    AddRow({"decode/H.264 1080p, 10 frames", "ms", "bare libavcodec", AtMost(1.05), DecodeTime}),
    AddRow({"decode/H.264 allocations", "per frame", "bare libavcodec", AtMost(1), DecodeAllocations}),
    AddRow({"decode/DIB 1080p", "ms", "swscale", AtMost(1), [] { return Dib(kFullHd); }}),
    AddRow({"decode/DIB 1080p at 640x360", "ms", "swscale, bilinear", AtMost(1), [] { return Dib(kThumbnail); }}),
    AddRow({"decode/JPEG 1080p", "ms", "libavcodec's encoder", AtMost(1), Jpeg}),
    AddRow({"decode/BGRA 1080p at 1280x720", "ms", "bare libyuv scale, convert", AtMost(1.1), Paint}),
    AddRow({"decode/picture allocations", "per 3 pictures", "limit", AtMost(1), PaintAllocations}),
    AddRow({"display/paint 1080p at 1280x720", "ms", "bare libyuv scale, convert", AtMost(2), WindowPaint}),
    AddRow({"display/paint allocations", "per 100 paints", "one allocation", AtMost(0), WindowAllocations}),
};

}  // namespace
}  // namespace hx::bench
