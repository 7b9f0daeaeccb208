// Video and sound from the loopback server, for tests, benchmarks and the demo. A test pushes frames itself:
//
//   const VideoStream video = MakeVideoStream({.codec = kMpeg4});
//   Session session(DevicesSection({CameraFor(video)}));
//   HXAPI_StreamCamera(session, CameraId(0));
//   PushFrames(session, CameraStream(0), ClipOf(video));
//
// A LiveFeed plays them as a real server does: on request, in real time and without end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "support/devices.h"
#include "support/host.h"

namespace hx::test {

/// The frames of one stream. Their stream id is filled in when they are sent.
using Clip = std::vector<MediaFrame>;

/// When a clip's first frame was taken, in seconds since 1970.
inline constexpr uint32_t kClipStart = 1'700'000'000;

/// A frame's time since 1970.
std::chrono::milliseconds TimeOf(const MediaFrame& frame);
void SetTime(MediaFrame& frame, std::chrono::milliseconds time);

/// At 25 frames a second from kClipStart.
Clip ClipOf(const VideoStream& video);
/// Encoded sound, a frame every `interval` from kClipStart.
Clip ClipOf(const std::vector<std::vector<uint8_t>>& sound, std::chrono::milliseconds interval);

/// A camera that is set up to send `video`.
CameraSpec CameraFor(const VideoStream& video, std::string name = {});

/// `type` is kLive or kPlayback.
Packet FramePacket(uint32_t streamId, MediaFrame frame, uint32_t type = kLive);

/// Sends the frames and syncs. Throws when the host closes the connection over them.
void PushFrames(Host& host, uint32_t streamId, std::span<const MediaFrame> frames, uint32_t type = kLive);
inline void PushFrame(Host& host, uint32_t streamId, const MediaFrame& frame, uint32_t type = kLive) {
  PushFrames(host, streamId, {&frame, 1}, type);
}

/// Answers a server's stream requests. A stream that a client adds gets its clip from the beginning, over and over, at
/// the clip's own pace and with the time of sending. The server must outlive the feed.
class LiveFeed {
 public:
  /// `clips` is by stream id. Each needs two frames at least, whose distance sets the pace.
  LiveFeed(Server& server, std::map<uint32_t, Clip> clips);
  ~LiveFeed();

 private:
  using Clock = std::chrono::steady_clock;

  struct Position {
    size_t frame = 0;
    Clock::time_point due = Clock::now();
  };

  void OnRequest(Peer& peer, const Packet& request);
  void Run();

  Server& server_;
  const std::map<uint32_t, Clip> clips_;
  std::mutex mutex_;  // Hooks take it with the server locked, so no peer is called while it is held.
  std::condition_variable changed_;
  std::map<std::pair<Peer*, uint32_t>, Position> playing_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace hx::test
