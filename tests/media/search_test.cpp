/*
 * Checks recorded-media searches from the request document to the temporary file that keeps the
 * found frames. A search call sends one request, takes the server's ranges from the reply and
 * returns their frame count; the frames then arrive as separate packets, are matched to a range by
 * stream id, and are stored until the count or the requested end is reached. Stored frames can be
 * played again by index. The tests script the server's replies beforehand, then compare requests,
 * events and files. Taking requests or events also empties their queue, which is why some tests
 * take them without looking at the result.
 */
#include <filesystem>

#include "display/window_connection.h"
#include "images.h"
#include "media/search/search_request.h"
#include "support/environment.h"
#include "support/fake_clock.h"
#include "support/fake_disk.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::SizeIs;

constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kPort = kSerialModule | 3 << 8;
const std::string kDevices = DevicesSection(2, {}, {AudioSpec{}});
// A reply without any range. The search call returns 0 for it and the search is over at once.
const Packet kNothingFound{kPlayback, 2, "<result Type='1'/>"};

std::string Input(const std::string& media, int number, const std::string& children = "") {
  return "<Devices ID='{CameraPI}'><Device Number='1'><" + media + "><Input Number='" + std::to_string(number) + "'>" +
         children + "</Input></" + media + "></Device></Devices>";
}

auto IsSearch(const std::string& attributes, const std::string& children) {
  return IsRequest(kPlayback, 1, "<hxDVR " + attributes + ">" + children + "</hxDVR>");
}

Packet Reply(int type, const std::string& children) {
  return {kPlayback, 2, WithModuleIds("<result Type='" + std::to_string(type) + "'>" + children + "</result>")};
}

/// Key frames of `size` bytes, one a second from kClipStart. They need not decode.
Recording Seconds(uint32_t count, size_t size = 8) {
  Recording recording{.source = kCamera, .streamId = 7};
  for (uint32_t i = 0; i < count; ++i) recording.frames.push_back({.seconds = kClipStart + i, .data = Noise(size, i)});
  return recording;
}

// Takes start and end by value, so the range that the search writes back is dropped. Tests that
// check the range call the API directly.
int32_t Search(HXAPI_Handle handle, int32_t start = 100, int32_t end = INT32_MAX, int32_t resolution = 0) {
  return HXAPI_SearchCameraEx(handle, kCamera, &start, &end, resolution);
}

std::vector<int32_t> Codes(const std::vector<Event>& events) {
  std::vector<int32_t> codes;
  for (const Event& event : events) codes.push_back(event.code);
  return codes;
}

// The order of a directory iterator is unspecified, so callers check the size or the single entry
// and do not rely on positions.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  return {std::filesystem::directory_iterator(folder), {}};
}
std::vector<std::filesystem::path> FilesIn(const TempFolder& folder) { return FilesIn(folder.path()); }

// The port exists either way; only MaxType differs. That separates a known port that may not be
// searched, which fails the call, from an unknown one, which is skipped.
std::string WithPort(bool searchable) {
  return kDevices + "<POSATM ID='{POSPI}' MaxType='" + (searchable ? "1" : "0") + "'/>" +
         "<Serial ID='{SerialPI}'><Input><Device ID='3' Name='Till' Use='1' StreamID='77'/></Input></Serial>";
}

TEST(SearchRequest, NamesEachValidSourceAndTheText) {
  Session session(WithPort(true));
  session.server().Reply(kPlayback, 1, kNothingFound);
  // With two cameras configured, CameraId(5) is unknown and must vanish from the request. The text
  // items stand in the middle of the list on purpose: HXAPI_PutSearchText returns the place after
  // them, and the ids that follow must still be read.
  uint32_t items[6 + HXAPI_SEARCH_TEXT_ITEMS] = {CameraId(1), kPort, CameraId(5)};
  uint32_t* rest = HXAPI_PutSearchText(items + 3, "a<b");
  rest[0] = AudioId(0), rest[1] = kPort, rest[2] = kCamera;
  int32_t start = -5;
  int32_t end = 200;
  EXPECT_EQ(HXAPI_SearchMultiCamera(session, items, std::size(items), &start, &end), 0);
  // Both mentions of the port end up in one POSATM element, at the place of the first, and the
  // repeated id is kept. The other sources stay in list order. The text is escaped, and the
  // negative start is passed on as it is.
  EXPECT_THAT(session.TakeRequest(),
              IsSearch("Start='-5' End='200' Type='1'",
                       Input("Video", 1) + "<POSATM ID='{POSPI}' Value='a&lt;b'><Port ID='3'/><Port ID='3'/></POSATM>" +
                           Input("Audio", 0) + Input("Video", 0)));
  // Nothing was found, so the range written back is 0 to 0 and not the one that was asked for.
  EXPECT_THAT((std::array{start, end}), ElementsAre(0, 0));
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_SEARCH_END, 0)));

  // A null text.
  uint32_t nullText[1 + HXAPI_SEARCH_TEXT_ITEMS] = {kPort};
  HXAPI_PutSearchText(nullText + 1, nullptr);
  EXPECT_EQ(HXAPI_SearchMetaData(session, nullText, std::size(nullText), 1, 2), 0);
  EXPECT_THAT(session.TakeRequests(), Contains(IsSearch("Start='1' End='2' Type='0'",
                                                        "<POSATM ID='{POSPI}' Value=''><Port ID='3'/></POSATM>")));
}

TEST(SearchRequest, AZeroAmongTheIdsNamesNothing) {
  // A getter's 0 for an index past the end, before ids that would make a pointer; and a mark whose pointer the list
  // cuts short.
  Session session(WithPort(true));
  session.server().Reply(kPlayback, 1, kNothingFound);
  const uint32_t none = HXAPI_GetCameraId(session, 99);
  ASSERT_EQ(none, 0u);
  // In each list only port 3 is a known source. A zero starts a text only if the mark and a whole
  // pointer follow, so 0xDEAD and 0xBEEF must be taken as unknown ids and never be read as an
  // address. The request then carries an empty text, as if none had been given.
  const std::vector<std::vector<uint32_t>> lists = {
      {kPort, none, 0xDEAD, 0xBEEF, none}, {none, kPort, 0, 0x0BAD'F00D}, {kPort, 0, HXAPI_SEARCH_TEXT_MARK}};
  for (const auto& list : lists) {
    EXPECT_EQ(HXAPI_SearchMetaData(session, list.data(), static_cast<int32_t>(list.size()), 1, 2), 0);
    EXPECT_THAT(session.TakeRequests(), Contains(IsSearch("Start='1' End='2' Type='0'",
                                                          "<POSATM ID='{POSPI}' Value=''><Port ID='3'/></POSATM>")));
  }
  int32_t start = 1, end = 2;
  EXPECT_EQ(HXAPI_SearchMultiCamera(session, lists[0].data(), 5, &start, &end), 0);
  EXPECT_THAT(session.TakeRequests(), Contains(IsSearch("Start='1' End='2' Type='1'",
                                                        "<POSATM ID='{POSPI}' Value=''><Port ID='3'/></POSATM>")));
}

TEST(SearchRequest, AGroupOfTheTreeIsASource) {
  Session session(kDevices + "<Groups ID='{GroupsPI}'><Group Name='Site' Description='All'>" + Input("Video", 1) +
                  "</Group></Groups>");
  const uint32_t group = HXAPI_GetGroupId(session, 0);
  ASSERT_NE(group, 0u);
  session.server().Reply(kPlayback, 1, kNothingFound);
  int32_t start = 1;
  int32_t end = 2;
  EXPECT_EQ(HXAPI_SearchCamera(session, group, &start, &end), 0);
  // A group is written as the video of its id's device and number.
  EXPECT_THAT(session.TakeRequest(), IsSearch("Start='1' End='2' Type='1'",
                                              "<Devices ID='{GroupsPI}'><Device Number='" +
                                                  std::to_string(group >> 8 & 0xFF) + "'><Video><Input Number='" +
                                                  std::to_string(group & 0x7F) + "'/></Video></Device></Devices>"));
  start = 1;
  EXPECT_EQ(HXAPI_SearchCamera(session, group + 1, &start, &end), -1);
}

TEST(SearchRequest, ThumbnailsAndFrameListsNeedTheServersSupport) {
  // The times are out of order on purpose. The request's Start and End are the lowest and highest
  // of them, 1700000001 and 1700000004, while the Request elements keep the given order.
  const int64_t times[] = {kClipStart + 4, kClipStart + 1};
  // Only the third entry yields anything: the first names id 0 and the second an unknown camera.
  // The second also shows that null times are accepted when their count is 0; with a count of 1
  // they are refused, as a later test checks.
  const HXAPI_SearchFrameRequest requests[] = {{0, 0, 2, times}, {0, CameraId(5), 0, nullptr}, {0, kCamera, 2, times}};
  for (const int level : {0, 1, 2}) {
    Session session(kDevices + "<Storage Thumbnail='" + std::to_string(level) + "'/>");
    ServeRecordings(session.server(), {Seconds(6)});
    // Level 1 is enough for a resolution, but a list of single frames needs level 2. Below that
    // the call returns -1.
    EXPECT_EQ(Search(session, 1, 2, 320), level >= 1 ? 0 : -1);
    if (level >= 1) {
      EXPECT_THAT(session.TakeRequest(), IsSearch("Start='1' End='2' Type='1' Resolution='320'", Input("Video", 0)));
    }
    // Drops what the thumbnail search left behind, so that the checks below see only the frame
    // search.
    session.TakeRequests();
    session.TakeEvents();
    EXPECT_EQ(HXAPI_SearchFrames(session, requests, 3), level >= 2 ? 2 : -1);
    if (level < 2) continue;
    EXPECT_THAT(session.TakeRequests(),
                Contains(IsSearch("Start='1700000001' End='1700000004' Type='1'",
                                  Input("Video", 0, "<Request Frame='1700000004'/><Request Frame='1700000001'/>"))));
    EXPECT_THAT(Codes(session.TakeEvents()), ElementsAre(33, 9, 9, 13));
  }
}

TEST(SearchRequest, WithoutSourcesNamesIdZero) {
  Session session(kDevices);
  // Builds the document directly from an empty source list, without an API call. The session only
  // supplies the configured sources that the builder looks ids up in.
  const SearchCameraList search({}, 1, 2, 0, SearchType::kFrames);
  const SecretBytes text = BuildSearchDocument(search, CWindowConnection::From(session).data().sources).Print();
  EXPECT_THAT(std::string(text.begin(), text.end()),
              EndsWith("<hxDVR Start=\"1\" End=\"2\" Type=\"1\"><Devices ID=\"0\"><Device Number=\"0\"><Video>"
                       "<Input Number=\"0\"/></Video></Device></Devices></hxDVR>"));
}

TEST(SearchRequest, ARefusedSearchStillStopsLiveVideoButBadArgumentsDoNot) {
  for (const std::string& users :
       {UsersWith("AllowLive='1'"), std::string("<Users><SecondReviewer Enabled='1' Search='1'/></Users>")}) {
    Session session(users + kDevices);
    ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
    session.TakeRequests();
    int32_t time = 0;
    const HXAPI_SearchFrameRequest noTimes{0, kCamera, 1, nullptr};
    // The second time is 2 to the power of 32, one more than 32 bits can hold, so the list is
    // refused as a whole although its first time is valid.
    const int64_t wide[] = {kClipStart, int64_t{1} << 32};
    const HXAPI_SearchFrameRequest tooLate{0, kCamera, 2, wide};
    EXPECT_EQ(HXAPI_SearchFrames(session, &tooLate, 1), -1);
    EXPECT_EQ(Search(session, 2, 1), -1);
    EXPECT_EQ(HXAPI_SearchCamera(session, CameraId(5), &time, &time), -1);
    EXPECT_EQ(HXAPI_SearchCamera(session, kCamera, nullptr, &time), -1);
    EXPECT_EQ(HXAPI_SearchMultiCamera(session, &kCamera, -1, &time, &time), -1);
    EXPECT_EQ(HXAPI_SearchMetaData(session, nullptr, 1, 1, 2), -1);
    EXPECT_EQ(HXAPI_SearchFrames(session, &noTimes, 1), -1);
    // All seven calls above failed on their arguments, so nothing was sent and live video goes on.
    // The next search has valid arguments and is refused for lack of rights: it sends the one live
    // packet, but no playback request.
    EXPECT_THAT(session.TakeRequests(), IsEmpty());
    EXPECT_EQ(Search(session), -1);
    EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kLive, 1)));
  }
}

TEST(SearchRequest, OneThatIsNotSentFailsAndLeavesNothingPending) {
  Session session(WithPort(false));
  ServeRecordings(session.server(), {Seconds(3)});
  // The unknown port must not make this a search for text.
  ASSERT_EQ(FetchRecordings(session, {kCamera, kPort + 256}), 3);
  // Here the port is known but not searchable, so the whole call fails, even for the camera beside
  // it. No event may follow, and the next search must work as if this one had not been made.
  EXPECT_EQ(FetchRecordings(session, {kCamera, kPort}), -1);
  EXPECT_THAT(session.TakeEvents(), IsEmpty());
  EXPECT_EQ(FetchRecordings(session, {kCamera}), 3);
  HXAPI_Close(session);
  EXPECT_EQ(FetchRecordings(session, {kCamera}), -1);
  EXPECT_THAT(session.events, IsEmpty());
}

TEST(SearchProgress, ASilentServerTimesOutAndTheNextSearchEndsAsUsual) {
  FakeClock clock;
  Session session(kDevices);
  HXAPI_SetTimeout(session, 10);
  session.server().On(kPlayback, 1, [&](Peer& peer, const Packet& request) {
    // The search with End 0 is the one the client sends after giving up. It gets no answer and
    // must not move the clock again.
    if (AttributeAt(request.payload, "", "End") == "0") return;
    // Eleven seconds exceed the timeout of ten. The clock moves before the push, so the time is
    // already up when the packet arrives, and type 9 is not the reply of type 2 that the search
    // waits for.
    clock.Advance(11s);
    peer.Push({kPlayback, 9});
  });
  EXPECT_EQ(Search(session, 100, 200), -1);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsSearch("Start='100' End='200' Type='1'", Input("Video", 0)),
                                                  IsSearch("Start='0' End='0' Type='1'", Input("Video", 0))));
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_SEARCH_TIMED_OUT, 0)));

  ServeRecordings(session.server(), {Seconds(2)});
  EXPECT_EQ(FetchRecordings(session, {kCamera}), 2);
}

TEST(SearchProgress, EndsAtTheCountOrAfterTheRequestedEnd) {
  const Recording recording = Seconds(4);
  Session session(kDevices);
  // A frame of an earlier search comes first. It must neither be stored nor end this one.
  session.server().On(kPlayback, 1, [&](Peer& peer, const Packet&) {
    // The stale frame uses the same stream id, 7, as the search to come, so the id alone cannot
    // expose it. It arrives before the reply, and its time lies past any end, which would finish
    // the search if it were counted.
    peer.Push(FramePacket(7, {.seconds = UINT32_MAX, .data = "stale"}, kPlayback));
    peer.Push(SearchReply({recording}));
  });
  // Two ways to finish with the same four frames. With 4, the end is the last frame's second and
  // the count is reached. With 2, the end is kClipStart + 1, and the third frame, at kClipStart +
  // 2, ends the search without being stored. The call returns 4 both times because that is the
  // server's count, while the range is cut to the one requested.
  for (const uint32_t stored : {4u, 2u}) {
    int32_t start = 0;
    int32_t end = static_cast<int32_t>(kClipStart + stored - 1);
    ASSERT_EQ(HXAPI_SearchCamera(session, kCamera, &start, &end), 4);
    EXPECT_THAT((std::array{start, end}), ElementsAre(kClipStart, kClipStart + stored - 1));
    EXPECT_THAT(Codes(session.TakeEvents()), ElementsAre(33));

    PushFrames(session, 7, recording.frames, kPlayback);
    // One frame more than the server announced. The search is over by now, so it must add no
    // event.
    PushFrame(session, 7, recording.frames[0], kPlayback);
    const std::vector<Event> events = session.TakeEvents();
    ASSERT_THAT(events, SizeIs(stored + 1));
    EXPECT_THAT(events.front(), IsEvent(HXAPI_EVENT_SEARCH_FRAME, 0));
    EXPECT_THAT(events.back(), IsEvent(HXAPI_EVENT_SEARCH_END, 0));
    EXPECT_EQ(events.back().As<HXAPI_FrameInfo>().sourceId, kCamera);
    // The end event carries the time of the frame that ended the search: kClipStart + 3 for the
    // stored fourth frame, or kClipStart + 2 for the third frame that was past the end. Hence the
    // minimum with 3.
    EXPECT_EQ(events.back().As<HXAPI_FrameInfo>().time, kClipStart + std::min(stored, 3u));
    EXPECT_EQ(HXAPI_SetCompressedFrame(session, stored - 1), 0);
    EXPECT_EQ(HXAPI_SetCompressedFrame(session, stored), -1);
    session.TakeEvents();
  }

  // A range that announces 0 frames has nothing to wait for, so the end comes without a single
  // frame.
  session.server().Reply(kPlayback, 1, SearchReply({Seconds(0)}));
  EXPECT_EQ(Search(session), 0);
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_SEARCH_END, 0)));
}

TEST(SearchProgress, TakesWholeSecondsToTheEndOfTheLastOne) {
  Recording recording = Seconds(3);
  // The frame lies at kClipStart + 1.999, after the requested end if that were taken as an exact
  // moment. It belongs to the second named by the end and must be stored.
  recording.frames[1].milliseconds = 999;
  Session session(kDevices);
  session.server().Reply(kPlayback, 1, SearchReply({recording}));
  int32_t start = kClipStart;
  int32_t end = kClipStart + 1;
  ASSERT_EQ(HXAPI_SearchCamera(session, kCamera, &start, &end), 3);
  EXPECT_THAT((std::array{start, end}), ElementsAre(kClipStart, kClipStart + 1));
  session.TakeEvents();
  // A server that sends more than the span: the frame of the second after it ends the search.
  PushFrames(session, 7, recording.frames, kPlayback);
  const std::vector<Event> events = session.TakeEvents();
  EXPECT_THAT(Codes(events), ElementsAre(HXAPI_EVENT_SEARCH_FRAME, HXAPI_EVENT_SEARCH_FRAME, HXAPI_EVENT_SEARCH_END));
  EXPECT_EQ(events[1].As<HXAPI_FrameInfo>().milliseconds, 999);
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 1), 0);
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 2), -1);
}

TEST(SearchProgress, FramesOfAnEarlierSearchAreNeitherStoredNorCounted) {
  // The first search is of a later hour, so its frames lie past the second one's end.
  Recording first = Seconds(20);
  // If one of these frames were held against the second search, its time would end that search; if
  // it were only counted, the ten pushed below would use up half of the second search's 20.
  for (MediaFrame& frame : first.frames) frame.seconds += 3600;
  Recording second = Seconds(20);
  second.streamId = 8;
  Session session(kDevices);
  session.server().Reply(kPlayback, 1, SearchReply({first}));
  ASSERT_EQ(Search(session), 20);
  session.server().Reply(kPlayback, 1, SearchReply({second}));
  ASSERT_EQ(Search(session, 100, static_cast<int32_t>(kClipStart + 19)), 20);
  session.TakeEvents();

  // The server is still sending the first search when the second one's frames begin.
  PushFrames(session, 7, std::span(first.frames).first(10), kPlayback);
  EXPECT_THAT(session.TakeEvents(), IsEmpty());
  PushFrames(session, 8, second.frames, kPlayback);
  const std::vector<Event> events = session.TakeEvents();
  // Twenty frames and one end. Fewer would mean that the older stream's frames had been counted.
  ASSERT_THAT(events, SizeIs(21));
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_THAT(events[i], IsEvent(HXAPI_EVENT_SEARCH_FRAME, 0));
    EXPECT_EQ(events[i].As<HXAPI_FrameInfo>().sourceId, kCamera);
    EXPECT_EQ(events[i].As<HXAPI_FrameInfo>().time, second.frames[i].seconds);
  }
  EXPECT_THAT(events.back(), IsEvent(HXAPI_EVENT_SEARCH_END, HXAPI_SEARCH_COMPLETE));
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 19), 0);
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 20), -1);
}

// Runs each deed from inside each of the three events, with a new session every time. A search in
// a callback would have to wait for its own reply, so it returns -1; the others may close or clean
// up the session while the outer search is still at work.
TEST(SearchProgress, ACallbackMayDoAnythingButWait) {
  const std::function<void(Session&)> deeds[] = {
      [](Session& s) { EXPECT_EQ(Search(s), -1); },
      [](Session& s) { HXAPI_SearchInputTriggers(s, &kCamera, 1, 1, 2); },
      [](Session& s) { HXAPI_StreamCamera(s, kCamera); },
      [](Session& s) { HXAPI_Close(s); },
      [](Session& s) { s.Cleanup(); },
  };
  for (const auto& deed : deeds) {
    for (const int32_t code : {HXAPI_EVENT_SEARCH_STREAM, HXAPI_EVENT_SEARCH_FRAME, HXAPI_EVENT_SEARCH_END}) {
      // Declared before the session, so the folder outlives it and can still be listed after the
      // cleanup.
      const TempFolder folder;
      Session session(kDevices);
      HXAPI_SetTempfile(session, 0, folder.path().c_str());
      HXAPI_SetNonBlocking(session, 1);
      ServeRecordings(session.server(), {Seconds(3)});
      bool done = false;
      session.onEvent = [&](const Event& event) {
        // The deed runs once per session. Its own calls can raise further events, which would
        // otherwise start it again from within itself.
        if (event.code == code && !std::exchange(done, true)) deed(session);
      };
      EXPECT_GE(Search(session), 0);
      // A deed may have closed the connection, and then there is no server left to synchronise
      // with. For the deed that cleans up, the call below is a second cleanup and must do no harm.
      if (session.isOpen()) session.Sync();
      EXPECT_TRUE(done);
      session.Cleanup();
      EXPECT_THAT(FilesIn(folder), IsEmpty());
    }
  }
}

TEST(SearchResults, RangesBecomeEventsAndTotals) {
  // Only two of these count. The first Devices element names no input, and the second Result has
  // no Height, so neither its frame nor its wide range of 1 to 999 shows in the totals: 4 + 3 = 7
  // frames, from 90 to 120.
  const std::string results = R"(
      <Devices><Device Number='1'/></Devices>
      <Devices ID='{CameraPI}'><Device Number='1'>
        <Context Number='2'><Video><Input Number='3'>
          <Result Start='90' End='120' Count='4' StreamID='-8' Standard='5' Width='64' Height='48' Flags='259'/>
          <Result Start='1' End='999' Count='1' StreamID='8' Standard='5' Width='64'/>
        </Input></Video></Context>
        <Audio><Input Number='0'>
          <Result Start='100' End='110' Count='3' StreamID='9' Standard='1' SampleRate='0' BufSizeSamples='9' Flags='4'/>
        </Input></Audio>
      </Device></Devices>)";
  // The context number goes into the top four bits of the id, above the module, so input 3 in
  // context 2 differs from plain camera 3.
  constexpr uint32_t kInContext = 2u << 28 | CameraId(3);
  Session session(kDevices);
  session.server().Reply(kPlayback, 1, Reply(1, results));
  int32_t start = 0;
  int32_t end = 1000;
  EXPECT_EQ(HXAPI_SearchCamera(session, kCamera, &start, &end), 7);
  EXPECT_THAT((std::array{start, end}), ElementsAre(90, 120));
  std::vector<Event> events = session.TakeEvents();
  ASSERT_THAT(Codes(events), ElementsAre(33, 33));
  // The audio range is reported first although the document lists it last. Of the video's Flags,
  // 259 = 256 + 3, only the 3 reaches the event.
  EXPECT_EQ(events[0].data, Le32(AudioId(0)) + Le32(2) + Le64(100) + Le64(110) + Le32(3) + Le32(4) + Le32(1) + Le64(0) +
                                Le32(0) + Le32(9) + Le32(0));
  EXPECT_EQ(events[1].data, Le32(kInContext) + Le32(1) + Le64(90) + Le64(120) + Le32(4) + Le32(3) + Le32(5) + Le32(64) +
                                Le32(48) + Le64(0) + Le32(0));

  // The stream's id has lost its sign, and a sample rate of 0 leaves the times alone.
  PushFrame(session, 8, {.seconds = 95}, kPlayback);
  const Event frame = session.TakeEvent(HXAPI_EVENT_SEARCH_FRAME);
  EXPECT_EQ(frame.value, 1);
  EXPECT_EQ(frame.As<HXAPI_FrameInfo>().sourceId, kInContext);
  PushFrame(session, 9, {.seconds = 105, .frameType = MediaFrame::kAudio, .data = "a"}, kPlayback);
  const auto sound = session.TakeEvent(HXAPI_EVENT_SEARCH_AUDIO_FRAME).As<HXAPI_FrameInfo>();
  EXPECT_THAT((std::array{sound.time, sound.endTime}), ElementsAre(105, 0));

  // The same ranges as the answer to a search of type 0: the call returns 0 instead of a count,
  // each range gives one event, and the end follows at once because no frames are due.
  session.server().Reply(kPlayback, 1, Reply(0, results));
  EXPECT_EQ(HXAPI_SearchMetaData(session, &kCamera, 1, 0, 1000), 0);
  events = session.TakeEvents();
  ASSERT_THAT(Codes(events), ElementsAre(24, 24, 13));
  EXPECT_EQ(events[1].data, Le32(kInContext) + Le32(90) + Le32(3 << 24) + Le32(0) + Le32(120) + std::string(36, '\0'));
}

TEST(SearchResults, AStreamThat32BitsSignedDoNotHoldNamesNoRange) {
  const auto result = [](const char* stream) {
    return "<Result Start='90' End='120' Count='2' StreamID='" + std::string(stream) +
           "' Standard='5' Width='64' Height='48'/>";
  };
  Session session(kDevices);
  // The last two stream ids, 2^32 - 1 and 2^31, exceed a signed 32-bit number, so only the first
  // range counts and the total is 2, not 6. Wrapped, 4294967295 would become -1 and, without its
  // sign, 1: the stream of the first camera, whose frame could then be given to the wrong source.
  session.server().Reply(kPlayback, 1,
                         Reply(1, Input("Video", 0, result("1")) + Input("Video", 1, result("4294967295")) +
                                      Input("Video", 1, result("2147483648"))));
  int32_t start = 0;
  int32_t end = 1000;
  EXPECT_EQ(HXAPI_SearchCamera(session, kCamera, &start, &end), 2);
  PushFrame(session, 1, {.seconds = 95}, kPlayback);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SEARCH_FRAME).As<HXAPI_FrameInfo>().sourceId, CameraId(0));
}

TEST(SearchResults, HugeCountsNeitherWrapNorReserve) {
  const std::string result =
      "<Result Start='1' End='2' Count='2147483647' StreamID='-2147483648' Standard='0' Width='1' Height='1'/>";
  Session session(kDevices);
  session.server().Reply(kPlayback, 1, Reply(1, Input("Video", 0, Repeated(result, 50'000))));
  EXPECT_EQ(Search(session), INT32_MAX);
}

TEST(SearchResults, TextsAreStoredUntilTheLastReply) {
  const auto texts = [](const std::string& last, const std::string& lines) {
    // The first Result has no lines and so yields no text. In the second, a Line without a Value
    // becomes an empty line, which makes "a\n\nb\n" out of three elements.
    return Reply(0, "<POSATM " + last + "><Port ID='3'><Result Start='1' StartMilliseconds='2' End='3'/>" +
                        "<Result Start='5' StartMilliseconds='6' End='7' EndMilliseconds='8'>" + lines +
                        "</Result></Port></POSATM>");
  };
  Session session(WithPort(true));
  session.server().On(kPlayback, 1, [&](Peer& peer, const Packet&) {
    peer.Push(texts("Last='0'", "<Line Value='a'/><Line/><Line Value='b'/>"));
    // A reply without a Last attribute counts as the last one. Only Last='0' announces more.
    peer.Push(texts("", "<Line Value='c'/>"));
  });
  std::vector<std::string> seen;
  session.onEvent = [&](const Event& event) {
    if (event.code != HXAPI_EVENT_SERIAL_TEXT) return;
    seen.emplace_back(reinterpret_cast<const char*>(event.value));
    EXPECT_EQ(event.data, Le32(kPort) + Le32(5) + Le64(6) + Le32(7) + Le16(8) + std::string(34, '\0'));
  };
  ASSERT_EQ(HXAPI_SearchMetaData(session, &kPort, 1, 0, 10), 0);
  EXPECT_THAT(Codes(session.TakeEvents()), ElementsAre(38, 38, 13));
  // The search has ended, so this text is reported when it arrives but not stored: index 2 fails
  // below, and 0 and 1 still play the first two.
  session.Push(kPlayback, 2, texts("", "<Line Value='late'/>").payload);
  EXPECT_EQ(HXAPI_SetSerialFrame(session, 1), 0);
  EXPECT_EQ(HXAPI_SetSerialFrame(session, 0), 0);
  EXPECT_EQ(HXAPI_SetSerialFrame(session, 2), -1);
  EXPECT_THAT(seen, ElementsAre("a\n\nb\n", "c\n", "late\n", "c\n", "a\n\nb\n"));
}

TEST(SearchTempFile, IsPrivateAndGoesWithItsFrames) {
  const TempFolder usual;
  const TempFolder chosen;
  // Set before the session is created, because the handle takes the folder from the environment
  // when it starts.
  const ScopedEnv tmpdir("TMPDIR", usual.path().c_str());
  const Recording recording = Seconds(2);
  Session session(kDevices);
  ServeRecordings(session.server(), {recording});
  // A folder that does not exist is refused right away, and a null one stands for the folder from
  // the environment.
  EXPECT_EQ(HXAPI_SetTempfile(session, 0, (chosen / "missing").c_str()), -1);
  EXPECT_EQ(HXAPI_SetTempfile(session, 0, nullptr), 0);
  FetchRecordings(session, {kCamera});
  ASSERT_THAT(FilesIn(usual), SizeIs(1));
  const std::filesystem::path first = FilesIn(usual)[0];
  EXPECT_THAT(first.filename().native(), ::testing::MatchesRegex("hxAPI......"));
  // Only the owner may read or write the recordings. The file holds the bare frame data, one after
  // the other, with nothing in between.
  EXPECT_EQ(std::filesystem::status(first).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(ReadWholeFile(first), recording.frames[0].data + recording.frames[1].data);

  // A live frame replaces the search results: the file goes and its frames can no longer be
  // played.
  PushFrame(session, CameraStream(0), {});
  EXPECT_THAT(FilesIn(usual), IsEmpty());
  EXPECT_EQ(HXAPI_SetFrame(session, 0), HXAPI_NO_SUCH_FRAME);

  // Puts a foreign file at the path the session used before. No later search or cleanup may delete
  // it, so a path must be forgotten once its file is gone.
  WriteWholeFile(first, "somebody else's now");
  EXPECT_EQ(HXAPI_SetTempfile(session, 0, chosen.path().c_str()), 0);
  FetchRecordings(session, {kCamera});
  // The second search removes the first one's file, so the folder never holds more than the
  // current one.
  FetchRecordings(session, {kCamera});
  EXPECT_THAT(FilesIn(chosen), SizeIs(1));
  session.Cleanup();
  EXPECT_THAT(FilesIn(chosen), IsEmpty());
  EXPECT_THAT(FilesIn(usual), ElementsAre(first));
}

TEST(SearchTempFile, OutlivesItsConnectionUntilTheNextServersConfiguration) {
  const TempFolder folder;
  const ScopedEnv tmpdir("TMPDIR", folder.path().c_str());
  Session session(kDevices);
  ServeRecordings(session.server(), {Seconds(2)});
  ASSERT_EQ(FetchRecordings(session, {kCamera}), 2);
  ASSERT_EQ(HXAPI_Close(session), 0);
  // The frame comes from the temporary file, so replay needs no connection. Closing ends neither
  // the file nor the list of stored frames; the next login does.
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 1), 0) << "played after the server went away";
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_PLAYBACK_FRAME), SizeIs(1));

  // The next server has a camera of the same id, which the stored frames must not pass for.
  Server next({.config = ConfigDocument(kDevices)});
  ASSERT_EQ(session.LogIn(next), 0);
  EXPECT_THAT(FilesIn(folder), IsEmpty());
  EXPECT_EQ(HXAPI_SetCompressedFrame(session, 1), -1);
  EXPECT_EQ(HXAPI_SetFrame(session, 0), HXAPI_NO_SUCH_FRAME);
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_PLAYBACK_FRAME), IsEmpty());
}

TEST(SearchTempFile, ARelativeFolderIsTheOneOfTheWorkingFolderWhenItWasSet) {
  const TempFolder before;
  const TempFolder after;
  for (const TempFolder* folder : {&before, &after}) std::filesystem::create_directory(folder->path() / "spool");
  const std::filesystem::path start = std::filesystem::current_path();
  // Through the setter, and through the environment at the handle's start.
  for (const bool bySetter : {true, false}) {
    SCOPED_TRACE(bySetter ? "set" : "environment");
    std::filesystem::current_path(before.path());
    // Created before the session and therefore destroyed after it, so the variable holds for the
    // session's whole life.
    std::optional<ScopedEnv> tmpdir;
    if (!bySetter) tmpdir.emplace("TMPDIR", "spool");
    Session session(kDevices);
    ServeRecordings(session.server(), {Seconds(2)});
    EXPECT_EQ(HXAPI_SetTempfile(session, 0, bySetter ? "spool" : nullptr), 0);
    // The working folder changes between the setting and the search. A relative path kept as given
    // would now lead to the other spool folder, so the file must still appear in the first.
    std::filesystem::current_path(after.path());
    EXPECT_EQ(FetchRecordings(session, {kCamera}), 2);
    EXPECT_THAT(Codes(session.TakeEvents()), ElementsAre(33, 9, 9, 13));
    EXPECT_THAT(FilesIn(after / "spool"), IsEmpty());
    EXPECT_THAT(FilesIn(before / "spool"), SizeIs(1));
  }
  // The working folder belongs to the whole process, so later tests would inherit the change.
  std::filesystem::current_path(start);
}

TEST(SearchTempFile, EachFailureCutsTheSearchShort) {
  constexpr size_t kFrameSize = 2200;
  constexpr uint32_t kFrames = 1010;
  struct Case {
    const char* name;
    int32_t limit;
    uint64_t freeBytes;
    bool folderVanishes;
    uint32_t stored;
    std::vector<intptr_t> failures;
  };
  const Case cases[] = {
      {"within the size", -2, FakeDisk::kEndless, false, kFrames, {}},
      {"the least limit", INT32_MIN, FakeDisk::kEndless, false, kFrames, {}},
      {"size", -1, FakeDisk::kEndless, false, 1000, {HXAPI_TEMPFILE_LIMIT_REACHED}},
      {"free space", 500, 400 << 20, false, 0, {HXAPI_TEMPFILE_LIMIT_REACHED}},
      {"full disk", 0, 5 * kFrameSize + 1, false, 5, {}},
      {"no file", 0, FakeDisk::kEndless, true, 0, {HXAPI_TEMPFILE_NOT_CREATED}},
  };
  Session session(kDevices);
  ServeRecordings(session.server(), {Seconds(kFrames, kFrameSize)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FakeDisk disk(c.freeBytes);
    const TempFolder folder;
    ASSERT_EQ(HXAPI_SetTempfile(session, c.limit, folder.path().c_str()), 0);
    // The folder was there when it was set, so the failure shows up only when the search tries to
    // create its file.
    if (c.folderVanishes) std::filesystem::remove(folder.path());
    // The count is the server's, so it stays at 1010 however few frames can be stored.
    EXPECT_EQ(FetchRecordings(session, {kCamera}), kFrames);

    std::map<int32_t, std::vector<intptr_t>> values;
    for (const Event& event : session.TakeEvents()) values[event.code].push_back(event.value);
    EXPECT_THAT(values[HXAPI_EVENT_SEARCH_FRAME], SizeIs(c.stored));
    EXPECT_EQ(values[HXAPI_EVENT_TEMPFILE_FAILED], c.failures);
    // The end event's value is 0 for a complete search and 1 for one that was cut short.
    EXPECT_THAT(values[HXAPI_EVENT_SEARCH_END], ElementsAre(c.stored < kFrames));
    // With nothing stored, 0 - 1 wraps around in the unsigned type to an index that no frame has,
    // so -1 is expected.
    EXPECT_EQ(HXAPI_SetCompressedFrame(session, c.stored - 1), c.stored > 0 ? 0 : -1);
    EXPECT_EQ(HXAPI_SetCompressedFrame(session, c.stored), -1);
  }

  // A search that needs no file does not inherit the failure.
  EXPECT_EQ(HXAPI_SearchMetaData(session, &kCamera, 1, 1, 2), 0);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_SEARCH_END).value, HXAPI_SEARCH_COMPLETE);
}

TEST(SearchTempFile, LargeFramesStopWithin64MiBOfTheLimit) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  constexpr uint64_t kFrameSize = 3 * kMiB;
  // Eighty frames of 3 MiB make 240 MiB, more than either case allows even with the tolerance of
  // 64 MiB and a frame. They are far fewer than the 1000 after which the small frames were
  // stopped, so the check must also depend on the bytes written.
  constexpr uint32_t kFrames = 80;
  struct Case {
    const char* name;
    int32_t limit;
    uint64_t freeBytes;
    uint64_t room;  ///< What the file may take before the limit is passed.
  };
  const Case cases[] = {
      {"size", -8, FakeDisk::kEndless, 8 * kMiB},
      {"free space", 100, 200 * kMiB, 100 * kMiB},
  };
  // Zeros, which the fake disk keeps as holes.
  Recording recording = Seconds(kFrames);
  for (MediaFrame& frame : recording.frames) frame.data.assign(kFrameSize, '\0');
  Session session(kDevices);
  ServeRecordings(session.server(), {recording});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FakeDisk disk(c.freeBytes);
    const TempFolder folder;
    ASSERT_EQ(HXAPI_SetTempfile(session, c.limit, folder.path().c_str()), 0);
    EXPECT_EQ(FetchRecordings(session, {kCamera}), kFrames);

    std::map<int32_t, std::vector<intptr_t>> values;
    for (const Event& event : session.TakeEvents()) values[event.code].push_back(event.value);
    EXPECT_THAT(values[HXAPI_EVENT_TEMPFILE_FAILED], ElementsAre(HXAPI_TEMPFILE_LIMIT_REACHED));
    EXPECT_THAT(values[HXAPI_EVENT_SEARCH_END], ElementsAre(1));
    // The frame that was refused had been written too.
    const uint64_t written = (values[HXAPI_EVENT_SEARCH_FRAME].size() + 1) * kFrameSize;
    // The lower bound shows that the search was not cut off early, the upper one how far it may
    // overshoot: 8 + 64 + 3 = 75 MiB in the first case and 167 MiB in the second.
    EXPECT_GT(written, c.room);
    EXPECT_LE(written, c.room + 64 * kMiB + kFrameSize);
  }
}

}  // namespace
}  // namespace hx::test
