extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/cpu.h>
}

#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "decode/decore/instance.h"
#include "meters.h"
#include "support/video_stream.h"

namespace hx::bench {
namespace {

constexpr int kWidth = 704;
constexpr int kHeight = 480;

// FFmpeg's free functions take the address of a pointer in order to clear it. The deleter passes
// the address of its own parameter, which is enough because unique_ptr gives up its pointer
// anyway.
template <typename T, void (*kFree)(T**)>
using Owned = std::unique_ptr<T, decltype([](T* owned) { kFree(&owned); })>;

/// libavcodec's MPEG-4 decoder without its processor-specific code.
class PortableAvcodec {
 public:
  PortableAvcodec() {
    // The flags hold for the whole process and must be forced before the decoder opens, because it
    // chooses its routines then.
    av_force_cpu_flags(0);
    // SecondsPerCall sees only the calling thread's processor time, so work on decoder threads
    // would go uncounted.
    context_->thread_count = 1;
    Require(avcodec_open2(context_.get(), nullptr, nullptr) == 0, "libavcodec did not open");
  }
  // A value of -1 returns libavcodec to detecting the processor's features.
  ~PortableAvcodec() { av_force_cpu_flags(-1); }

  /// `data` is followed by libavcodec's padding.
  void Decode(ByteSpan data) {
    // The packet borrows the caller's bytes and owns none of them.
    packet_->data = data.data();
    packet_->size = static_cast<int>(data.size());
    // Each packet must give its picture at once. A picture held back for reordering would fail the
    // row.
    Require(avcodec_send_packet(context_.get(), packet_.get()) == 0 &&
                avcodec_receive_frame(context_.get(), frame_.get()) == 0,
            "libavcodec gave no picture");
  }

 private:
  Owned<AVCodecContext, avcodec_free_context> context_{avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_MPEG4))};
  Owned<AVPacket, av_packet_free> packet_{av_packet_alloc()};
  Owned<AVFrame, av_frame_free> frame_{av_frame_alloc()};
};

/// Our side also copies each picture out, as it does in the library.
Figures CompareFrameRates(const std::string& source) {
  test::VideoStream stream = test::MakeVideoStream({.codec = test::kMpeg4,
                                                    .width = kWidth,
                                                    .height = kHeight,
                                                    .frames = 24,
                                                    .keyInterval = 12,
                                                    .source = source,
                                                    .arguments = {"-flags", "+bitexact"}});
  std::vector<ByteSpan> frames;
  // The padding is appended to the frame, but the span keeps the old size, so neither decoder
  // takes it for data. The span is made after the resize, which may move the bytes, and is valid
  // only while the stream lives.
  for (test::VideoFrame& frame : stream.frames) {
    const size_t size = frame.data.size();
    frame.data.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    frames.emplace_back(frame.data.data(), size);
  }
  // One timed call decodes the whole list: 24 frames in 0.06 s of processor time are 400 frames/s.
  const auto frameRate = [&](const auto& decode) {
    return frames.size() / SecondsPerCall([&] {
             for (const ByteSpan frame : frames) decode(frame);
           });
  };

  const auto ours =
      decore::DecoreInstance::Open(decore::Mode::kMpeg4, kWidth, kHeight, decore::OutputFormat::kYv12, false);
  // YV12 has a full luma plane and two quarter-size chroma planes: 337,920 + 2 * 84,480 = 506,880
  // bytes.
  Bytes picture(kWidth * kHeight * 3 / 2);
  const auto decodeOurs = [&](ByteView data) {
    decore::DecoreFrame frame{.destination = picture, .data = data, .stride = kWidth};
    Require(ours->Run(decore::Command::kDecode, &frame) == decore::Result::kSuccess && !frame.decodeError,
            "a frame did not decode");
  };
  PortableAvcodec reference;
  return Compare([&] { return frameRate(decodeOurs); },
                 [&] { return frameRate([&](ByteSpan data) { reference.Decode(data); }); });
}

const bool kTestCard = AddRow({"decore/mpeg4 704x480", "frames/s", "libavcodec, processor flags off", AtLeast(0.7),
                               [] { return CompareFrameRates(""); }});

// The picture scrolls by about 2 pixels across and 1 down per frame under noise that changes with
// time, so the frames carry motion and residual data to decode.
const bool kNoisy =
    AddRow({"decore/mpeg4 704x480 noisy pan", "frames/s", "libavcodec, processor flags off", AtLeast(0.7),
            [] { return CompareFrameRates("testsrc2=size=704x480,scroll=h=0.003:v=0.002,noise=alls=12:allf=t"); }});

}  // namespace
}  // namespace hx::bench
