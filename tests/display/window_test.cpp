/*
 * Tests a window from the host's side: what it paints for live frames, how it serves the session's
 * connection, and how it ends together with its handle. A typical test chooses streams, lets the
 * peer push frames, and pumps messages until the sampled colours, the events or the requests
 * match. The last test does without the shared fixture, whose constructor already needs a window.
 */
#include <fcntl.h>

#include <array>

#include "display/viewer.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

using WindowPictures = Viewer;
using WindowTransport = Viewer;
using WindowLife = Viewer;

std::array<int, 8> FieldsOf(const HXAPI_LocalTime& t) {
  return {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

TEST_F(WindowPictures, OneCameraFillsItAndTheParentLearnsTheFramesLocalTime) {
  // The fixture starts paintedTime with the year 1, so these zeros come from the first paint,
  // which had no frame.
  EXPECT_THAT(FieldsOf(paintedTime), ::testing::Each(0));
  // A minus in a POSIX zone means east: EAST-3 is three hours ahead of UTC, so 22:13:20 UTC is
  // 01:13:20 on the next day.
  const ScopedEnv zone("TZ", "EAST-3");
  tzset();
  Stream({CameraId(0)});
  MediaFrame frame = Quarters();
  frame.milliseconds = 250;
  Send(0, frame);
  EXPECT_TRUE(Shows("RGBW"));
  EXPECT_THAT(FieldsOf(paintedTime), ElementsAre(2023, 11, 0, 15, 1, 13, 20, 250));

  // A 4:3 picture in 900 x 450 is 600 wide, with black bars of 150 at both sides: x = 140 and 760
  // lie in the bars, 160 and 740 in the picture.
  desktop.Place(window, {0, 0}, {900, 450});
  Settle();
  EXPECT_TRUE(Shows({{140, 100}, {160, 100}, {740, 100}, {760, 100}, {160, 440}, {740, 440}}, "KRGKBW"));
}

TEST_F(WindowPictures, TilesFollowTheStreams) {
  Stream({CameraId(0), CameraId(1), CameraId(2), CameraId(3)});
  Send(0, FrameOf("color=red"));
  Send(3, FrameOf("color=blue"));
  EXPECT_TRUE(Shows("RKKB"));

  // Added again, camera 0 goes to the end. The order is then 1, 2, 3, 0, and the blue of camera 3
  // moves to the third tile without a new frame.
  HXAPI_StreamDelCamera(session, CameraId(0));
  HXAPI_StreamAddCamera(session, CameraId(0));
  Send(0, FrameOf("color=lime"));
  EXPECT_TRUE(Shows("KKBG"));

  const uint32_t three = CameraId(3);
  // Each of these pairs counts as an empty list and clears the cameras of the round before, the
  // null list even though its call returns -1.
  for (const auto& [ids, count] : {std::pair<const uint32_t*, int32_t>{nullptr, 4}, {&three, -1}, {&three, 0}}) {
    HXAPI_StreamMultiCamera(session, ids, count);
    HXAPI_StreamAddCamera(session, CameraId(1));
    HXAPI_StreamAddCamera(session, CameraId(2));
    Send(1, FrameOf("color=red"));
    EXPECT_TRUE(Shows({{200, 75}, {200, 225}}, "RK")) << "the list was empty, so these are the only two tiles";
  }
  EXPECT_EQ(HXAPI_StreamMultiCamera(session, nullptr, 4), -1);
}

TEST_F(WindowPictures, DigitalPtzCamerasAreStreamedAsTheirSourceAndDeletedByTheNextChoice) {
  uint32_t views[2];
  for (uint32_t& view : views) view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  // views[0] sees the upper right quarter, which is green, and views[1] the lower left, which is
  // blue.
  HXAPI_SetDigitalPTZSourceRect(session, views[0], 200, 0, 200, 150);
  HXAPI_SetDigitalPTZSourceRect(session, views[1], 0, 150, 200, 150);
  const MediaFrame frame = Quarters();
  Stream({views[1]});
  Send(0, frame);
  EXPECT_TRUE(Shows("BBBB"));

  // This choice deletes views[1], which was streamed until now. views[0] was not streamed yet and
  // stays, so the picture turns green.
  Stream({CameraId(0)});
  EXPECT_EQ(HXAPI_DeleteDigitalPTZCamera(session, views[1]), -1);
  Send(0, frame);
  EXPECT_TRUE(Shows("GGGG")) << "a lone camera is seen through any view of it";

  Stream({CameraId(1), views[0], CameraId(2), CameraId(3)});
  Send(0, frame);
  EXPECT_TRUE(Shows("KGKK"));
}

TEST_F(WindowPictures, RemovingAViewKeepsTheStreamThatItsCameraStillShows) {
  // The camera in both tiles, the upper one zoomed in by the wheel.
  Stream({CameraId(0), CameraId(0)});
  Send(0, Quarters());
  ASSERT_TRUE(Shows({{150, 40}, {150, 190}}, "RR"));
  // Button 4 is the wheel turned up. Zooming turns the upper tile into a view of the camera, with
  // the id 1.
  Mouse({200, 75}, "click 4 click 4 click 4 click 4");
  const uint32_t view = 1;
  ASSERT_EQ(HXAPI_CanDigitalPTZ(session, view, 0, 0, 0), 0);
  // Drops the requests made so far, so that the loop below sees just those that follow the
  // removal.
  session.peer().TakeRequests();

  EXPECT_EQ(HXAPI_StreamDelCamera(session, view), 0);
  EXPECT_TRUE(Shows("RGBW")) << "the camera alone fills the window at once";
  Send(0, FrameOf("color=yellow"));
  EXPECT_TRUE(Shows("YYYY"));
  for (const Packet& request : session.peer().TakeRequests()) {
    EXPECT_NE(request.type, kLive) << request.payload;
  }

  // The last tile of the camera takes its stream with it.
  EXPECT_EQ(HXAPI_StreamDelCamera(session, CameraId(0)), 0);
  EXPECT_TRUE(PumpUntil([&] { return !session.peer().TakeRequests().empty(); }));
}

TEST_F(WindowTransport, RequestsLeaveAtOnceAndTheRestWhenThereIsRoom) {
  Peer& peer = session.peer();
  std::vector<Packet> received;
  const auto receive = [&](size_t count) {
    for (Packet& packet : peer.TakeRequests()) received.push_back(std::move(packet));
    return received.size() >= count;
  };
  HXAPI_PTZArbCmd(session, CameraId(0), 1);
  EXPECT_EQ(HXAPI_IsWriting(session), 0);
  EXPECT_TRUE(PumpUntil([&] { return receive(1); }));

  peer.Stall();
  std::string noise(256 << 10, 0);
  std::ranges::generate(noise, [state = 1u]() mutable { return (state = state * 1664525 + 1013904223) >> 24; });
  const uint8_t key[HXAPI_BINARY_KEY_SIZE] = {};
  size_t sent = 1;
  // The stalled peer reads nothing, so the puts pile up until 1 MiB waits to be sent. The count
  // starts at 1 for the PTZ request that is already in `received`.
  for (; HXAPI_IsWriting(session) < 1 << 20; ++sent) {
    ASSERT_EQ(HXAPI_PutBinaryData(session, key, noise.data(), noise.size()), 0);
  }
  peer.Resume();
  EXPECT_TRUE(PumpUntil([&] { return receive(sent); }));
}

TEST_F(WindowTransport, ASilentServerIsProbedAndReported) {
  session.peer().Stall();
  for (int interval = 0; interval < 2; ++interval) {
    clock.Advance(31s);
    Settle();
  }
  // Two silent intervals give a single report. What was sent meanwhile reaches the peer after
  // Resume.
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_SERVER_SILENT, 1)));
  session.peer().Resume();
  EXPECT_TRUE(PumpUntil([&] { return !session.peer().TakeRequests().empty(); }));
}

TEST_F(WindowTransport, ABadPacketClosesTheConnection) {
  session.peer().Push({kConfig, 2, "<unclosed"});
  EXPECT_TRUE(PumpUntil([&] { return !session.isOpen(); }));
  EXPECT_TRUE(session.peer().WaitUntilClosed()) << "the window has let go of the socket";
  EXPECT_EQ(HXPLAT_PumpMessages(0), 0);
}

TEST_F(WindowTransport, AllThatPrecedesTheEndIsDeliveredEvenToAHostThatPumpsFromItsCallback) {
  Stream({CameraId(0)});
  ASSERT_TRUE(session.Sync());
  const std::string frame = session.peer().Encode(FramePacket(CameraStream(0), FrameOf("color=red")));
  session.peer().PushRaw(frame + frame);
  session.peer().HangUp();
  // Pumping here enters the library again while it is still delivering the first frame. Both
  // frames must nevertheless be reported once, although the peer has already hung up.
  session.onEvent = [](const Event&) { HXPLAT_PumpMessages(100); };
  HXAPI_Select(session, 10000);
  EXPECT_TRUE(PumpUntil([&] { return !session.isOpen(); }));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_LIVE_FRAME), IsEvent(HXAPI_EVENT_LIVE_FRAME)));
}

// The sanitizers' run of the next tests finds a handle that is freed too early, twice or never.

TEST_F(WindowLife, DestroyingTheParentFreesTheHandle) {
  // This handle is not held by a Session, because destroying the window frees it and a cleanup
  // would free it again.
  HXAPI_Handle handle = HXAPI_Init();
  ASSERT_EQ(HXAPI_Open(handle, kLoopback, session.server().port()), 0);
  ASSERT_EQ(HXAPI_Login(handle, kUser, kPassword), 0);
  const int socket = HXAPI_GetSocket(handle);
  const ui::WindowId other = desktop.MakeParent({0, 0}, {50, 50});
  ParentLog otherLog(other);
  const ui::WindowId child = HXAPI_CreateWindow(handle, other, kNotification);
  EXPECT_EQ(HXAPI_CreateWindow(handle, other, kNotification), 0u);

  desktop.Destroy(other);
  const ui::Message destroyed{HXPLAT_WM_DESTROY, child};
  EXPECT_TRUE(PumpUntil([&] { return std::ranges::count(otherLog.messages, destroyed) == 1; }));
  // F_GETFD fails on a closed descriptor, which shows that the socket went with the handle.
  EXPECT_EQ(fcntl(socket, F_GETFD), -1);
}

// The parameter is the id of the message from which the host cleans up.
class CleaningUp : public Viewer, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(CleaningUp, FromAMessageEndsHandleAndWindowOnce) {
  Stream({CameraId(0)});
  const MediaFrame frame = Quarters();
  Send(0, frame);
  ASSERT_TRUE(Shows("RGBW"));
  int cleanups = 0;
  onMessage = [&](const ui::Message& message) {
    // The count must still be 0 at each call, so any message that follows the cleanup fails the
    // test.
    EXPECT_EQ(cleanups, 0) << "message " << message.id << " came after the end";
    if (message.id == GetParam()) cleanups += session.Cleanup();
  };
  // The same input serves all parameters: the frame leads to a paint notification, and moving and
  // clicking the pointer to the mouse messages. Destruction alone needs a step of its own.
  Send(0, frame);
  desktop.XdotoolAt(window, {20, 20}, "click 4 click 1");
  if (GetParam() == HXPLAT_WM_DESTROY) desktop.Destroy(parent);
  EXPECT_TRUE(PumpUntil([&] { return cleanups > 0; }));
  Settle();
  EXPECT_EQ(cleanups, 1);
  EXPECT_FALSE(desktop.Exists(window));
  EXPECT_TRUE(session.peer().WaitUntilClosed());
}

// The first value equals kNotification, which is protected in Viewer and cannot be named here.
INSTANTIATE_TEST_SUITE_P(Messages, CleaningUp,
                         ::testing::Values(HXPLAT_WM_USER + 7, HXPLAT_WM_MOUSEMOVE, HXPLAT_WM_LBUTTONDOWN,
                                           HXPLAT_WM_DESTROY));

TEST_F(WindowLife, CleaningUpFromAnEventEndsTheWindow) {
  Stream({CameraId(0)});
  session.onEvent = [&](const Event&) { session.Cleanup(); };
  Send(0, Quarters());
  EXPECT_TRUE(PumpUntil([&] { return !desktop.Exists(window); }));
  EXPECT_EQ(session.events.size(), 1u);
}

TEST(WithoutADisplay, ThereIsNoWindowAndAllElseWorks) {
  const ScopedEnv display("DISPLAY", "");
  Session session(DevicesSection(1));
  EXPECT_EQ(HXAPI_CreateWindow(session, 1, HXPLAT_WM_USER), 0u);
  EXPECT_EQ(HXAPI_SetPlaySpeed(session, 50), 0);
  EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(0)), 0);
  EXPECT_THAT(session.TakeRequest(), IsPacket(kLive, 1));
}

}  // namespace
}  // namespace hx::test
