/*
 * Drives the live-stream exports and checks both directions: the Add and Drop requests that the
 * session sends to the server, and the events that frames from the server raise at the host.
 * Taking requests or events also empties them, so a check sees what has happened since the one
 * before and the order of the steps matters. Further tests cover what a callback may read or end
 * while it runs, and how received sound is decoded.
 */
#include "images.h"
#include "sound.h"

namespace hx::test {
namespace {

constexpr uint32_t kUnknownCamera = CameraId(9);

// The root names the outer element and the stream id goes into its one child, so "Add" and 5
// expect an Add element around a Stream with id 5 and ref 1.
auto IsStreamRequest(const std::string& root, uint32_t stream) {
  return IsRequest(kLive, 1, "<" + root + "><Stream id='" + std::to_string(stream) + "' ref='1'/></" + root + ">");
}
// Requests carry the camera's stream number, while the exports take its camera id. The two must
// not be mixed up.
auto Adds(uint32_t camera) { return IsStreamRequest("Add", CameraStream(camera)); }
auto Drops(uint32_t camera) { return IsStreamRequest("Drop", CameraStream(camera)); }

/// The cameras, of the first three, whose frames reach the host.
std::vector<uint32_t> StreamedCameras(Session& session) {
  // Probes instead of asking: one delta frame goes to each stream, and the events are taken before
  // the next push, so an event can only belong to the camera just tried. The result is therefore
  // in ascending order, whatever order the host asked in.
  std::vector<uint32_t> streamed;
  for (uint32_t camera = 0; camera < 3; ++camera) {
    PushFrame(session, CameraStream(camera), {.frameType = MediaFrame::kDeltaFrame, .data = "frame"});
    if (!session.TakeEvents(HXAPI_EVENT_LIVE_FRAME).empty()) streamed.push_back(camera);
  }
  return streamed;
}

TEST(LiveStreams, RequestsAndFramesFollowTheHostsChoice) {
  Session session(DevicesSection(3));
  // The unknown camera is passed over without failing the call. The requests keep the order of the
  // list, 1 before 0.
  const uint32_t list[] = {CameraId(1), kUnknownCamera, CameraId(0)};
  EXPECT_EQ(HXAPI_StreamMultiCamera(session, list, 3), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(Adds(1), Adds(0)));
  EXPECT_THAT(StreamedCameras(session), ElementsAre(0, 1));

  // Adding a camera that already streams restarts it, with a Drop before the Add. Deleting one
  // that does not stream still sends its Drop, while the unknown camera sends nothing.
  EXPECT_EQ(HXAPI_StreamAddCamera(session, CameraId(1)), 0);
  EXPECT_EQ(HXAPI_StreamAddCamera(session, kUnknownCamera), -1);
  EXPECT_EQ(HXAPI_StreamDelCamera(session, CameraId(2)), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(Drops(1), Adds(1), Drops(2)));

  // Choosing a single camera replaces the whole set. Camera 0 is then requested by its id alone,
  // and its frames raise no live-frame event.
  EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(2)), 0);
  EXPECT_EQ(HXAPI_RecvStream(session, CameraId(0), 1), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(Drops(0), Drops(1), Adds(2), Adds(0)));
  EXPECT_THAT(StreamedCameras(session), ElementsAre(2));

  // All three calls fail, yet the choice made before them ends: one Drop for camera 2 leaves
  // between them. Camera 0 came through HXAPI_RecvStream and is not dropped here.
  EXPECT_EQ(HXAPI_StreamMultiCamera(session, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_StreamMultiCamera(session, list, -1), -1);
  EXPECT_EQ(HXAPI_StreamMultiCamera(session, nullptr, 0), -1);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(Drops(2)));
  EXPECT_THAT(StreamedCameras(session), IsEmpty());
}

TEST(LiveStreams, NoneOutliveTheirConnection) {
  Session session(DevicesSection(3));
  const uint32_t list[] = {CameraId(0), CameraId(1)};
  ASSERT_EQ(HXAPI_StreamMultiCamera(session, list, 2), 0);
  HXAPI_Close(session);
  Server other({.config = ConfigDocument(DevicesSection(3))});
  ASSERT_EQ(session.LogIn(other), 0);
  // Discards the requests gathered so far, so that the check below sees only those of the next
  // choice.
  session.TakeRequests();
  EXPECT_THAT(StreamedCameras(session), IsEmpty()) << "frames that this connection never asked for";
  EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(2)), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(Adds(2))) << "no stop of a stream that this server never started";
  EXPECT_THAT(StreamedCameras(session), ElementsAre(2));
}

TEST(LiveStreams, ARefusalStillStopsWhatRan) {
  // Two ways to lose live video: privileges that name only the search, and a second reviewer
  // enabled for Live.
  for (const std::string& users :
       {UsersWith("AllowSearch='1'"), std::string("<Users><SecondReviewer Enabled='1' Live='1'/></Users>")}) {
    Session session(DevicesSection(3));
    HXAPI_StreamCamera(session, CameraId(0));
    // The devices are stated again, so that the cameras stay known and the refusals come from the
    // user's rights.
    session.ApplyConfig(users + DevicesSection(3));
    EXPECT_EQ(HXAPI_StreamAddCamera(session, CameraId(1)), -1);
    EXPECT_EQ(HXAPI_StreamCamera(session, CameraId(1)), -1);
    // Camera 1 is never requested. The requests are taken only after both refusals, so this does
    // not tell which step sent the Drop.
    EXPECT_THAT(session.TakeRequests(), ElementsAre(Adds(0), Drops(0))) << users;
    EXPECT_THAT(StreamedCameras(session), IsEmpty());
  }
}

TEST(LiveStreams, ARequestThatTheQueueRefusesFailsAndChangesNothing) {
  Session session(DevicesSection(3));
  HXAPI_StreamCamera(session, CameraId(0));
  const uint8_t key[HXAPI_BINARY_KEY_SIZE] = {};
  // Fills the queue with blocks that halve from 1 MiB down to one byte, each size until it is
  // refused. At the end there is no room even for a one-byte block.
  for (uint32_t size = 1 << 20; size > 0; size /= 2) {
    while (HXAPI_PutBinaryData(session, key, Noise(size).data(), size) == 0) continue;
  }
  EXPECT_EQ(HXAPI_RecvStream(session, CameraId(1), 1), -1);
  EXPECT_EQ(HXAPI_StreamAddCamera(session, CameraId(1)), -1);
  // Camera 0 is streaming, so this would be a restart. When it fails, the camera must stay chosen,
  // as the next check shows.
  EXPECT_EQ(HXAPI_StreamAddCamera(session, CameraId(0)), -1);
  EXPECT_THAT(StreamedCameras(session), ElementsAre(0));
}

TEST(LiveStreams, ListsTheTranscodingFormats) {
  const Host host;
  // Only the first element becomes -1, the rest are 0. Each expected value therefore differs from
  // what stood there before.
  std::array<int32_t, 5> formats{-1};
  // Too small a count is answered with the needed one, even without an array. With enough room, a
  // null array is an error.
  EXPECT_EQ(HXAPI_GetTranscodingFormats(host, 0, nullptr, 4), 5);
  EXPECT_EQ(HXAPI_GetTranscodingFormats(host, 0, nullptr, 5), -1);
  EXPECT_EQ(HXAPI_GetTranscodingFormats(host, 0, formats.data(), 5), 0);
  EXPECT_THAT(formats, ElementsAre(0, 1, 2, 3, 4));
}

TEST(LiveFrames, TheHostSeesHeaderAndDataOnlyDuringTheEvent) {
  Session session(DevicesSection(1));
  HXAPI_StreamCamera(session, CameraId(0));
  const void* data = nullptr;
  uint32_t size = 0;
  std::string seen;
  // Runs while the frame is being delivered. The bytes are copied out, since they cannot be
  // fetched again afterwards.
  session.onEvent = [&](const Event&) {
    EXPECT_EQ(HXAPI_GetCompressedFrame(session, &data, nullptr), -1);
    EXPECT_EQ(HXAPI_GetCompressedFrame(session, &data, &size), 0);
    seen.assign(static_cast<const char*>(data), size);
  };
  PushFrame(session, CameraStream(0),
            {.seconds = 1234, .milliseconds = 567, .info = 8, .frameType = 9, .extension = "extra", .data = "frame"});
  EXPECT_EQ(seen, "frame");
  const Event event = session.TakeEvent(HXAPI_EVENT_LIVE_FRAME);
  EXPECT_EQ(event.value, 0);
  // The frame type, 9, stands before the info, 8. With the 44 zero bytes the header has 56 bytes,
  // and the extension is not part of it.
  EXPECT_EQ(event.data, Le32(CameraId(0)) + Le32(1234) + Le16(567) + "\x09\x08" + std::string(44, 0));

  // After the event the call still succeeds, but hands out a null pointer and size 0.
  EXPECT_EQ(HXAPI_GetCompressedFrame(session, &data, &size), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(HXAPI_GetFrame(session), -1);

  session.onEvent = nullptr;
  PushFrame(session, CameraStream(0), {});
  PushFrame(session, CameraId(0), {.data = "a camera's id is not its video stream"});
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_LIVE_FRAME, 1)));

  // A frame without a picture comes as a data event that carries the bytes itself. It names the
  // camera if it is live, and 0 for the playback stream.
  const MediaFrame other{.frameType = MediaFrame::kNoPicture, .data = "other"};
  PushFrame(session, CameraStream(0), other);
  PushFrame(session, 77, other, kPlayback);
  const std::vector<Event> events = session.TakeEvents();
  ASSERT_THAT(events, ElementsAre(IsEvent(HXAPI_EVENT_DATA_FRAME, CameraId(0)), IsEvent(HXAPI_EVENT_DATA_FRAME, 0)));
  EXPECT_EQ(events[0].data, "other");
}

TEST(LiveFrames, ACallbackMayEndWhatItIsToldAbout) {
  const MediaFrame frame = PlainFrame("red");
  const std::function<void(Session&)> endings[] = {
      [](Session& session) { HXAPI_StreamDelCamera(session, CameraId(0)); },
      [](Session& session) { HXAPI_StreamCamera(session, CameraId(1)); },
      [](Session& session) { HXAPI_Close(session); },
      [](Session& session) { session.Cleanup(); },
  };
  for (const auto& end : endings) {
    Session session(DevicesSection(2, kPlainCamera));
    HXAPI_StreamCamera(session, CameraId(0));
    session.onEvent = [&](const Event&) {
      const void* data = nullptr;
      uint32_t size = 0;
      HXAPI_GetCompressedFrame(session, &data, &size);
      end(session);
      // Read after the stream, connection or session has been ended, so the frame's memory must
      // last until the callback returns.
      EXPECT_EQ(std::string(static_cast<const char*>(data), size), frame.data);
    };
    // Both packets arrive in one piece, so the second is already there when the first event ends
    // the stream. It must not raise another event.
    session.PushRaw(Repeated(session.peer().Encode(FramePacket(CameraStream(0), frame)), 2));
    EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_LIVE_FRAME)));
  }
}

TEST(LiveAudio, ComesAsReceivedOrDecodedWithinTheInputsBuffer) {
  // The frame decodes to four samples, so a buffer of 4 is enough and one of 3 is not. The upper
  // limit is 8 << 20. INT32_MIN + 4 doubled in 32 bits would wrap to 8, just the bytes of four
  // 16-bit samples, and must be refused all the same.
  const std::pair<int, std::optional<Pcm>> cases[] = {
      {4, Pcm{0, 32124, -32124, 0}}, {8 << 20, Pcm{0, 32124, -32124, 0}}, {3, std::nullopt},
      {(8 << 20) + 1, std::nullopt}, {INT32_MIN + 4, std::nullopt},
  };
  for (const auto& [bufferSamples, expected] : cases) {
    Session session(DevicesSection(1, {}, {{.bufferSamples = bufferSamples}}));
    EXPECT_EQ(HXAPI_RecvStream(session, AudioId(0), 1), 0);
    EXPECT_EQ(HXAPI_RecvStream(session, AudioId(1), 1), -1);
    EXPECT_THAT(session.TakeRequest(), IsStreamRequest("Add", AudioStream(0)));

    const MediaFrame frame{.seconds = 99, .frameType = MediaFrame::kAudio, .data = Unhex("FF8000FF")};
    std::optional<Pcm> decoded;
    session.onEvent = [&](const Event&) {
      int32_t size = 0;
      // The received bytes are available in every case, also when the buffer rules out decoding.
      const auto* raw = static_cast<const char*>(HXAPI_GetAudioData(session, 0, &size));
      EXPECT_EQ(std::string(raw, size), frame.data);
      EXPECT_EQ(HXAPI_GetAudioData(session, 0, nullptr), nullptr);
      decoded = DecodedSound(session);
    };
    PushFrame(session, AudioStream(0), frame);
    PushFrame(session, AudioStream(1), frame);
    const Event event = session.TakeEvent(HXAPI_EVENT_AUDIO_FRAME);
    EXPECT_EQ(event.value, AudioId(0));
    EXPECT_EQ(event.As<HXAPI_FrameInfo>().time, 99u);
    EXPECT_EQ(decoded, expected) << bufferSamples;
    EXPECT_EQ(DecodedSound(session), std::nullopt);
  }
}

TEST(LiveAudio, AFeedOfAacDecodesOncePerFrameAsFfmpegDoes) {
  constexpr int kRate = 48000;
  const AacStream aac = MakeAacStream(MakeSound(6 * 1024), kRate);
  Session session(DevicesSection(1, {}, {{.codec = 4, .sampleRate = kRate, .bufferSamples = 1024}}));
  // A frame of 1024 samples at 48000 Hz lasts 21.3 ms, hence the spacing of 21 ms.
  const LiveFeed feed(session.server(), {{AudioStream(0), ClipOf(aac.frames, std::chrono::milliseconds(21))}});
  Pcm heard;
  session.onEvent = [&](const Event&) {
    const Pcm frame = DecodedSound(session).value();
    // A second reading in the same event must repeat the sound. Decoding the frame again would
    // move the decoder's state on and spoil the frames after it.
    EXPECT_EQ(DecodedSound(session), frame);
    heard.insert(heard.end(), frame.begin(), frame.end());
  };
  HXAPI_RecvStream(session, AudioId(0), 1);
  ASSERT_TRUE(session.PollUntil([&] { return heard.size() >= aac.decoded.size(); }));
  for (size_t i = 0; i < aac.decoded.size(); ++i) ASSERT_NEAR(heard[i], aac.decoded[i], 1) << i;
}

}  // namespace
}  // namespace hx::test
