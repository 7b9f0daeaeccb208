// Storing the frames of a search, and stepping through them.

#include <memory>

#include "comparison.h"
#include "decode/decompressor.h"
#include "meters.h"
#include "server_process.h"
#include "support/recordings.h"

namespace hx::bench {
namespace {

using namespace hx::test;

// Also the number of frames in one second of recording, which Fetch relies on when it turns frames
// into seconds.
constexpr uint32_t kGroup = 25;
constexpr uint32_t kFrames = 100'000;

/// One group of small pictures: the less there is to decode, the more our own share shows.
VideoStream MakeGroup() {
  return MakeVideoStream({.codec = kMpeg4, .width = 176, .height = 144, .frames = kGroup, .arguments = {"-q:v", "20"}});
}

/// A host, and a server in another process that has recorded the group over and over.
class Archive {
 public:
  // The script runs in the child while `server_` is being constructed, so capturing `group` by
  // reference is enough, even for a temporary.
  explicit Archive(const VideoStream& group)
      : server_({.config = ConfigDocument(DevicesSection({CameraFor(group)})), .recordRequests = false},
                [&](Server& server) {
                  VideoStream video{group.options, {}};
                  // Frame 25 is frame 0 again; 100,000 frames are 4,000 rounds of the group.
                  for (uint32_t i = 0; i < kFrames; ++i) video.frames.push_back(group.frames[i % kGroup]);
                  ServeRecordings(server, {RecordingOf(0, video)});
                }) {
    // Registers this object's address, so an archive must stay where it was made.
    HXAPI_SetCallbackEx(handle(), OnEvent, this);
    HXAPI_SetTimeout(handle(), 60);
    Require(HXAPI_Open(handle(), kLoopback, server_.port()) == HXAPI_OK &&
                HXAPI_Login(handle(), kUser, kPassword) == HXAPI_OK,
            "the handle could not log in");
  }

  HXAPI_Handle handle() const { return handle_.get(); }

  /// Fetches the first `frames`, which must be whole seconds.
  void Fetch(uint32_t frames) {
    stored_ = 0;
    ended_ = false;
    int32_t start = 1;
    // The last second counts in full: 100 frames are four seconds and end at kClipStart + 3. A
    // remainder would be cut off by the division, and the check below would fail.
    auto end = static_cast<int32_t>(kClipStart + frames / kGroup - 1);
    Require(HXAPI_SearchCamera(handle(), CameraId(0), &start, &end) >= 0, "the search failed");
    while (!ended_) Require(HXAPI_Select(handle(), 1000) >= 0, "the connection was lost");
    // An exact match, so frames that arrive twice fail just like missing ones.
    Require(stored_ == frames, "frames were not stored");
  }

  /// Microseconds for each step through the group that ends with frame number `last`.
  double StepTime(uint32_t last) const {
    const double seconds = SecondsPerCall([&] {
      for (uint32_t index = last - kGroup; index < last; ++index) {
        Require(HXAPI_SetFrame(handle(), index) == HXAPI_OK, "a frame is missing");
      }
    });
    HXAPI_BitmapHeader header{};
    // Asked after the timing: shows that the steps led to a picture and did not merely move an
    // index.
    Require(HXAPI_GetDib(handle(), nullptr, 0, &header) > 0, "there is no picture");
    // 0.0005 seconds for a round of 25 steps are 20 microseconds a step.
    return 1e6 * seconds / kGroup;
  }

 private:
  static int32_t OnEvent(int32_t code, intptr_t, const void*, int32_t, void* user) {
    auto& self = *static_cast<Archive*>(user);
    // Each comparison adds or sets a bool, so events of other kinds change nothing.
    self.stored_ += code == HXAPI_EVENT_SEARCH_FRAME;
    self.ended_ |= code == HXAPI_EVENT_SEARCH_END;
    return 0;
  }

  ServerProcess server_;
  // Declared after the server, so the handle is cleaned up before the server's process is killed.
  std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)> handle_{HXAPI_Init(), HXAPI_Cleanup};
  uint32_t stored_ = 0;
  bool ended_ = false;
};

Figures MemoryPerFrame() {
  constexpr double kLimitBytes = 100;
  Archive archive(MakeGroup());
  // A small search first, so that what the handle allocates only once is resident before the
  // growth is measured.
  archive.Fetch(kGroup);
  // Growth of 8,000,000 bytes would be 80 bytes a frame, within the limit of 100.
  return {ResidentGrowth([&] { archive.Fetch(kFrames); }) / kFrames, kLimitBytes};
}

Figures LateStepAgainstEarly() {
  Archive archive(MakeGroup());
  archive.Fetch(kFrames);
  // Both positions are timed in the same archive with all frames stored, so only the distance from
  // the start differs. A step that walked the list from its beginning would show here.
  return Compare([&] { return archive.StepTime(kFrames); }, [&] { return archive.StepTime(100); });
}

Figures StepAgainstDecoding() {
  const VideoStream group = MakeGroup();
  Archive archive(group);
  archive.Fetch(100);
  CDecompressor decoder;
  Require(decoder.Open(kMpeg4, {group.options.width, group.options.height}), "there is no decoder");
  const auto decodeGroup = [&] {
    for (const VideoFrame& frame : group.frames) Require(decoder.Decompress(frame.data).gotPicture, "no picture");
  };
  // Both figures are microseconds for one frame of the same group, so the ratio shows what storage
  // and lookup add to decoding.
  return Compare([&] { return archive.StepTime(100); }, [&] { return 1e6 * SecondsPerCall(decodeGroup) / kGroup; });
}

const bool kMemory = AddRow({"playback/memory a stored frame", "B", "the limit", AtMost(1), MemoryPerFrame});
const bool kLate = AddRow({"playback/step at frame 100,000", "us", "at frame 100", AtMost(1.2), LateStepAgainstEarly});
const bool kStep = AddRow({"playback/step forwards", "us", "decoding one frame", AtMost(1.2), StepAgainstDecoding});

}  // namespace
}  // namespace hx::bench
