/*
 * Plays recordings in a window against a clock that moves when a test advances it, and checks
 * which frame is shown at which millisecond. Search serves a recording and fetches it into the
 * session; Play then sets the speed, advances the clock, pumps messages and collects the frame
 * notifications. Reading the shared log empties it, so a later Play reports just its own frames.
 */
#include "display/viewer.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

class WindowPlayback : public Viewer {
 protected:
  /// The frames shown, each with the milliseconds from the start of Play.
  using Shown = std::vector<std::pair<int, int>>;

  /// Searches a recording whose frames were taken at these milliseconds. The last one is blue, and the others red.
  void Search(const std::vector<int>& times, uint32_t id = CameraId(0)) {
    static const MediaFrame red = FrameOf("color=red"), blue = FrameOf("color=blue");
    Recording recording{CameraId(0), CameraStream(0), kMjpeg, 400, 300};
    for (const int time : times) {
      MediaFrame& frame = recording.frames.emplace_back(time == times.back() ? blue : red);
      frame.seconds = kClipStart + time / 1000;
      frame.milliseconds = time % 1000;
    }
    ServeRecordings(session.server(), {recording});
    ASSERT_EQ(FetchRecordings(session, {id}), std::ssize(times));
    EXPECT_THAT(TakeFrames(), ElementsAre(0)) << "the first frame is shown as it arrives";
  }

  static std::vector<int> Every40Ms(int frames) {
    std::vector<int> times;
    for (int i = 0; i < frames; ++i) times.push_back(40 * i);
    return times;
  }

  std::vector<int> TakeFrames() {
    std::vector<int> frames;
    for (const ui::Message& message : std::exchange(log.messages, {})) {
      if (message.id == kNotification && message.wParam == HXAPI_WINDOW_FRAME_SET) frames.push_back(message.lParam);
    }
    return frames;
  }

  /// Time counts from the first tick, at which the window notices the speed.
  Shown Play(int32_t speed, std::chrono::milliseconds length, std::chrono::milliseconds tick = 10ms) {
    HXAPI_SetPlaySpeed(session, speed);
    Shown shown;
    for (auto now = 0ms; now <= length; now += tick) {
      // The clock moves before the pump even on the first tick, which is labelled 0, so that first
      // step is not counted.
      clock.Advance(tick);
      HXPLAT_PumpMessages(0);
      for (const int frame : TakeFrames()) shown.emplace_back(frame, now.count());
    }
    return shown;
  }
};

TEST_F(WindowPlayback, KeepsRecordedTimeAtAnySpeedInBothDirections) {
  Search(Every40Ms(10));
  EXPECT_TRUE(Shows("RRRR"));
  EXPECT_EQ(Play(100, 120ms), (Shown{{1, 40}, {2, 80}, {3, 120}}));
  EXPECT_EQ(Play(200, 40ms), (Shown{{4, 20}, {5, 40}}));
  // A frame is shown at the first tick at which it is due: at 30 percent, 40 ms become 133.3,
  // hence 140, 270 and 400.
  EXPECT_EQ(Play(30, 400ms), (Shown{{6, 140}, {7, 270}, {8, 400}}));
  EXPECT_EQ(Play(-100, 80ms), (Shown{{7, 40}, {6, 80}}));
  EXPECT_EQ(Play(100, 500ms), (Shown{{7, 40}, {8, 80}, {9, 120}}));
  EXPECT_TRUE(Shows("BBBB"));
  EXPECT_EQ(paintedTime.milliseconds, 360);
  // At this speed all earlier frames are due within one tick, and just the last of them, frame 0,
  // is shown.
  EXPECT_EQ(Play(INT32_MIN, 100ms), (Shown{{0, 10}}));
}

TEST_F(WindowPlayback, ABusyHostGetsOnlyTheLastFrameThatIsDue) {
  Search(Every40Ms(10));
  EXPECT_EQ(Play(100, 260ms, 130ms), (Shown{{3, 130}, {6, 260}}));
}

TEST_F(WindowPlayback, GapsAboveASecondAreSkippedButNotWhilePaused) {
  Search({0, 40, 1040, 6040, 6080, 7081});
  EXPECT_EQ(Play(100, 1040ms), (Shown{{1, 40}, {2, 1040}}));
  EXPECT_EQ(Play(0, 200ms), Shown{});
  // The gap of 5000 ms takes no time, so frame 3 is due at 0 and shown at the next tick. Frame 4
  // is still due 40 ms after 0, not after 10.
  EXPECT_EQ(Play(100, 200ms), (Shown{{3, 10}, {4, 40}, {5, 50}}));
  EXPECT_EQ(Play(-100, 1100ms), (Shown{{4, 10}, {3, 40}, {2, 50}, {1, 1040}, {0, 1050}}));
}

TEST_F(WindowPlayback, StartsAfreshWithAnotherSearchAndWhereTheHostJumps) {
  Search(Every40Ms(10));
  EXPECT_EQ(Play(100, 30ms), Shown{});
  // If these seconds counted for the next search, its first ticks would jump to the last frame.
  clock.Advance(5s);
  Search(Every40Ms(10));
  EXPECT_EQ(Play(100, 200ms).size(), 5u);

  EXPECT_EQ(HXAPI_SetFrame(session, 1), 0);
  // Ten frames have the indices 0 to 9, so 10 is turned down and shows nothing.
  EXPECT_EQ(HXAPI_SetFrame(session, 10), 1);
  EXPECT_THAT(TakeFrames(), ElementsAre(1));
  EXPECT_EQ(Play(100, 80ms), (Shown{{2, 40}, {3, 80}}));
}

TEST_F(WindowPlayback, ADigitalPtzCameraIsSearchedAsItsSource) {
  Search({0, 40}, HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP));
  EXPECT_TRUE(Shows("RRRR"));
}

TEST_F(WindowPlayback, TheHostMayEmptyTheStoreFromAFramesEvent) {
  Search(Every40Ms(3));
  session.onEvent = [&](const Event&) { HXAPI_SearchSoftTriggers(session, &kCameraModule, 1, 0, 1); };
  // Frame 2 would be due at 80 ms, but the event of frame 1 has emptied the store.
  EXPECT_EQ(Play(100, 200ms), (Shown{{1, 40}}));
  EXPECT_EQ(paintedTime.milliseconds, 40);
}

}  // namespace
}  // namespace hx::test
