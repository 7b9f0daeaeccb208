/*
 * Measures what receiving live frames costs: the rate from socket to picture against bare
 * libavcodec, and the time and allocations of frames that are not decoded. A viewer is first told
 * what to watch, which encodes a whole burst in advance. The burst is then pushed into the
 * connection, and only the receiving is measured. Frames are counted in the handle's event
 * callback, which tells the receive loop when to stop.
 */
#include <hxapi/hxapi.h>

#include <string>
#include <vector>

#include "comparison.h"
#include "decode/avcodec_library.h"
#include "meters.h"
#include "support/live_feed.h"
#include "support/session.h"

namespace hx::bench {
namespace {

constexpr uint32_t kPatienceMs = 10'000;

/// A handle that streams all its cameras, and a server that sends the last camera's clip in bursts.
class Viewer {
 public:
  Viewer() { HXAPI_SetCallbackEx(session_, CountFrame, this); }

  /// A burst is `clip`, so many times over.
  void Watch(uint32_t cameraCount, const test::CameraSpec& camera, const test::Clip& clip, size_t repeats = 1) {
    // Stops all streams, since a viewer may be given a new set of cameras while it still streams
    // the old one.
    HXAPI_StreamMultiCamera(session_, nullptr, 0);
    session_.ApplyConfig(test::DevicesSection(cameraCount, camera));
    // Drops the requests made so far, so that the check below counts only those of the new
    // streams.
    session_.TakeRequests();
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < cameraCount; ++i) ids.push_back(test::CameraId(i));
    HXAPI_StreamMultiCamera(session_, ids.data(), static_cast<int32_t>(ids.size()));
    Require(session_.TakeRequests().size() == cameraCount, "not every camera is streamed");

    std::string once;
    for (const test::MediaFrame& frame : clip) {
      // The frames belong to the camera with the highest index, where a search through the cameras
      // in order would take longest.
      once += session_.peer().Encode(test::FramePacket(test::CameraStream(cameraCount - 1), frame));
    }
    burst_ = test::Repeated(once, repeats);
    // One frame repeated 10,000 times is a burst of 10,000.
    burstFrames_ = clip.size() * repeats;
  }

  HXAPI_Handle handle() const { return session_; }
  size_t burstFrames() const { return burstFrames_; }
  /// Of the last burst.
  size_t framesWithPicture() const { return pictures_; }

  void SendBurst() { session_.peer().PushRaw(burst_); }

  void ReceiveBurst() {
    // The counts start again here, after the burst was sent, so nothing may run the handle between
    // SendBurst and this call. A wait that ends without progress counts as a failure instead of
    // looping on.
    for (frames_ = pictures_ = 0; frames_ < burstFrames_;) {
      Require(HXAPI_Select(session_, kPatienceMs) > 0, "the handle stopped receiving");
    }
  }

  double SecondsPerFrame() {
    SendBurst();
    // Processor time of receiving only; pushing the burst lies outside the measurement.
    return ProcessorSeconds([&] { ReceiveBurst(); }) / static_cast<double>(burstFrames_);
  }

 private:
  static int32_t CountFrame(int32_t code, intptr_t, const void* data, int32_t, void* self) {
    if (code != HXAPI_EVENT_LIVE_FRAME) return 0;
    Viewer& viewer = *static_cast<Viewer*>(self);
    ++viewer.frames_;
    viewer.pictures_ += static_cast<const HXAPI_FrameInfo*>(data)->hasPicture;
    return 0;
  }

  size_t frames_ = 0;
  size_t pictures_ = 0;
  // Declared after the counters its callback writes to, so it is destroyed before them.
  test::Session session_;
  size_t burstFrames_ = 0;
  std::string burst_;
};

/// libavcodec on one thread, with packets that lie ready in memory.
class BareDecoder {
 public:
  explicit BareDecoder(const test::VideoStream& video) {
    // The null codec stands for the one the context was made with.
    Require(avcodec_open2(context_.get(), nullptr, nullptr) == 0, "libavcodec has no H.264 decoder");
    for (const test::VideoFrame& frame : video.frames) FillAvPacket(*packets_.emplace_back(MakeAvPacket()), frame.data);
  }

  double FramesPerSecond() {
    // 25 packets in 0.125 processor seconds are 200 frames a second.
    return static_cast<double>(packets_.size()) / ProcessorSeconds([&] {
             for (const auto& packet : packets_) {
               Require(avcodec_send_packet(context_.get(), packet.get()) == 0 &&
                           avcodec_receive_frame(context_.get(), frame_.get()) == 0,
                       "libavcodec gave no picture");
             }
           });
  }

 private:
  AvPtr<AVCodecContext> context_ = MakeAvContext(*avcodec_find_decoder(AV_CODEC_ID_H264));
  AvPtr<AVFrame> frame_ = MakeAvFrame();
  std::vector<AvPtr<AVPacket>> packets_;
};

Figures DecodedFrameRate() {
  Require(AvcodecLibrary::Get(), "there is no libavcodec");
  const test::VideoStream video = test::MakeVideoStream({.width = 1920, .height = 1080, .frames = 25});
  Viewer viewer;
  viewer.Watch(1, test::CameraFor(video), test::ClipOf(video));
  BareDecoder bare(video);
  const auto ours = [&] {
    const double seconds = viewer.SecondsPerFrame();
    // A frame passed on without a picture would take less work and make the rate look better than
    // it is.
    Require(viewer.framesWithPicture() == viewer.burstFrames(), "a frame gave no picture");
    // A rate, so higher is better and the row uses AtLeast: against 200 frames a second, 190 are
    // enough.
    return 1 / seconds;
  };
  return Compare(
      ours, [&] { return bare.FramesPerSecond(); }, 41);
}

/// Small frames that are not decoded, so that little hides the cost of finding their camera.
void WatchUndecoded(Viewer& viewer, uint32_t cameraCount) {
  constexpr size_t kFrames = 10'000;
  constexpr size_t kFrameSize = 256;
  // Switched off before the streams start, so no frame of the burst is decoded.
  HXAPI_EnableDecompression(viewer.handle(), 0);
  viewer.Watch(cameraCount, {}, {{.data = test::Noise(kFrameSize)}}, kFrames);
  // The first burst grows the handle's buffers and warms the caches.
  viewer.SecondsPerFrame();
}

Figures FrameCostAmongManyCameras() {
  // One handle serves both sides: two differ by several percent through where their buffers happen to lie.
  Viewer viewer;
  // Sets the viewer up again for each sample, because the two sides take turns on it. The set-up
  // and the warming burst are not part of the result.
  const auto nanoseconds = [&](uint32_t cameraCount) {
    WatchUndecoded(viewer, cameraCount);
    return 1e9 * viewer.SecondsPerFrame();
  };
  return Compare([&] { return nanoseconds(test::kMaxCameras); }, [&] { return nanoseconds(1); });
}

Figures FrameAllocations() {
  Viewer viewer;
  WatchUndecoded(viewer, test::kMaxCameras);
  // Sent before counting begins, so the sender's own allocations are left out.
  viewer.SendBurst();
  const uint64_t count = CountAllocations([&] { viewer.ReceiveBurst(); });
  return {static_cast<double>(count) / static_cast<double>(viewer.burstFrames()), 0};
}

const bool kRows[] = {
    AddRow({"media/1080p H.264, socket to picture", "frames/s", "bare libavcodec", AtLeast(0.95), DecodedFrameRate}),
    AddRow({"media/undecoded frame, 4096 cameras", "ns", "one camera", AtMost(1.1), FrameCostAmongManyCameras}),
    AddRow({"media/undecoded frame allocations", "per frame", "limit", AtMost(1), FrameAllocations}),
};

}  // namespace
}  // namespace hx::bench
