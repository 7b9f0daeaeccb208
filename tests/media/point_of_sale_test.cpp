/*
 * Drives receipt searches and live serial text through the HXAPI calls against a scripted server
 * that the session holds. The fixture turns each serial text event into a string such as "3:
 * MILK\nSUM 3\n", and the tests compare the list it collects. Answers have to be registered before
 * the search call, since the handler sends them when the request arrives. Replaying a receipt by
 * index raises the same event and so fills the same list.
 */
#include "support/matchers.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

// The device number sits in the second byte of the id, so this is the device that Config and
// Receipt call 4.
constexpr uint32_t kPort = kSerialModule | 4 << 8;
constexpr int32_t kStart = kClipStart;
constexpr int32_t kEnd = kClipStart + 60;

// `searchable` becomes MaxType: with "1" a text search is sent, with "0" it is refused. Device 5
// has no stream, which makes it a known port that cannot be streamed live.
std::string Config(const std::string& searchable = "1") {
  return DevicesSection(0, {}, {AudioSpec{}}) + "<POSATM ID='{POSPI}' MaxType='" + searchable + R"('/>
      <Serial ID="{SerialPI}"><Input><Device ID="4" StreamID="44"/><Device ID="5"/></Input></Serial>)";
}

/// One receipt of two lines, rung up `second` after the start.
std::string Receipt(int second, bool last) {
  const std::string time = std::to_string(kStart + second);
  return "<POSATM Last='" + std::to_string(last) + "'><Port ID='4'><Result Start='" + time +
         "' StartMilliseconds='1' End='" + time + "' EndMilliseconds='2'><Line Value='MILK'/><Line Value='SUM " +
         std::to_string(second) + "'/></Result></Port></POSATM>";
}

Packet Result(int type, const std::string& sections) {
  return {kPlayback, 2, "<hxDVR Type='" + std::to_string(type) + "'>" + sections + "</hxDVR>"};
}

class PointOfSale : public ::testing::Test {
 protected:
  PointOfSale() {
    session_.onEvent = [this](const Event& event) {
      if (event.code != HXAPI_EVENT_SERIAL_TEXT) return;
      const auto info = event.As<HXAPI_FrameInfo>();
      EXPECT_EQ(std::tuple(info.sourceId, info.milliseconds, info.endMilliseconds), std::tuple(kPort, 1, 2));
      texts_.push_back(std::to_string(info.time - kStart) + ": " + reinterpret_cast<const char*>(event.value));
    };
  }

  void AnswerSearchesWith(std::vector<Packet> packets) {
    session_.server().On(kPlayback, 1, [packets = std::move(packets)](Peer& peer, const Packet&) {
      for (const Packet& packet : packets) peer.Push(packet);
    });
  }

  /// The search ends once, and its two receipts came with it and can be played again.
  void ExpectBothReceipts() {
    EXPECT_EQ(session_.TakeEvent(HXAPI_EVENT_SEARCH_END).value, HXAPI_SEARCH_COMPLETE);
    // The exchange empties the list, so the second comparison sees only replayed texts. Index 1 is
    // played before 0 to show that the index decides, not the order of arrival.
    EXPECT_THAT(std::exchange(texts_, {}), ElementsAre("3: MILK\nSUM 3\n", "7: MILK\nSUM 7\n"));
    EXPECT_EQ(HXAPI_SetSerialFrame(session_, 1), 0);
    EXPECT_EQ(HXAPI_SetSerialFrame(session_, 0), 0);
    EXPECT_EQ(HXAPI_SetSerialFrame(session_, 2), -1);
    EXPECT_THAT(std::exchange(texts_, {}), ElementsAre("7: MILK\nSUM 7\n", "3: MILK\nSUM 3\n"));
  }

  Session session_{Config()};
  std::vector<std::string> texts_;
};

TEST_F(PointOfSale, TextIsSearchedAndPlayedAgain) {
  AnswerSearchesWith({Result(0, Receipt(3, false)), Result(0, Receipt(7, true))});
  // Port 9 is not in the configuration. It is left out of the request and does not make the call
  // fail.
  uint32_t items[2 + HXAPI_SEARCH_TEXT_ITEMS] = {kPort, kSerialModule | 9 << 8};
  HXAPI_PutSearchText(items + 2, "MILK");
  ASSERT_EQ(HXAPI_SearchMetaData(session_, items, std::size(items), kStart, kEnd), 0);
  EXPECT_THAT(session_.TakeRequest(), IsRequest(6, 1, R"(<hxDVR Start="1700000000" End="1700000060" Type="0">
      <POSATM ID="{POSPI}" Value="MILK"><Port ID="4"/></POSATM></hxDVR>)"));
  ExpectBothReceipts();

  session_.ApplyConfig(Config("0"));
  EXPECT_EQ(HXAPI_SearchMetaData(session_, items, std::size(items), kStart, kEnd), -1);
}

TEST_F(PointOfSale, TextAndFramesOfOneSearchBothStayWhicheverComesFirst) {
  const Recording sound = RecordingOf(0, AudioSpec{}, {std::vector<uint8_t>(160, 0xFF)});
  const Packet found = SearchReply({sound});
  const Packet frame = FramePacket(sound.streamId, sound.frames[0], kPlayback);
  const Packet first = Result(1, Receipt(3, false));
  const Packet last = Result(1, Receipt(7, true));
  // In the first order the text is complete before the audio range is known; in the second the
  // frame arrives while text is still due. The call returns 1 both times, for the one audio frame:
  // receipts are not counted.
  for (const auto& answer : {std::vector{first, last, found, frame}, {first, found, frame, last}}) {
    AnswerSearchesWith(answer);
    const uint32_t items[] = {AudioId(0), kPort};
    int32_t start = kStart, end = kEnd;
    EXPECT_EQ(HXAPI_SearchMultiCamera(session_, items, 2, &start, &end), 1);
    ExpectBothReceipts();
    EXPECT_EQ(HXAPI_SetAudioFrame(session_, 0), 0);
  }
}

TEST_F(PointOfSale, LiveTextArrivesOnThePortsStream) {
  EXPECT_EQ(HXAPI_StreamAddCamera(session_, kSerialModule | 5 << 8), -1) << "it has no stream";
  ASSERT_EQ(HXAPI_StreamAddCamera(session_, kPort), 0);
  EXPECT_THAT(session_.TakeRequest(), IsRequest(5, 1, R"(<Add><Stream id="44" ref="1"/></Add>)"));

  // A status can move the port to another stream.
  session_.ApplyStatus(R"(<Serial><Input><Device ID="4" StreamID="45"/></Input></Serial>)");
  // Stream 44 still counts as the port's after the move to 45, so text sent on either one is
  // reported.
  for (const uint32_t stream : {44, 45}) {
    PushFrame(session_, stream, {.frameType = MediaFrame::kNoPicture, .data = "MILK 1.20\r\n"});
    const Event event = session_.TakeEvent(HXAPI_EVENT_DATA_FRAME);
    EXPECT_EQ(event.value, kPort);
    EXPECT_EQ(event.data, "MILK 1.20\r\n");
  }
}

}  // namespace
}  // namespace hx::test
