#include "support/live_feed.h"

#include <algorithm>

namespace hx::test {
namespace {

using std::chrono::milliseconds;

constexpr uint32_t kStreamControl = 1;
constexpr uint32_t kFrame = 3;
constexpr milliseconds kVideoInterval{40};

void Append(Clip& clip, uint8_t type, std::span<const uint8_t> data, milliseconds interval) {
  MediaFrame frame{.frameType = type, .data = ToPayload(data)};
  SetTime(frame, std::chrono::seconds(kClipStart) + interval * static_cast<int64_t>(clip.size()));
  clip.push_back(std::move(frame));
}

}  // namespace

milliseconds TimeOf(const MediaFrame& frame) {
  return milliseconds(int64_t{frame.seconds} * 1000 + frame.milliseconds);
}

void SetTime(MediaFrame& frame, milliseconds time) {
  frame.seconds = static_cast<uint32_t>(time.count() / 1000);
  frame.milliseconds = static_cast<uint16_t>(time.count() % 1000);
}

Clip ClipOf(const VideoStream& video) {
  Clip clip;
  for (const VideoFrame& frame : video.frames) {
    Append(clip, frame.key ? MediaFrame::kKeyFrame : MediaFrame::kDeltaFrame, frame.data, kVideoInterval);
  }
  return clip;
}

Clip ClipOf(const std::vector<std::vector<uint8_t>>& sound, milliseconds interval) {
  Clip clip;
  for (const std::vector<uint8_t>& frame : sound) Append(clip, MediaFrame::kAudio, frame, interval);
  return clip;
}

CameraSpec CameraFor(const VideoStream& video, std::string name) {
  return {std::move(name), video.options.codec, video.options.width, video.options.height};
}

Packet FramePacket(uint32_t streamId, MediaFrame frame, uint32_t type) {
  frame.streamId = streamId;
  return {type, kFrame, frame.Encode()};
}

void PushFrames(Host& host, uint32_t streamId, std::span<const MediaFrame> frames, uint32_t type) {
  for (const MediaFrame& frame : frames) host.peer().Push(FramePacket(streamId, frame, type));
  if (!host.Sync()) throw std::runtime_error("the host closed the connection over a frame");
}

LiveFeed::LiveFeed(Server& server, std::map<uint32_t, Clip> clips)
    : server_(server), clips_(std::move(clips)), thread_([this] { Run(); }) {
  server_.On(kLive, kStreamControl, [this](Peer& peer, const Packet& request) { OnRequest(peer, request); });
}

LiveFeed::~LiveFeed() {
  server_.On(kLive, kStreamControl, nullptr);
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void LiveFeed::OnRequest(Peer& peer, const Packet& request) {
  const auto stream = static_cast<uint32_t>(std::stol(AttributeAt(request.payload, "Stream", "id")));
  const std::lock_guard lock(mutex_);
  playing_.erase({&peer, stream});
  if (CanonicalXml(request.payload).starts_with("<Add") && clips_.contains(stream)) playing_[{&peer, stream}] = {};
  changed_.notify_one();
}

void LiveFeed::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto next = std::ranges::min_element(playing_, {}, [](const auto& entry) { return entry.second.due; });
    if (next == playing_.end()) {
      changed_.wait(lock);
      continue;
    }
    if (const Clock::time_point due = next->second.due; due > Clock::now()) {
      changed_.wait_until(lock, due);
      continue;
    }

    const auto [peer, stream] = next->first;
    const Clip& clip = clips_.at(stream);
    MediaFrame frame = clip[next->second.frame++ % clip.size()];
    next->second.due += TimeOf(clip.at(1)) - TimeOf(clip[0]);
    SetTime(frame, std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()));

    lock.unlock();
    peer->Push(FramePacket(stream, std::move(frame)));
    const bool closed = peer->closed();
    lock.lock();
    if (closed) playing_.erase({peer, stream});
  }
}

}  // namespace hx::test
