/*
 * Checks how device sections of configurations and statuses become cameras, streams and events. A
 * configuration is walked device by device, with a device's own inputs before those of its
 * contexts, and replaces the cameras known so far. Statuses are matched against those cameras and
 * add none. The helpers build the XML in small pieces, and the results are read through the
 * exports or, where those show too little, straight from the session's data.
 */
#include "display/window_connection.h"
#include "support/devices.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// Device number 3 sits above the low byte, which is left for the input number.
constexpr uint32_t kDevice = kCameraModule | 0x0300;
// The context sits in the top four bits, so or-ing it onto a camera id gives the same input in
// another context.
constexpr uint32_t kContext1 = 0x10000000;
constexpr uint32_t kContext2 = 0x20000000;

// Reaches the model behind the handle, for the stream table, the aliases and the PTZ details that
// the tests compare directly.
CData& DataOf(Session& session) { return CWindowConnection::From(session).data(); }

/// Device 3 of the camera plug-in.
std::string Device(const std::string& content, const std::string& attributes = "") {
  return "<Devices ID='{CameraPI}'><Device Number='3' " + attributes + ">" + content + "</Device></Devices>";
}

std::string Inputs(std::initializer_list<int> numbers) {
  std::string xml;
  for (const int number : numbers) xml += "<Input Number='" + std::to_string(number) + "'/>";
  return "<Video>" + xml + "</Video>";
}

// Width, height, quality and standard are fixed, so the tests can expect 640 by 480, quality 6 and
// MPEG4 wherever a channel is accepted. The stream number may be negative. The rate is text so
// that malformed values can be passed.
std::string Channel(int number, int stream, const std::string& children = "", const std::string& rate = "7.5") {
  return "<Channel Number='" + std::to_string(number) + "' ID='" + std::to_string(stream) +
         "' Standard='4' Width='640' Height='480' Quality='6' Framerate='" + rate + "'>" + children + "</Channel>";
}

std::string Encoder(const std::string& content) {
  return "<Codec><Encoder Number='0'>" + content + "</Encoder></Codec>";
}

// Gives 0 when no camera or stream matches.
uint32_t SourceOf(Session& session, uint32_t stream) {
  return DataOf(session).cameras.GetSourceIdForStream(stream).value;
}

TEST(Cameras, AreListedByIdWithTheContextsOfAnInputTogether) {
  // The document is out of order on purpose: the encoder device comes first, context 2 stands
  // before context 1, and input 2 appears twice.
  Session session("<Devices ID='{EncoderPI}'><Device Number='1'>" + Inputs({0}) + "</Device></Devices>" +
                  Device("<Context Number='2'>" + Inputs({1}) + "</Context>" + Inputs({2, 1, 2}) +
                         "<Context Number='1'>" + Inputs({1}) + "</Context>"));
  std::vector<uint32_t> primary;
  std::vector<uint32_t> all;
  // The loop runs one step past the count, which accounts for the final 0 in both lists.
  for (int32_t i = 0; i <= HXAPI_NumCameras(session); ++i) primary.push_back(HXAPI_GetCameraId(session, i));
  for (int32_t i = 0; i <= HXAPI_NumMultistreamCameras(session); ++i)
    all.push_back(HXAPI_GetMultistreamCameraId(session, i));
  EXPECT_THAT(primary, ElementsAre(kDevice | 1, kDevice | 2, kEncoderModule | 0x100, 0));
  // The contexts of input 1 come right after it and before input 2. Sorting by the plain id would
  // put them at the end, since the context is in the highest bits.
  EXPECT_THAT(all, ElementsAre(kDevice | 1, kContext1 | kDevice | 1, kContext2 | kDevice | 1, kDevice | 2,
                               kEncoderModule | 0x100, 0));
  // The largest index must not be taken as -1 or wrap round to a valid entry.
  EXPECT_EQ(HXAPI_GetCameraId(session, UINT32_MAX), 0u);

  // A configuration without devices removes the earlier ones, and their ids and streams no longer
  // resolve.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumMultistreamCameras(session), 0);
  EXPECT_EQ(HXAPI_NumDevices(session), 0);
  EXPECT_EQ(HXAPI_GetCameraQuality(session, kDevice | 1), -1);
  EXPECT_EQ(SourceOf(session, kDevice | 1), 0u);
}

TEST(Cameras, ThousandsAreAllFound) {
  Session session(DevicesSection(kMaxCameras));
  ASSERT_EQ(HXAPI_NumCameras(session), static_cast<int32_t>(kMaxCameras));
  for (uint32_t i = 0; i < kMaxCameras; ++i) {
    // Sixteen bytes take "Camera ", up to eight digits and the terminator.
    ExactBuffer name(16);
    ASSERT_EQ(HXAPI_GetCameraId(session, i), CameraId(i));
    ASSERT_EQ(HXAPI_GetCameraName(session, CameraId(i), name, name.size), 0);
    ASSERT_EQ(name.text(), "Camera " + std::to_string(i + 1));
    ASSERT_EQ(SourceOf(session, CameraStream(i)), CameraId(i));
  }
}

TEST(Cameras, IdsComeApartWithoutAHandle) {
  // The id splits into context 3 in the top four bits, device 1 in the second lowest byte and 0x85
  // in the lowest. The parent loses both the context and the 0x80 bit, which leaves input 5.
  EXPECT_EQ(HXAPI_GetParentCameraId(nullptr, 0x30120185), 0x00120105u);
  EXPECT_EQ(HXAPI_GetCamerasDeviceId(nullptr, 0x30120185), 0x00120100u);
  EXPECT_EQ(HXAPI_GetCameraInputNumber(nullptr, 0x30120185), 5);
  EXPECT_EQ(HXAPI_IsPrimary(nullptr, 0x30120185), 0);
  // Being primary depends on the top four bits alone: 0x0F120185 passes although its 0x80 bit is
  // set.
  EXPECT_EQ(HXAPI_IsPrimary(nullptr, 0x0F120185), 1);
}

TEST(Cameras, GettersAnswerForACameraAndForItsDigitalPtzCamera) {
  Session session;
  constexpr uint32_t kAlias = 1;
  constexpr uint32_t kCamera = kDevice | 17;
  // The alias is registered before its camera exists, so the getters have to cope with an alias
  // that leads nowhere yet.
  DataOf(session).cameras.AddAlias({kAlias}, {kCamera});
  EXPECT_EQ(HXAPI_IsPTZEnabled(session, kAlias), 0) << "its source does not exist";
  // Encoder 1 with channel 1 belongs to input 17, as 1 * 16 + 1 = 17. The stream ID -7 is looked
  // up as 7 below. The crop is half of the full width of 10000, so the camera counts as cropped.
  session.ApplyConfig(Device(R"(<Video><Input Number='17' Name='Gate'>
      <OSD Name='1' Time='0' Date='-1' Position='3' FontFace='Courier' Color='NAVY' FontSize='12' FontFamily='74'
           FontStyle='90' FontWeight='92'/></Input></Video><Codec><Encoder Number='1'>)" +
                             Channel(1, -7, "<Crop Left='0' Top='0' Width='5000' Height='10000'/>") +
                             "</Encoder></Codec>"));
  EXPECT_EQ(SourceOf(session, 7), kCamera);
  // A camera id passed in place of a stream leads to itself.
  EXPECT_EQ(SourceOf(session, kCamera), kCamera);

  for (const uint32_t id : {kCamera, kAlias}) {
    // Room counts the terminator: 5 holds "Gate", 4 cuts it to "Gat", and 1 leaves an empty text.
    // Truncation is not an error, so the result stays 0.
    for (const auto& [room, expected] : {std::pair{5u, "Gate"}, {4u, "Gat"}, {1u, ""}, {0u, ""}}) {
      ExactBuffer name(room);
      EXPECT_EQ(HXAPI_GetCameraName(session, id, name, room), 0);
      EXPECT_EQ(name.text(), expected);
    }
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(HXAPI_GetCameraResolution(session, id, &width, &height), 0);
    EXPECT_EQ(std::pair(width, height), std::pair(640u, 480u));
    EXPECT_EQ(HXAPI_GetCameraFormat(session, id), HXAPI_FORMAT_MPEG4);
    // The rate of 7.5 is cut to 7, not rounded.
    EXPECT_EQ(HXAPI_GetCameraFramerate(session, id), 7);
    EXPECT_EQ(HXAPI_GetCameraQuality(session, id), 6);
    EXPECT_EQ(HXAPI_IsCameraEnabled(session, id), 1);
    EXPECT_EQ(HXAPI_IsCropped(session, id), 1);
    // Only the digital camera reports PTZ, as its source has none of its own.
    EXPECT_EQ(HXAPI_IsPTZEnabled(session, id), id == kAlias);
    EXPECT_EQ(HXAPI_IsAnalogPTZ(session, id), 0);
    // A Date of -1 counts as switched on because it isn't zero.
    EXPECT_EQ(HXAPI_GetCameraOSDDisplay(session, id), HXAPI_OSD_NAME | HXAPI_OSD_DATE);
    EXPECT_EQ(HXAPI_GetCameraOSDPosition(session, id), 3);

    ExactBuffer face(4);
    HXAPI_CameraOSDInfo osd{.size = sizeof osd, .fontFace = face, .fontFaceSize = face.size};
    // A short font buffer still gives 0, with the name cut to "Cou". The size field comes back as
    // 8, the room that "Courier" needs with its terminator.
    ASSERT_EQ(HXAPI_GetCameraOSDInfo(session, id, &osd), 0);
    EXPECT_EQ(face.text(), "Cou");
    EXPECT_EQ(std::tuple(osd.fontFaceSize, osd.fontColor, osd.color, osd.flags), std::tuple(8u, 0x80u, 0x80u, 9u));
    EXPECT_EQ(std::tuple(osd.position, osd.fontSize, osd.fontFamily, osd.fontStyle, osd.fontWeight),
              std::tuple(3, 12, 74, 90, 92));
  }

  uint32_t side = 0;
  // A struct larger than the known one is refused, just like a null pointer.
  HXAPI_CameraOSDInfo tooLarge{.size = sizeof tooLarge + 4};
  EXPECT_EQ(HXAPI_GetCameraOSDInfo(session, kCamera, &tooLarge), -1);
  EXPECT_EQ(HXAPI_GetCameraOSDInfo(session, kCamera, nullptr), -1);
  EXPECT_EQ(HXAPI_GetCameraResolution(session, kCamera, &side, nullptr), -1);
  EXPECT_EQ(HXAPI_GetCameraResolution(session, kCamera + 1, &side, &side), -1);
  // Without a buffer the result still tells whether the camera exists: 0 for the known one and -1
  // for its neighbour.
  EXPECT_EQ(HXAPI_GetCameraName(session, kCamera, nullptr, 9), 0);
  EXPECT_EQ(HXAPI_GetCameraName(session, kCamera + 1, nullptr, 9), -1);
}

TEST(Cameras, AMalformedElementCostsOnlyItself) {
  // Each defect should take away just the element it sits in: a section without ID, a device
  // number that isn't a number, an input without a number, an encoder without one, and channels
  // lacking a rate or a complete crop. Channel 1 is well formed but disabled. Encoder 1 holds a
  // sequence without Pages and yields neither picture nor sound.
  Session session("<Devices><Device Number='1'>" + Inputs({0}) + "</Device></Devices>" +
                  "<Devices ID='{CameraPI}'><Device Number='x'>" + Inputs({0}) + "</Device></Devices>" +
                  Device("<Video><Input/></Video>" + Inputs({0, 1, 2, 3, 16}) + R"(<Codec>
      <Encoder Number='1'><Sequence/>)" +
                         Channel(0, 16) + R"(<AudioChannel Number='0'/></Encoder>
      <Encoder>)" + Channel(0, 17) +
                         R"(</Encoder>
      <Encoder Number='0'>
        <Channel Number='0' ID='10' Standard='4' Width='640' Height='480' Quality='6'/>
        <Channel Number='1' ID='11' Standard='4' Width='640' Height='480' Quality='6' Framerate='5' Enabled='0'/>)" +
                         Channel(2, 12, "<Crop Left='0' Top='0' Width='1'/>") + Channel(3, 13) + Channel(9, 19) +
                         "</Encoder></Codec>"));
  EXPECT_EQ(HXAPI_NumDevices(session), 1);
  // All five numbered inputs stay cameras, even those whose channel was dropped.
  EXPECT_EQ(HXAPI_NumCameras(session), 5);
  EXPECT_EQ(HXAPI_NumAudios(session, kDevice), 0);
  for (const uint32_t input : {0, 1, 2, 16}) {
    EXPECT_EQ(HXAPI_GetCameraFormat(session, kDevice | input), -1) << input;
    EXPECT_EQ(HXAPI_IsCameraEnabled(session, kDevice | input), 0) << input;
  }
  for (const uint32_t stream : {10, 11, 12, 16, 17}) EXPECT_EQ(SourceOf(session, stream), 0u) << stream;
  EXPECT_EQ(HXAPI_GetCameraFormat(session, kDevice | 3), 4);
  // Channel 9 has no input in the list, yet its stream is mapped to the id such a camera would
  // have.
  EXPECT_EQ(SourceOf(session, 19), kDevice | 9) << "a stream may lack its camera";
}

TEST(Cameras, AnInputInheritsNothingButWhatItsDeviceSays) {
  // Supported is a bit mask over the inputs: 3 covers inputs 0 and 1 on the device, and 4 covers
  // input 2 in context 1. Presets without an Input apply to input 0, where the later block with 9
  // does not replace the 8.
  Session session(Device(
      R"(<PTZ Enabled='1' Supported='3'>
           <Presets MaxPresets='8'><Preset Number='2' Name='Door'><Tour Position='4'/><Tour/><Tour Position='1'/></Preset>
             <Preset Number='3'/></Presets>
           <Presets Input='0' MaxPresets='9'/><Presets Input='2' MaxPresets='9'/></PTZ>
         <Video><Input Number='0'><DigPTZ><Presets MaxPresets='4'><Preset Number='1' Name='Near'/></Presets></DigPTZ>
           </Input><Input Number='1'/><Input Number='2'/></Video><Codec Deblock='1'><Encoder Number='0'>)" +
      Channel(0, 10, "<Crop Left='1' Top='0' Width='10000' Height='10000'/>") + Channel(1, 11) +
      Channel(2, 12, "<Crop Left='0' Top='0' Width='10000' Height='10000'/>") + "</Encoder></Codec>" +
      "<Context Number='1'><PTZ Supported='4'/>" + Inputs({0, 2}) + "</Context><Context>" + Inputs({5}) +
      "</Context>"));
  // Dereferences the lookup directly, so ask only for ids that the configuration above creates.
  const auto camera = [&](uint32_t bits) { return *DataOf(session).cameras.Find({kDevice | bits}); };

  // A crop counts once it differs from the whole picture. Input 0 starts at Left 1 and is cropped,
  // while input 2 covers 0 to 10000 both ways and is not.
  EXPECT_EQ(std::tuple(camera(0).cropped, camera(1).cropped, camera(2).cropped), std::tuple(true, false, false));
  // Input 2 has a Presets block of its own but no bit in the device's mask, so its maximum stays
  // 0.
  EXPECT_EQ(std::tuple(camera(0).ptz.maxPresets, camera(1).ptz.maxPresets, camera(2).ptz.maxPresets),
            std::tuple(8, 0, 0));
  // The preset without a name is dropped. The tour without a position is skipped, and the others
  // keep their document order.
  ASSERT_EQ(camera(0).ptz.presets.size(), 1u);
  EXPECT_EQ(camera(0).ptz.presets.at(2).name, "Door");
  EXPECT_THAT(camera(0).ptz.presets.at(2).tourPositions, ElementsAre(4, 1));
  EXPECT_EQ(std::tuple(camera(1).ptz.enabled, camera(2).ptz.enabled, camera(1).ptz.inContext),
            std::tuple(true, false, false));
  const auto digital = [&](uint32_t bits) {
    const CameraDigitalPtz& settings = DataOf(session).digitalPtzSettings.Of({kDevice | bits});
    return std::pair(settings.maxPresets, settings.presets.size());
  };
  // Digital presets are stored apart from the mechanical ones, so input 0 has a maximum of 4 here
  // and 8 there.
  EXPECT_EQ(digital(0), std::pair(4, size_t{1}));
  EXPECT_EQ(digital(1), std::pair(0, size_t{0}));

  // The same input in context 1 takes neither the encoder nor the stream nor the presets of the
  // device's own input. Deblock is true because the device's Codec sets it.
  const CameraRecord second = camera(kContext1 | 0);
  EXPECT_EQ(std::tuple(second.encoder, second.standard, second.width, second.streamId),
            std::tuple(-1, -1, 0, kNoStream));
  EXPECT_EQ(std::tuple(second.ptz.enabled, second.ptz.maxPresets, second.deblock), std::tuple(false, 0, true));
  EXPECT_TRUE(camera(kContext1 | 2).ptz.enabled);
  // The Context without a Number was read as context 1.
  EXPECT_TRUE(camera(kContext1 | 5).ptz.inContext);
}

TEST(Cameras, ASequenceDealsChannelsToInputsAndDividesTheRate) {
  const auto sequenced = [](const std::string& pages, const std::string& entries, const std::string& attributes) {
    return Device(Inputs({4, 5, 6}) + Encoder("<Sequence Pages='" + pages + "'>" + entries + "</Sequence>" +
                                              Channel(-3, 10) + Channel(1, 11) + Channel(3, 13)),
                  attributes);
  };
  // The entries are unsorted, two share position 2, and one names input -1, which is no camera.
  const std::string entries =
      "<Entry Position='3' Input='4'/><Entry Position='1' Input='5'/><Entry Position='2' Input='4'/>"
      "<Entry Position='2' Input='6'/><Entry Position='0' Input='-1'/>";
  Session session(sequenced("2", entries, "Standard='PAL'"));
  EXPECT_EQ(std::tuple(SourceOf(session, 10), SourceOf(session, 11), SourceOf(session, 13)),
            std::tuple(kDevice | 5, kDevice | 6, 0u));
  // The channel's own 7.5 is ignored. PAL's 25 frames shared by 2 pages give 12, cut from 12.5.
  EXPECT_EQ(HXAPI_GetCameraFramerate(session, kDevice | 6), 12);
  session.ApplyConfig(sequenced("2", entries, "Standard='pal'"));
  // The standard is matched with its case, so "pal" falls back to 30 frames, or 15 for 2 pages.
  EXPECT_EQ(HXAPI_GetCameraFramerate(session, kDevice | 6), 15);
  session.ApplyConfig(sequenced("0", entries, ""));
  // Zero pages must not lead to a division; the rate is then 0.
  EXPECT_EQ(HXAPI_GetCameraFramerate(session, kDevice | 6), 0);
  session.ApplyConfig(sequenced("1", "", ""));
  EXPECT_EQ(SourceOf(session, 10), 0u);

  // A rate that is negative, not finite or too large for the integer result becomes 0 without
  // costing the camera its stream.
  for (const char* rate : {"-1", "nan", "inf", "2147483647", "1e30"}) {
    session.ApplyConfig(Device(Inputs({0}) + Encoder(Channel(0, INT32_MIN, "", rate))));
    EXPECT_EQ(HXAPI_GetCameraFramerate(session, kDevice), 0) << rate;
    // INT32_MIN has no positive counterpart in 32 signed bits, so the stream number is the
    // unsigned 0x80000000.
    EXPECT_EQ(SourceOf(session, 0x80000000), kDevice);
  }
}

TEST(Cameras, AStatusRaisesTheEventsOfKnownSourcesOnly) {
  // The sequence hands channel 0 to input 5, so a status of that channel has to name input 5 and
  // not input 0.
  Session session(Device(Inputs({0, 5}) +
                         Encoder("<Sequence Pages='1'><Entry Position='0' Input='5'/></Sequence>" + Channel(0, 10) +
                                 "<AudioChannel Number='2'/>") +
                         "<Context Number='1'>" + Inputs({0}) + Encoder(Channel(0, 20)) + "</Context>"));
  session.ApplyStatus(Device(
      R"(<Context Number='1'>)" + Encoder("<Channel Number='0' Time='5' Connected='0'/>") + R"(</Context>
         <Video><Input Number='0' Time='1' Milliseconds='2' Motion='1' Loss='0'/><Input Number='5' Time='1' Loss='1'/>
                <Input Number='9' Time='1' Milliseconds='2' Loss='1'/></Video>)" +
      Encoder(R"(<AudioChannel Number='2' Time='4' Connected='1'/><AudioChannel Number='3' Time='4' Connected='1'/>
                 <Channel Number='0' Time='3' Milliseconds='9' Connected='1' Status='8'/>
                 <Channel Number='0' Connected='1'/><Channel Number='1' Time='3' Connected='1'/>)")));

  using Seen = std::tuple<int32_t, intptr_t, uint32_t, uint32_t, int, int32_t>;
  std::vector<Seen> seen;
  for (const Event& event : session.TakeEvents()) {
    // The event that closes a status carries no source and is left out.
    if (event.code == HXAPI_EVENT_STATUS) continue;
    const auto record = event.As<HXAPI_EventRecord>();
    seen.emplace_back(event.code, event.value, record.sourceId, record.time, record.milliseconds, record.extra);
  }
  // Loss comes before motion for one input, and context 1 comes last although it is written first.
  // Input 5 lacks Milliseconds and raises nothing, whereas the audio channel without them is
  // reported with 0. Without a Time, or for a number that isn't configured, there is no event.
  EXPECT_THAT(
      seen, ElementsAre(Seen{5, 0, kDevice, 1, 2, -1}, Seen{6, 1, kDevice, 1, 2, -1}, Seen{7, 1, kDevice | 5, 3, 9, 8},
                        Seen{7, 1, kDevice | 0x82, 4, 0, -1}, Seen{7, 0, kContext1 | kDevice, 5, 0, -1}));
  EXPECT_EQ(HXAPI_NumCameras(session), 2);
}

TEST(Cameras, TheHostMayCleanUpInTheMiddleOfAStatus) {
  Session session(DevicesSection(4));
  // The first event tears the session down while three more cameras wait in the same document. The
  // walk has to stop there and touch nothing that the cleanup released.
  session.onEvent = [&](const Event&) { session.Cleanup(); };
  session.peer().Push({kStatus, 2, Document(DevicesStatus(4))});
  session.PollUntilClosed();
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_SOURCE_CONNECTION, 1)));
}

TEST(Cameras, RenamingNamesTheCameraAndLeavesTheMirrorAlone) {
  Session session(DevicesSection(1), HXAPI_ROLE_POWER_USER);
  // A null name is refused with -3 and sends nothing, so the request taken below is that of the
  // next call.
  EXPECT_EQ(HXAPI_SetCameraName(session, kContext2 | CameraId(0), nullptr), -3);
  EXPECT_EQ(HXAPI_SetCameraName(session, kContext2 | CameraId(0), "A & \"B\""), 0);
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(R"(<Devices ID="{CameraPI}"><Device Number="1"><Context Number="2">
      <Video><Input Number="0" Name="A &amp; &quot;B&quot;"/></Video></Context></Device></Devices>)"));
  EXPECT_EQ(HXAPI_SetCameraName(session, CameraId(0), "New"), 0);
  // The stored name changes when the server reports it, not when the request goes out.
  EXPECT_EQ(DataOf(session).sources.GetSourceName({CameraId(0)}), "Camera 1");
}

TEST(DeviceListener, TakesPartInTheWalkInOrder) {
  // Writes down the callbacks, and the event handler below writes into the same list, so their
  // order against one another can be compared.
  struct Recorder final : DeviceListener {
    void OnDevicesCleared() override { calls.push_back("cleared"); }
    void OnDeviceStatus(XmlElement, const IpDeviceRecord&, const HXAPI_EventRecord& record) override {
      calls.push_back("status at " + std::to_string(record.time));
    }
    void OnVideoInput(XmlElement input, SourceId camera, const IpDeviceRecord& device) override {
      calls.push_back(device.name + " " + std::string(input.Text("Number")) + "/" + std::to_string(camera.context()));
    }
    void OnDevice(DocumentKind kind, XmlElement, SourceId key, const IpDeviceRecord&) override {
      calls.push_back((kind == DocumentKind::kConfig ? "config " : "status ") + std::to_string(key.deviceNumber()));
    }
    std::vector<std::string> calls;
  } recorder;
  Session session;
  // The listener has to be added before the first document. It is declared ahead of the session
  // and is therefore destroyed after it.
  DataOf(session).devicesParser.AddListener(recorder);
  session.onEvent = [&](const Event& event) { recorder.calls.push_back("event " + std::to_string(event.code)); };
  session.ApplyConfig(Device("<Context Number='1'>" + Inputs({4}) + "</Context>" + Inputs({7}), "Name='Dome'"));
  session.ApplyStatus(
      Device("<Video><Input Number='7' Time='1' Milliseconds='0' Loss='1'/></Video>", "Time='9' Fan='1'"));
  // In the configuration the device's own input 7 and the device itself come before input 4 of the
  // context, though the context is written first. In the status the listener hears of the device
  // before the input's loss event, and OnDevice follows once the inputs are done.
  EXPECT_THAT(recorder.calls, ElementsAre("cleared", "Dome 7/0", "config 3", "Dome 4/1", "event 3", "event 21",
                                          "status at 9", "event 5", "status 3", "event 4"));
}

}  // namespace
}  // namespace hx::test
