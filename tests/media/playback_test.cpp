/*
 * Checks that the frames a search has stored can be chosen by index in any order and give the
 * pictures that FFmpeg decodes from the same streams. Each test serves generated streams as
 * recordings, fetches them through a session and then chooses frames. An index counts the frames
 * of the whole search, across its cameras, so the expected pictures are kept per camera with one
 * entry for each search frame. The later tests turn to the events that choosing a frame raises:
 * what a callback may call, what outlives a close, and what is read from the temporary file.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "images.h"
#include "support/environment.h"
#include "support/fake_clock.h"
#include "support/matchers.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kCamera = CameraId(0);
constexpr Size kSize{128, 96};

// The key interval is fixed at 6, so a stream of 14 frames has key frames at 0, 6 and 12. Several
// tests rely on those positions.
VideoStream Video(Codec codec, int frames, int bFrames = 0, Size size = kSize) {
  return MakeVideoStream({.codec = codec,
                          .width = size.width,
                          .height = size.height,
                          .frames = frames,
                          .keyInterval = 6,
                          .bFrames = bFrames});
}

/// What a camera must show, by the index of the search's frames. Empty samples: no picture.
struct Expected {
  uint32_t camera;
  // Indexed directly by the search's frame number, so cameras that are checked together need lists
  // of equal length.
  std::vector<std::pair<Size, Samples>> pictures = {};

  // Appends, so calls chained in order of time describe one camera whose format changes. Picture n
  // is the nth in FFmpeg's output order, which with B-frames is not the order of decoding.
  Expected& Add(const VideoStream& video) {
    for (Samples& picture : DecodeWithFfmpeg(video, "yuv420p")) {
      pictures.emplace_back(Size{video.options.width, video.options.height}, std::move(picture));
    }
    // In Expected{kCamera}.Add(video) this refers to a temporary, so the result must be copied or
    // used up within the same expression.
    return *this;
  }
};

/// Forwards, backwards, each frame twice, and at random.
void ExpectInAnyOrder(Session& session, const std::vector<Expected>& cameras) {
  // The first camera's list sets the range. It must hold as many entries as the search has frames,
  // since the last check expects this very number to be refused, and it must not be empty, because
  // of the remainder below.
  const auto count = static_cast<uint32_t>(cameras[0].pictures.size());
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < count; ++i) order.push_back(i);
  // The test comes before the decrement, so the body sees count - 1 down to 0 and the unsigned
  // index never wraps inside it. With 20 frames the order has 20 + 40 + 200 = 260 steps.
  for (uint32_t i = count; i-- > 0;) order.insert(order.end(), {i, i});
  // A fixed seed gives the same order on each run, so the step printed by a failure can be reached
  // again.
  std::mt19937 random(1);
  for (int i = 0; i < 200; ++i) order.push_back(static_cast<uint32_t>(random() % count));

  for (size_t step = 0; step < order.size(); ++step) {
    const uint32_t index = order[step];
    ASSERT_EQ(HXAPI_SetFrame(session, index), 0);
    ASSERT_EQ(HXAPI_GetFrame(session), index);
    for (const Expected& expected : cameras) {
      const auto& [size, picture] = expected.pictures[index];
      // Compared inside ASSERT_TRUE so that a failure prints the frame and step and not two
      // buffers of samples. ASSERT leaves only this helper; the calling test goes on.
      ASSERT_TRUE(GetYuv(session, expected.camera, size) == picture) << "frame " << index << " at step " << step;
    }
  }
  EXPECT_EQ(HXAPI_SetFrame(session, count), HXAPI_NO_SUCH_FRAME);
}

TEST(Playback, EveryCodecGivesItsPicturesInAnyOrder) {
  // With B-frames, the groups of MPEG-2 and MPEG-4 are open: their first frames refer to the group before.
  const std::pair<Codec, int> cases[] = {{kMpeg1, 0}, {kMpeg2, 0}, {kMpeg2, 2}, {kH263, 0}, {kMpeg4, 0},
                                         {kMpeg4, 2}, {kH264, 0},  {kH264, 3},  {kH265, 0}, {kH265, 2}};
  // One session serves all the cases, so each fetch also has to replace the frames and decoder of
  // the codec before.
  Session session(DevicesSection(1));
  for (const auto& [codec, bFrames] : cases) {
    SCOPED_TRACE(CodecName(codec) + std::string(" with B-frames: ") + std::to_string(bFrames));
    // In H.263, 128 x 96 is a format whose samples are 12:11, and so would be drawn on black.
    const VideoStream video = Video(codec, 20, bFrames, codec == kH263 ? Size{160, 120} : kSize);
    ServeRecordings(session.server(), {RecordingOf(0, video)});
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 20);
    // From the second case on, the previous one left a frame chosen; a new search must start with
    // none.
    EXPECT_EQ(HXAPI_GetFrame(session), -1);
    ExpectInAnyOrder(session, {Expected{kCamera}.Add(video)});
  }
}

TEST(Playback, FollowsChangesOfFormatWithinOneStreamAndSecond) {
  // At 40 ms a frame, 30 frames last 1200 ms and the next 25 another 1000 ms, so each stream
  // starts just where the one before ends, in the middle of a second. The size goes from 128 x 96
  // to 64 x 48 and back.
  const VideoStream videos[] = {Video(kMpeg4, 30, 2), Video(kH264, 25, 2, {64, 48}), Video(kH264, 8)};
  Session session(DevicesSection(1));
  ServeRecordings(session.server(),
                  {RecordingOf(0, videos[0]), RecordingOf(0, videos[1], 1200ms), RecordingOf(0, videos[2], 2200ms)});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 63);
  ExpectInAnyOrder(session, {Expected{kCamera}.Add(videos[0]).Add(videos[1]).Add(videos[2])});
}

TEST(Playback, EachCameraShowsItsLatestFrame) {
  const VideoStream videos[] = {Video(kH264, 14), Video(kMpeg4, 14, 2)};
  Session session(DevicesSection(2));
  ServeRecordings(session.server(), {RecordingOf(0, videos[0]), RecordingOf(1, videos[1], 100ms)});
  ASSERT_EQ(FetchRecordings(session, {CameraId(0), CameraId(1)}), 28);
  const std::vector<Event> frames = session.TakeEvents(HXAPI_EVENT_SEARCH_FRAME);

  std::vector<Expected> cameras;
  for (uint32_t camera = 0; camera < 2; ++camera) {
    // The camera's own pictures, without gaps. The loop below spreads them over the search's
    // frames.
    const auto own = Expected{}.Add(videos[camera]).pictures;
    Expected& expected = cameras.emplace_back(Expected{CameraId(camera)});
    size_t seen = 0;
    for (const Event& frame : frames) {
      // Counts this camera's frames up to and including the current one. Camera 1 starts 100 ms
      // late, after camera 0's frames at 0, 40 and 80 ms, so it has no picture at indexes 0 to 2,
      // own[0] at 3, and still own[0] at 4, which belongs to camera 0.
      seen += frame.As<HXAPI_FrameInfo>().sourceId == expected.camera;
      expected.pictures.push_back(seen == 0 ? std::pair(kSize, Samples()) : own[seen - 1]);
    }
  }
  ExpectInAnyOrder(session, cameras);

  // Drops the events left by the many choices above, so that the next playback event taken is the
  // one for frame 5. It must carry the same bytes as that frame's search event.
  session.TakeEvents();
  HXAPI_SetFrame(session, 5);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_PLAYBACK_FRAME).data, frames[5].data);
}

TEST(Playback, APictureWithoutACameraIsOfTheChosenFrame) {
  // Two of the three decode in another order than they show, and hold frames back.
  const auto plain = [](Codec codec, int bFrames, const std::string& color) {
    return MakeVideoStream(
        {.codec = codec, .width = 64, .height = 48, .frames = 8, .bFrames = bFrames, .source = "color=" + color});
  };
  // One plain colour per camera, so a single pixel tells whose picture was given. With starts at
  // 0, 13 and 27 ms the cameras take turns frame by frame.
  const VideoStream videos[] = {plain(kMjpeg, 0, "red"), plain(kH264, 2, "blue"), plain(kMpeg4, 2, "lime")};
  Session session(DevicesSection({CameraFor(videos[0]), CameraFor(videos[1]), CameraFor(videos[2])}));
  ServeRecordings(session.server(),
                  {RecordingOf(0, videos[0]), RecordingOf(1, videos[1], 13ms), RecordingOf(2, videos[2], 27ms)});
  ASSERT_EQ(FetchRecordings(session, {CameraId(0), CameraId(1), CameraId(2)}), 24);
  const std::vector<Event> frames = session.TakeEvents(HXAPI_EVENT_SEARCH_FRAME);

  // The colour of the picture, or nothing.
  const auto shown = [&] {
    const Bitmap dib([&](auto... target) { return HXAPI_GetDib(session, target...); });
    // A missing picture gives a character that matches none of the expected colours, so it fails
    // the comparison.
    return dib.result == 0 ? dib.ColorAt(8, 8) : '-';
  };
  char shownInCallback = 0;
  session.onEvent = [&](const Event& event) {
    // Reads the picture while HXAPI_SetFrame is still running: the chosen frame must already be
    // decoded when its event is raised.
    if (event.code == HXAPI_EVENT_PLAYBACK_FRAME) shownInCallback = shown();
  };
  // Forwards, backwards and at random.
  const auto count = static_cast<uint32_t>(frames.size());
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < count; ++i) order.push_back(i);
  for (uint32_t i = count; i-- > 0;) order.push_back(i);
  std::mt19937 random(2);
  for (uint32_t i = 0; i < count; ++i) order.push_back(random() % count);
  for (const uint32_t index : order) {
    ASSERT_EQ(HXAPI_SetFrame(session, index), 0);
    // Turns the camera's position into its colour: 0 is red, 1 blue, 2 lime, which reads as G.
    const char color = "RBG"[frames[index].As<HXAPI_FrameInfo>().sourceId - CameraId(0)];
    EXPECT_EQ(shown(), color) << index;
    EXPECT_EQ(shownInCallback, color) << index;
  }
}

TEST(Playback, FramesBeforeTheFirstKeyFrameHaveNoPicture) {
  const VideoStream video = Video(kH264, 18, 2);
  Recording recording = RecordingOf(0, video);
  // Removes key frame 0 and frame 1. Old frames 2 to 5 are now indexes 0 to 3 with nothing to
  // refer to, and key frame 6 is index 4.
  recording.frames.erase(recording.frames.begin(), recording.frames.begin() + 2);
  Expected expected = Expected{kCamera}.Add(video);
  expected.pictures.erase(expected.pictures.begin(), expected.pictures.begin() + 2);
  // The four frames left of the broken group, 6 - 2, must show nothing, not a spoilt picture.
  std::fill_n(expected.pictures.begin(), 4, std::pair(kSize, Samples()));

  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {recording});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 16);
  ExpectInAnyOrder(session, {expected});
}

TEST(Playback, WorksWhileTheFramesAreStillArriving) {
  const VideoStream video = Video(kMpeg4, 14, 2);
  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {RecordingOf(0, video)});
  uint32_t arrived = 0;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_SEARCH_FRAME) return;
    // Chooses the very frame being announced, so it must be stored before its event is raised.
    // Later frames are still missing, so only the presence of a picture is checked here; the exact
    // samples are compared after the fetch.
    EXPECT_EQ(HXAPI_SetFrame(session, arrived++), 0);
    EXPECT_FALSE(GetYuv(session, kCamera, kSize).empty());
  };
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 14);
  ExpectInAnyOrder(session, {Expected{kCamera}.Add(video)});
}

TEST(Playback, WithoutAWindowTheHostPacesItByTheRecordedTimes) {
  FakeClock clock;
  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {RecordingOf(0, Video(kMjpeg, 6))});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 6);
  session.TakeEvents();
  ASSERT_EQ(HXAPI_SetPlaySpeed(session, HXAPI_NORMAL_PLAY_SPEED), 0);
  // Twenty turns of 100 ms make 2 seconds, ten times the 200 ms between the first and last frame.
  // Both the network and the message loop get their turn, and still no frame may play by itself.
  for (int turn = 0; turn < 20; ++turn) {
    clock.Advance(100ms);
    ASSERT_GE(HXAPI_Select(session, 0), 0);
    HXPLAT_PumpMessages(0);
  }
  EXPECT_THAT(session.TakeEvents(), IsEmpty());

  std::vector<int64_t> times;
  for (uint32_t index = 0; index < 6; ++index) {
    ASSERT_EQ(HXAPI_SetFrame(session, index), 0);
    const auto info = session.TakeEvent(HXAPI_EVENT_PLAYBACK_FRAME).As<HXAPI_FrameInfo>();
    // Widened before multiplying, as seconds since the epoch times 1000 do not fit in 32 bits.
    times.push_back(int64_t{info.time} * 1000 + info.milliseconds - int64_t{kClipStart} * 1000);
  }
  EXPECT_THAT(times, ElementsAre(0, 40, 80, 120, 160, 200));
}

TEST(Playback, ItsEventComesFromNoPacketSoTheCallbackMayReadAndSearch) {
  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {RecordingOf(0, Video(kH264, 14))});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 14);
  session.TakeEvents();

  bool inside = false;
  int32_t selected = 0;
  int32_t found = -1;
  bool statusRead = false;
  bool searchEnded = false;
  session.onEvent = [&](const Event& event) {
    // Events raised by the calls inside the callback come back to this same handler, so they are
    // noted before the early return.
    statusRead |= inside && event.code == HXAPI_EVENT_STATUS;
    searchEnded |= inside && event.code == HXAPI_EVENT_SEARCH_END;
    // The exchange runs only for a playback frame. The first one goes on, and later ones, such as
    // that of the last HXAPI_SetFrame below, return at once.
    if (event.code != HXAPI_EVENT_PLAYBACK_FRAME || std::exchange(inside, true)) return;
    session.peer().Push({kStatus, 2, Document(), 7});
    // The number of turns is limited, so a status that does not arrive fails the test instead of
    // hanging it.
    for (int turn = 0; turn < 100 && !statusRead && selected >= 0; ++turn) selected = HXAPI_Select(session, 100);
    int32_t start = 1;
    int32_t end = INT32_MAX;
    found = HXAPI_SearchCamera(session, kCamera, &start, &end);
    for (int turn = 0; turn < 100 && !searchEnded && HXAPI_Select(session, 100) >= 0; ++turn) {
    }
  };
  ASSERT_EQ(HXAPI_SetFrame(session, 3), 0);
  EXPECT_TRUE(statusRead);
  EXPECT_GE(selected, 0);
  EXPECT_EQ(found, 14);
  EXPECT_TRUE(searchEnded);
  EXPECT_EQ(HXAPI_SetFrame(session, 13), 0) << "the new search's frames";
}

TEST(Playback, AfterACloseFromTheCallbackItsCallsStillRaiseTheirEventsAndThePacketNone) {
  for (const bool closeInside : {false, true}) {
    SCOPED_TRACE(closeInside ? "closed from the frame's callback" : "closed before the frame was chosen");
    Session session(DevicesSection(1));
    ServeRecordings(session.server(), {RecordingOf(0, Video(kH264, 14))});
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 14);
    // Kept from before the close, to compare with what the playback event carries afterwards.
    const std::string stored = session.TakeEvents(HXAPI_EVENT_SEARCH_FRAME)[3].data;
    HXAPI_Close(session);
    session.events.clear();

    // The stored frames outlive the connection. The login result would raise HXAPI_EVENT_LOGIN_RESULT next.
    int32_t set = -1;
    session.onEvent = [&](const Event& event) {
      if (event.code == HXAPI_EVENT_PLAYBACK_FRAME && closeInside) HXAPI_Close(session);
      if (event.code != HXAPI_EVENT_LOGIN) return;
      if (!closeInside) HXAPI_Close(session);
      set = HXAPI_SetFrame(session, 3);
    };
    // Logging in again provides a packet whose handling is under way when the close happens. In
    // both cases the login fails, yet HXAPI_SetFrame succeeds and its event is the last one.
    EXPECT_EQ(session.LogIn(session.server()), -1);
    EXPECT_EQ(set, 0);
    ASSERT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED), IsEvent(HXAPI_EVENT_LOGIN, 0),
                                            IsEvent(HXAPI_EVENT_PLAYBACK_FRAME)));
    EXPECT_EQ(session.events[2].data, stored);
  }
}

TEST(Playback, AfterACloseTheStoredFramesArePlayedAgain) {
  const VideoStream video = Video(kMpeg4, 8);
  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {RecordingOf(0, video)});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
  ASSERT_EQ(HXAPI_SetFrame(session, 5), 0);
  HXAPI_Close(session);
  EXPECT_EQ(GetDib(session, kCamera).result, HXAPI_PICTURE_NONE) << "the picture went with the connection";
  // Frame 6 is a key frame, so its picture needs nothing that was decoded before the close.
  ASSERT_EQ(HXAPI_SetFrame(session, 6), 0);
  EXPECT_TRUE(GetYuv(session, kCamera, kSize) == Expected{kCamera}.Add(video).pictures[6].second);
}

TEST(Playback, AStepForwardsReadsOnlyItsOwnFrame) {
  const VideoStream video = Video(kH264, 14);
  const std::vector<Samples> expected = DecodeWithFfmpeg(video, "yuv420p");
  const TempFolder folder;
  Session session(DevicesSection(2));
  HXAPI_SetTempfile(session, 0, folder.path().c_str());
  // The second camera's frames come in between, and must not make the first decode anything again.
  ServeRecordings(session.server(), {RecordingOf(0, video), RecordingOf(1, video, 20ms)});
  ASSERT_EQ(FetchRecordings(session, {CameraId(0), CameraId(1)}), 28);

  const std::filesystem::path path = *std::filesystem::directory_iterator(folder.path());
  // Opening for both reading and writing keeps the stored contents; writing alone would empty the
  // file.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  for (uint32_t index = 0; index < 28; ++index) {
    HXAPI_SetFrame(session, index);
    EXPECT_TRUE(GetYuv(session, kCamera, kSize) == expected[index / 2]) << index;
    // Wipe the frame, so that decoding it again would spoil the picture.
    const std::vector<uint8_t>& data = video.frames[index / 2].data;
    // Writes run on from the start of the file, one frame per step. Both cameras recorded the same
    // video, so frame index / 2 has the right size for either: steps 0 and 1 wipe the two copies
    // of frame 0.
    file << std::string(data.size(), '\0') << std::flush;
  }
  // Index 2 is the first camera's frame 1, which builds on the wiped frame 0. The wrong picture
  // proves that the loop did wipe the bytes that decoding reads.
  HXAPI_SetFrame(session, 2);
  EXPECT_FALSE(GetYuv(session, kCamera, kSize) == expected[1]);
}

TEST(Playback, PassesOverDamagedAndDisposableFrames) {
  const VideoStream video = Video(kMpeg4, 6);
  Recording recording = RecordingOf(0, video);
  // A frame that is marked disposable but would spoil the picture, an empty one, and one that does not decode.
  const MediaFrame original = recording.frames[1];
  // The copies take indexes 2 to 4 and move the original frames 2 to 5 to 5 to 8. The only key
  // frame is 0, so choosing 8 has to pass all three.
  recording.frames.insert(recording.frames.begin() + 2, 3, original);
  recording.frames[2].frameType = HXAPI_FRAME_DISPOSABLE;
  recording.frames[3].data = "";
  recording.frames[4].data = "junk";
  Session session(DevicesSection(1));
  ServeRecordings(session.server(), {recording});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 9);
  HXAPI_SetFrame(session, 8);
  EXPECT_TRUE(GetYuv(session, kCamera, kSize) == DecodeWithFfmpeg(video, "yuv420p").back());
}

TEST(Playback, CompressedFramesComeBackUndecodedAndMayNest) {
  const Recording recording = RecordingOf(0, Video(kMjpeg, 2));
  const TempFolder folder;
  Session session(DevicesSection(1));
  HXAPI_SetTempfile(session, 0, folder.path().c_str());
  ServeRecordings(session.server(), {recording});
  std::vector<std::string> seen;
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_PLAYBACK_FRAME) {
      EXPECT_EQ(event.value, HXAPI_PLAYBACK_COMPRESSED);
      // Only the second frame, 40 ms into the clip, has milliseconds other than 0, so the nesting
      // stops after one level.
      if (event.As<HXAPI_FrameInfo>().milliseconds != 0) HXAPI_SetCompressedFrame(session, 0);
    }
    const void* data = nullptr;
    uint32_t size = 0;
    HXAPI_GetCompressedFrame(session, &data, &size);
    seen.push_back(ToPayload({static_cast<const uint8_t*>(data), size}));
  };
  FetchRecordings(session, {kCamera});
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 1), 0);
  // Cuts the stored frames off, so the next choice cannot read its data. It still succeeds and
  // raises its event, but the data is empty.
  std::filesystem::resize_file(*std::filesystem::directory_iterator(folder.path()), 1);
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 0), 0);

  const std::string& first = recording.frames[0].data;
  const std::string& second = recording.frames[1].data;
  // The first four entries come from the fetch, where data is there only during the two frames'
  // own events. Choosing frame 1 then nests frame 0, which is noted first; afterwards the outer
  // call has its own data back. The last entry is the frame that was cut off.
  EXPECT_THAT(seen, ElementsAre("", first, second, "", first + Le32(0), second + Le32(0), ""));
  EXPECT_EQ(HXAPI_GetFrame(session), -1);
  EXPECT_THAT(GetYuv(session, kCamera, kSize), IsEmpty());
}

}  // namespace
}  // namespace hx::test
