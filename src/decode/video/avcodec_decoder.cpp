/*
 * Decodes video through libavcodec, with an optional hardware plug-in for H.264 and H.265.
 * OpenAvcodecDecoder finds the codec and builds an AvcodecDecoder, which sends each frame either
 * to the plug-in's decoder or straight to its HWDecompHelper. The helper is also handed to the
 * plug-in, so both paths share one packet loop and one count of held-back frames. Pictures end up
 * in a single AVFrame, which BorrowPicture describes without copying, so a picture has to be
 * returned before the next Decode overwrites that frame.
 */
#include "decode/video/avcodec_decoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "decode/avcodec_library.h"
#include "decode/video/codec_libraries.h"
#include "decode/video/hardware_plugin.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

/// By VideoCodec.
constexpr std::array kCodecIds{AV_CODEC_ID_MJPEG, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_H263,
                               AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264,       AV_CODEC_ID_HEVC};

// The id is a plain int because AVFrame::format is one, so the lookup can compare them directly.
struct FrameFormat {
  int id;
  PixelFormat format;
  bool fullRange = false;
};
// The YUVJ formats have the same planes as their YUV twins and differ in range alone, so each pair
// shares one PixelFormat. A format without a row here gives no picture.
constexpr FrameFormat kFrameFormats[] = {
    {AV_PIX_FMT_YUV420P, PixelFormat::kI420}, {AV_PIX_FMT_YUVJ420P, PixelFormat::kI420, true},
    {AV_PIX_FMT_YUV422P, PixelFormat::kI422}, {AV_PIX_FMT_YUVJ422P, PixelFormat::kI422, true},
    {AV_PIX_FMT_YUV444P, PixelFormat::kI444}, {AV_PIX_FMT_YUVJ444P, PixelFormat::kI444, true},
    {AV_PIX_FMT_YUV440P, PixelFormat::kI440}, {AV_PIX_FMT_YUVJ440P, PixelFormat::kI440, true},
    {AV_PIX_FMT_YUV411P, PixelFormat::kI411}, {AV_PIX_FMT_YUVJ411P, PixelFormat::kI411, true},
    {AV_PIX_FMT_GRAY8, PixelFormat::kGray},   {AV_PIX_FMT_YUV420P10, PixelFormat::kI420Deep},
    {AV_PIX_FMT_NV12, PixelFormat::kNv12},
};

// The result points into the frame's own buffers and lasts only as long as they do. A frame that
// has never been filled has format -1, which matches no row.
std::optional<Picture> DescribeFrame(const AVFrame& frame) {
  const auto* known = std::ranges::find(kFrameFormats, frame.format, &FrameFormat::id);
  if (known == std::end(kFrameFormats)) return std::nullopt;
  const Picture picture{known->format,
                        {frame.width, frame.height},
                        {frame.data[0], frame.data[1], frame.data[2]},
                        {frame.linesize[0], frame.linesize[1], frame.linesize[2]},
                        known->fullRange};
  return picture.IsValid() ? std::optional(picture) : std::nullopt;
}

/// Turns libavcodec's sending and receiving into one call per frame, and counts the frames that it holds back.
class HWDecompHelper final : public IDecompressor {
 public:
  // Empty data asks for a held-back picture; it is not an empty frame.
  DecodeResult Decode(AVCodecContext& context, AVFrame& frame, ByteView data) override {
    return data.empty() ? Drain(context, frame) : Feed(context, frame, data);
  }

  // Also ends a drain: after the flush libavcodec accepts packets again, and nothing it held back
  // will come out.
  void Flush(AVCodecContext& context) override {
    av_.avcodec_flush_buffers(&context);
    draining_ = false;
    pending_ = 0;
  }

  int32_t PendingCount() const override { return pending_; }
  // Only ever lowers the count and stops at zero. With 3 pending, a limit of 2 gives 2, a limit of
  // 5 leaves 3, and -1 gives 0.
  void LimitPendingCount(int32_t most) { pending_ = std::clamp(most, 0, pending_); }

 private:
  DecodeResult Feed(AVCodecContext& context, AVFrame& frame, ByteView data) {
    // Once told that the stream has ended, libavcodec refuses packets until it is flushed.
    // Pictures not yet drained are lost here.
    if (draining_) Flush(context);
    FillAvPacket(*packet_, data);
    int status = av_.avcodec_send_packet(&context, packet_.get());

    // Until everything has been taken out, the decoder refuses the next packet.
    int32_t pictures = 0;
    // Each picture replaces the one before it in the frame, so after the loop the frame holds the
    // newest.
    int received = 0;
    while ((received = Receive(context, frame)) >= 0) ++pictures;
    // EAGAIN is the normal end of the loop and means that more input is wanted. Any other code
    // counts as the failure of this packet, unless sending had already failed.
    if (status >= 0 && received != AVERROR(EAGAIN)) status = received;

    // One picture is set against this packet and the others must have been held back earlier: with
    // 3 pending, two pictures leave 2.
    if (pictures > 1) LimitPendingCount(pending_ - (pictures - 1));
    // An error is reported only when no picture came out; otherwise the data counts as used.
    if (pictures == 0 && status < 0) return {status};
    // Motion JPEG does not delay pictures, so a packet without one has nothing to wait for.
    const bool heldBack = pictures == 0 && context.codec_id != AV_CODEC_ID_MJPEG;
    if (heldBack && pending_ < std::numeric_limits<int32_t>::max()) ++pending_;
    return {static_cast<int32_t>(data.size()), pictures > 0};
  }

  DecodeResult Drain(AVCodecContext& context, AVFrame& frame) {
    // Lowered before anything is received, so that a loop that runs until nothing is pending ends
    // even if libavcodec fails.
    LimitPendingCount(pending_ - 1);
    // The null packet marks the end of the stream and is sent once per drain; later calls just
    // receive.
    if (!std::exchange(draining_, true)) av_.avcodec_send_packet(&context, nullptr);
    const int status = Receive(context, frame);
    // The end of the stream is no error: it gives 0 bytes used and no picture.
    return {status == AVERROR_EOF ? 0 : status, status >= 0};
  }

  /// libavcodec empties the frame that it is given even when it has no picture, so it gets a spare one.
  int Receive(AVCodecContext& context, AVFrame& frame) {
    const int status = av_.avcodec_receive_frame(&context, spare_.get());
    if (status < 0) return status;
    // av_frame_move_ref overwrites its target without releasing it, so the old picture would leak
    // without this.
    av_.av_frame_unref(&frame);
    av_.av_frame_move_ref(&frame, spare_.get());
    return 0;
  }

  // Get() must not be null here; OpenAvcodecDecoder checks that before it creates a decoder.
  const AvcodecLibrary& av_ = *AvcodecLibrary::Get();
  AvPtr<AVPacket> packet_ = MakeAvPacket();
  AvPtr<AVFrame> spare_ = MakeAvFrame();
  int32_t pending_ = 0;
  bool draining_ = false;
};

// Has to run before avcodec_open2, which reads these settings. A thread count of 0 lets libavcodec
// choose. Frame threading delays pictures, so a single thread goes without it. The comparison with
// kH264 relies on H.264 and H.265 coming last in VideoCodec.
void Configure(AVCodecContext& context, VideoCodec codec, Size size, int32_t threads) {
  context.max_pixels = kMaxDecodedPixels;
  context.thread_count = std::max(threads, 0);
  context.thread_type = threads == 1 ? FF_THREAD_SLICE : FF_THREAD_SLICE | FF_THREAD_FRAME;
  if (codec >= VideoCodec::kH264) {
    if (threads == 1) context.flags |= AV_CODEC_FLAG_LOW_DELAY;
    context.flags2 |= AV_CODEC_FLAG2_FAST;
  }
  // Some cameras of these codecs never state the size in their stream.
  if ((codec == VideoCodec::kH263 || codec == VideoCodec::kMpeg4) && !size.empty() &&
      int64_t{size.width} * size.height <= kMaxDecodedPixels) {
    // The limit is checked in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    context.width = size.width;
    context.height = size.height;
  }
}

class AvcodecDecoder final : public VideoDecoder {
 public:
  AvcodecDecoder(const AVCodec& decoder, VideoCodec codec, Size size, int32_t threads,
                 std::shared_ptr<HardwarePlugin> plugin)
      : plugin_(std::move(plugin)), context_(MakeAvContext(decoder)) {
    Configure(*context_, codec, size, threads);
    // The plug-in gets the context after it is configured and before it is opened, so it can still
    // change how the codec opens.
    if (plugin_) plugin_->Attach(*context_, decoder, size);
    opened_ = av_.avcodec_open2(context_.get(), &decoder, nullptr) >= 0;
  }

  // The order matters: the frame gives up its buffers first, then the codec closes while the
  // plug-in is still attached, and only then is the plug-in detached.
  ~AvcodecDecoder() override {
    frame_.reset();
    if (!plugin_) return;
    av_.avcodec_close(context_.get());
    plugin_->Detach(*context_);
  }

  DecodeResult Decode(ByteView data) override {
    if (!opened_) {
      DebugLog("decompress has no decoder!");
      return {kDecodeNoDecoder};
    }
    // Taken beforehand because the helper may lower the count itself. From 3, a drain ends at 2 at
    // most, whether or not the plug-in called the helper.
    const int32_t pendingBefore = pendingCount();
    const std::optional<HardwareDecoder> hardware = FindHardware();
    const DecodeResult result =
        hardware ? hardware->Decode(helper_, *context_, *frame_, data) : helper_.Decode(*context_, *frame_, data);
    // Callers drain until nothing is pending, whatever the plug-in does.
    if (data.empty()) helper_.LimitPendingCount(pendingBefore - 1);
    // Stays set, so a frame that yields nothing leaves the last picture available.
    gotPicture_ |= result.gotPicture;
    return result;
  }

  void Flush() override {
    if (opened_) helper_.Flush(*context_);
  }

  int32_t pendingCount() const override { return helper_.PendingCount(); }
  bool opened() const { return opened_; }

  bool HasPicture() const override {
    // The side is checked too, because a long, thin picture can pass the limit on pixels.
    return gotPicture_ && !pictureSize().empty() && std::max(frame_->width, frame_->height) <= kMaxPictureSide;
  }

  Size pictureSize() const override { return {frame_->width, frame_->height}; }

  Ratio sampleAspectRatio() const override {
    return {frame_->sample_aspect_ratio.num, frame_->sample_aspect_ratio.den};
  }

  std::optional<Picture> BorrowPicture() override {
    const std::optional<HardwareDecoder> hardware = FindHardware();
    const bool inPlugin = hardware && hardware->HasHardwarePictures();
    std::optional<Picture> picture = inPlugin ? hardware->DescribePicture(*frame_) : DescribeFrame(*frame_);
    if (!picture) return std::nullopt;
    // Remembered so that ReturnPicture goes to the decoder that lent the picture, even if a later
    // lookup finds another.
    if (inPlugin) lender_ = hardware;
    // Either sign is enough: a YUVJ format stays full range even when the stream leaves
    // color_range unset.
    picture->fullRange |= frame_->color_range == AVCOL_RANGE_JPEG;
    picture->bt709 = frame_->colorspace == AVCOL_SPC_BT709;
    return picture;
  }

  void ReturnPicture() override {
    // A picture described from the frame itself has no lender, and nothing needs releasing.
    if (lender_) lender_->ReleasePicture(*frame_);
    lender_.reset();
  }

 private:
  std::optional<HardwareDecoder> FindHardware() const {
    return plugin_ ? plugin_->FindDecoder(*context_) : std::nullopt;
  }

  const AvcodecLibrary& av_ = *AvcodecLibrary::Get();
  std::shared_ptr<HardwarePlugin> plugin_;  ///< First, since the context may point into its code.
  AvPtr<AVCodecContext> context_;
  AvPtr<AVFrame> frame_ = MakeAvFrame();
  HWDecompHelper helper_;
  std::optional<HardwareDecoder> lender_;
  bool opened_ = false;
  bool gotPicture_ = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> OpenAvcodecDecoder(VideoCodec codec, Size size, int32_t threads) {
  // Comes before AvcodecLibrary::Get(), since the first call loads the libraries.
  std::shared_ptr<HardwarePlugin> plugin = EnsureCodecLibraries();
  const AvcodecLibrary* av = AvcodecLibrary::Get();
  const AVCodec* decoder = av ? av->avcodec_find_decoder(kCodecIds[static_cast<size_t>(codec)]) : nullptr;
  if (!decoder) return nullptr;
  if (codec < VideoCodec::kH264) plugin.reset();
  auto opened = std::make_unique<AvcodecDecoder>(*decoder, codec, size, threads, std::move(plugin));
  // One that libavcodec could not open, for want of memory say, is not kept, so that the next key frame tries again.
  if (!opened->opened()) return nullptr;
  return opened;
}

}  // namespace hx
