/*
 * Adapts a decore instance to the VideoDecoder interface. Decode has the instance write into one
 * output buffer that is reused for every frame, and BorrowPicture points into that buffer, so the
 * next Decode may overwrite a borrowed picture. The pending flag ties the calls together: it is
 * set by the first accepted frame, asks the instance to render from then on, and is cleared by a
 * drain or a flush.
 */
#include "decode/video/decore_decoder.h"

#include <utility>

#include "decode/decore/instance.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

using decore::Command;
using decore::Result;

void LogCannotDrain() { DebugLog("decore does not support zero length frames!"); }

class DecoreDecoder final : public VideoDecoder {
 public:
  // The instance is declared first, so it is set before the pitch and the buffer are worked out
  // from it. A 704 x 576 stream needs 704 * 576 * 3 / 2 = 608256 bytes: luma and two quarter-size
  // chroma planes.
  explicit DecoreDecoder(std::unique_ptr<decore::DecoreInstance> instance)
      : instance_(std::move(instance)),
        pitch_(instance_->stream().width),
        output_(static_cast<size_t>(pitch_ * instance_->stream().height * 3 / 2)) {}

  DecodeResult Decode(ByteView data) override {
    if (data.empty()) {
      // The held picture is given up, so that callers that drain until nothing is pending come to an end.
      LogCannotDrain();
      pending_ = false;
      return {kDecodeCannotDrain};
    }
    // What comes out for the first frame is no picture, and must not replace the current one.
    decore::DecoreFrame frame{.destination = output_, .data = data, .render = pending_, .stride = pitch_};
    // A failure leaves the pending flag, the size and the aspect as they were.
    if (const Result result = instance_->Run(Command::kDecode, &frame); result != Result::kSuccess) {
      return {-static_cast<int32_t>(result)};
    }
    // The size stays empty until a frame has been rendered, which keeps HasPicture false after the
    // first one.
    if (frame.render) {
      rendered_ = {frame.width, frame.height};
      sampleAspect_ = {frame.sampleWidth, frame.sampleHeight};
    }
    pending_ = true;
    return {static_cast<int32_t>(data.size()), frame.render};
  }

  void Flush() override {
    // The next frame then counts as a first one again and is not rendered.
    if (std::exchange(pending_, false)) LogCannotDrain();
  }

  int32_t pendingCount() const override { return pending_; }
  bool HasPicture() const override { return !pictureSize().empty(); }
  /// An odd last row or column comes without chroma, so it is left out.
  Size pictureSize() const override { return {rendered_.width & ~1, rendered_.height & ~1}; }
  Ratio sampleAspectRatio() const override { return sampleAspect_; }

  std::optional<Picture> BorrowPicture() override {
    uint8_t* const luma = output_.data();
    // The planes are packed by the rendered height, before rounding to even. With a pitch of 704
    // and 576 rows, chroma starts at 405504 and 506880.
    const int32_t lumaSize = pitch_ * rendered_.height;
    return Picture{PixelFormat::kYv12,
                   pictureSize(),
                   {luma, luma + lumaSize, luma + lumaSize * 5 / 4},
                   {pitch_, pitch_ / 2, pitch_ / 2}};
  }

  int32_t GetWatermarkStatus(uint32_t& picture, uint32_t& macroblock) override {
    // Any result other than a broken watermark gives 0.
    return instance_->Run(Command::kStatus, &picture, &macroblock) == Result::kWatermarkBroken ? kWatermarkBroken : 0;
  }

 private:
  std::unique_ptr<decore::DecoreInstance> instance_;
  int32_t pitch_;
  Bytes output_;
  Size rendered_;
  Ratio sampleAspect_;
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> OpenDecoreDecoder(Size size, const decore::WatermarkOptions& options) {
  auto instance =
      decore::DecoreInstance::Open(decore::Mode::kMpeg4, size.width, size.height, decore::OutputFormat::kYv12, false);
  // The options have to be accepted before the first frame, or no decoder is returned.
  if (!instance || instance->Run(Command::kOptions, nullptr, &options) != Result::kSuccess) return nullptr;
  return std::make_unique<DecoreDecoder>(std::move(instance));
}

}  // namespace hx
