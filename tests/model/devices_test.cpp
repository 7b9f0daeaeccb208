#include <ctime>

#include "support/devices.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint32_t kDome = kCameraModule | 0x0400;
constexpr uint32_t kBoard = kEncoderModule | 0x0100;

constexpr const char* kDevices = R"(
  <Devices ID='{EncoderPI}'><Device Number='1' Name='Board' Port='99' Standard='secam' Serial='ab' Button='true'/></Devices>
  <Devices ID='{CameraPI}' Description='Net' DefaultPort='8080' DefaultUsername='root' DefaultPassword='pass'>
    <DeviceSpecificTemplate><Template ID='1'/><Template ID='0'/><Template ID='2'/></DeviceSpecificTemplate>
    <OEM Description='acme' DefaultUsername='admin'/><OEM Description='Best'/>
    <Device Number='4' Name='Dome' OEM='Best' Firmware='1.2.3' Standard='NTSC' ipAddress='10.0.0.4' Port='81'
            username='joe' password='secret' Serial='00:40:7f:ab:cd:ef' Temperature='60' Fan='1' PowerSupply='0'>
      <Video><Output Number='2' Name='Spot'/><Output Name='none'/><Output Number='1'/></Video>
      <Audio><Input Number='19' Name='Lobby' Output='1'/><Input Number='3'/></Audio>
      <Codec><Encoder Number='1'>
        <AudioChannel Number='3' Enabled='1' Standard='5' SampleRate='8000' BitRate='32000' BufSizeSamples='320' ID='7'/>
      </Encoder></Codec>
    </Device>
    <Device Number='2' Name='Bullet' ipAddress='10.0.0.2' Port='80' Serial='00407fabcdef'/>
    <Device Number='9' Enabled='0' ipAddress='10.0.0.9' Port='80'><Video><Input Number='0'/></Video></Device>
    <Device Number='30' Enabled='0' ipAddress=''/>
  </Devices>)";

using TextGetter = int32_t (*)(HXAPI_Handle, uint32_t, char*, uint32_t);

TEST(Devices, TextsAreCutToTheirBuffers) {
  Session session(kDevices);
  const std::tuple<TextGetter, uint32_t, const char*> cases[] = {
      {HXAPI_GetDeviceName, kDome, "Net Dome"},
      {HXAPI_GetDeviceName, kBoard, "Board"},
      {HXAPI_GetDeviceName, kDome | 1, nullptr},
      {HXAPI_GetType, 0x10000000 | kDome | 0x81, "Best"},
      {HXAPI_GetType, kCameraModule | 0x0200, "Net"},
      {HXAPI_GetDeviceModel, kDome, "Dome"},
      {HXAPI_GetDeviceIP, kDome, "10.0.0.4"},
      {HXAPI_GetDeviceSerial, kDome, "00:40:7f:ab:cd:ef"},
      {HXAPI_GetDeviceSerialCanonical, kDome, "00-40-7F-AB-CD-EF"},
      {HXAPI_GetDeviceSerialCanonical, kCameraModule | 0x0200, "00-40-7F-AB-CD-EF"},
      {HXAPI_GetDeviceSerialCanonical, kBoard, nullptr}};
  for (const auto& [get, id, expected] : cases) {
    EXPECT_EQ(get(session, id, nullptr, 9), expected ? 0 : -1) << id;
    for (uint32_t room = 1; expected && room < 20; ++room) {
      ExactBuffer buffer(room);
      EXPECT_EQ(get(session, id, buffer, room), 0);
      EXPECT_EQ(buffer.text(), std::string(expected).substr(0, room - 1));
    }
  }
}

TEST(Devices, SizedTextsComeWholeOrNotAtAll) {
  Session session(kDevices);
  session.ApplyStatus("<Devices ID='{CameraPI}'><Device Number='4' Fail='1' Message='No route'/></Devices>");
  struct Case {
    int32_t (*get)(HXAPI_Handle, uint32_t, char*, uint32_t*);
    uint32_t id;
    std::string text;
    int32_t tooSmall, noBuffer, unknown;
  };
  for (const Case& c : {Case{HXAPI_GetDeviceFirmware, kDome, "1.2.3", -1, 0, -1},
                        Case{HXAPI_GetDeviceMessage, kDome, "No route", 1, 1, -2},
                        Case{HXAPI_GetVideoOutputName, kDome | 2, "Spot", 1, 1, -1},
                        Case{HXAPI_GetVideoOutputName, kDome | 9, "", 1, 1, -1}}) {
    SCOPED_TRACE(c.text);
    uint32_t needed = 0;
    EXPECT_EQ(c.get(session, c.id, nullptr, &needed), c.noBuffer);
    ASSERT_EQ(needed, c.text.size() + 1);
    ExactBuffer exact(needed);
    ExactBuffer small(needed - 1);
    EXPECT_EQ(c.get(session, c.id, exact, &exact.size), 0);
    EXPECT_EQ(exact.text(), c.text);
    EXPECT_EQ(c.get(session, c.id, small, &small.size), c.tooSmall);
    EXPECT_EQ(std::pair(small.text(), small.size), std::pair(std::string(needed - 1, '?'), needed));
    EXPECT_EQ(c.get(session, c.id, exact, nullptr), -1);
    EXPECT_EQ(c.get(session, c.id + 0x100, exact, &exact.size), c.unknown);
  }
}

TEST(Devices, ListsAndValues) {
  Session session(kDevices);
  EXPECT_EQ(HXAPI_NumDevices(session), 3);
  EXPECT_THAT((std::array{HXAPI_GetDeviceId(session, 0), HXAPI_GetDeviceId(session, 1), HXAPI_GetDeviceId(session, 2),
                          HXAPI_GetDeviceId(session, 3)}),
              ElementsAre(kCameraModule | 0x0200, kDome, kBoard, 0));
  const std::pair<int32_t (*)(HXAPI_Handle, uint32_t), std::array<int32_t, 3>> cases[] = {
      {HXAPI_IsDeviceEnabled, {1, 1, 0}},
      {HXAPI_GetDevicePort, {81, -1, -1}},
      {HXAPI_GetDeviceVideoStandard, {1, 3, -1}},
      {HXAPI_GetDeviceAlarms, {20, 3, 0}},
      {HXAPI_NumAudios, {2, 0, 0}},
      {HXAPI_NumVideoOutputs, {2, 0, 0}}};
  for (const auto& [get, expected] : cases) {
    EXPECT_EQ((std::array{get(session, kDome), get(session, kBoard), get(session, kDome | 1)}), expected);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(HXAPI_GetAudioId(session, kDome, i), (std::array{kDome | 0x83, kDome | 0x93, 0u}[i]));
    EXPECT_EQ(HXAPI_GetVideoOutputId(session, kDome, i), (std::array{kDome | 1, kDome | 2, 0u}[i]));
  }
}

/// All that the getters and a status's temperature alarm tell of camera device 4.
std::vector<std::string> DomeAsSeen(Session& session) {
  std::vector<std::string> seen;
  char text[32] = "";
  for (const TextGetter get : {HXAPI_GetDeviceName, HXAPI_GetDeviceModel, HXAPI_GetDeviceIP, HXAPI_GetDeviceSerial}) {
    text[0] = 0;
    seen.push_back(std::to_string(get(session, kDome, text, sizeof text)) + text);
  }
  uint32_t size = sizeof text;
  text[0] = 0;
  seen.push_back(std::to_string(HXAPI_GetDeviceFirmware(session, kDome, text, &size)) + text);
  char user[16] = "";
  char password[16] = "";
  uint32_t userSize = sizeof user;
  uint32_t passwordSize = sizeof password;
  const int32_t credentials = HXAPI_GetDeviceCredentials(session, kDome, user, &userSize, password, &passwordSize);
  seen.push_back(std::to_string(credentials) + user + "/" + password);
  for (const auto get :
       {HXAPI_IsDeviceEnabled, HXAPI_GetDevicePort, HXAPI_GetDeviceVideoStandard, HXAPI_GetDeviceAlarms,
        HXAPI_NumAudios, HXAPI_NumVideoOutputs, HXAPI_NumInputTriggers, HXAPI_NumOutputTriggers, HXAPI_IsPoeDevice}) {
    seen.push_back(std::to_string(get(session, kDome)));
  }
  session.TakeEvents();
  session.ApplyStatus("<Devices ID='{CameraPI}'><Device Number='4' Temperature='50'/></Devices>");
  for (const Event& event : session.TakeEvents(HXAPI_EVENT_DEVICE_TEMPERATURE)) {
    seen.push_back("too hot: " + std::to_string(event.value));
  }
  return seen;
}

TEST(Devices, ADeviceListedTwiceHasOnlyWhatItsLastListingSays) {
  const std::string first = R"(<Device Number='4' Name='Dome' OEM='Best' Firmware='1.2.3' Standard='NTSC'
      ipAddress='10.0.0.4' Port='81' username='joe' password='secret' Serial='ab' Temperature='60' Fan='1' Button='1'>
      <Video><Output Number='2' Name='Spot'/></Video><Audio><Input Number='19' Name='Lobby'/></Audio>
      <Codec><Encoder Number='1'><AudioChannel Number='3' Enabled='1' SampleRate='8000'/></Encoder></Codec>
      <Trigger Inputs='1'><Input Name='Door'/><Output Number='4' Name='Siren'/></Trigger>
      <PoE MaxPower='370' Rows='1' Cols='1'><Port Number='1' Name='Dock'/></PoE></Device>)";
  const auto section = [](const std::string& devices) { return "<Devices ID='{CameraPI}'>" + devices + "</Devices>"; };
  Session firstAlone(section(first));
  for (const std::string last : {"<Device Number='4' Name='Bare' ipAddress='10.0.0.5'/>", "<Device Number='4'/>"}) {
    Session twice(section(first + last));
    Session lastAlone(section(last));
    const std::vector<std::string> seen = DomeAsSeen(lastAlone);
    EXPECT_EQ(DomeAsSeen(twice), seen) << last;
    EXPECT_NE(DomeAsSeen(firstAlone), seen);
  }
}

TEST(Devices, AudioInfo) {
  Session session(kDevices);
  ExactBuffer name(4);
  HXAPI_AudioInfo info{.size = sizeof info, .name = name, .nameSize = name.size};
  ASSERT_EQ(HXAPI_GetAudioInfo(session, kDome | 0x93, &info), 0);
  EXPECT_EQ(name.text(), "Lob");
  EXPECT_EQ(std::tuple(info.nameSize, info.flags, info.format, info.sampleRate, info.bitRate, info.bufferSamples),
            std::tuple(6u, 7u, 5, 8000u, 32000u, 320u));
  info.name = nullptr;
  ASSERT_EQ(HXAPI_GetAudioInfo(session, kDome | 0x83, &info), 0);
  EXPECT_EQ(std::pair(info.flags, info.format), std::pair(2u, -1));
  EXPECT_EQ(HXAPI_GetAudioInfo(session, kDome | 0x84, &info), -1);
  EXPECT_EQ(HXAPI_GetAudioInfo(session, kDome | 0x83, nullptr), -1);
  --info.size;
  EXPECT_EQ(HXAPI_GetAudioInfo(session, kDome | 0x83, &info), -1);
}

TEST(Devices, CredentialsAreDeliveredIndependently) {
  Session session(kDevices);
  ExactBuffer user(3);
  ExactBuffer password(7);
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kDome, user, &user.size, password, &password.size), -1);
  EXPECT_EQ(user.text() + password.text(), "???secret");
  ExactBuffer room(user.size);
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kDome, room, &room.size, nullptr, &password.size), 0);
  EXPECT_EQ(room.text(), "joe");
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kDome, room, &room.size, password, nullptr), -1);
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kBoard, room, &room.size, password, &password.size), -1);
}

TEST(Devices, DisabledOnesNeedTheCoreFlag) {
  Session session(kDevices);
  EXPECT_EQ(HXAPI_SetCoreFlags(session, 5), 0u);
  EXPECT_EQ(HXAPI_SetCoreFlags(session, HXAPI_CORE_KEEP_DISABLED_DEVICES), 5u);
  EXPECT_EQ(HXAPI_NumCameras(session), 0);
  session.ApplyConfig(kDevices);
  EXPECT_EQ(HXAPI_NumDevices(session), 5);
  EXPECT_EQ(HXAPI_GetCameraId(session, 0), kCameraModule | 0x0900);
  EXPECT_EQ(HXAPI_IsDeviceEnabled(session, kCameraModule | 0x0900), 0);
}

TEST(Devices, PluginsAreSortedAndMakersInheritTheirDefaults) {
  Session session(kDevices);
  std::vector<std::string> seen;
  for (int32_t i = 0; i < HXAPI_NumDevicePlugins(session); ++i) {
    HXAPI_DevicePluginInfo info{.size = sizeof info};
    ASSERT_EQ(HXAPI_GetDevicePlugin(session, &info, i), 1);
    ExactBuffer description(info.descriptionSize), user(info.defaultUsernameSize), password(info.defaultPasswordSize);
    info.description = description;
    info.defaultUsername = user;
    info.defaultPassword = password;
    ASSERT_EQ(HXAPI_GetDevicePlugin(session, &info, i), 0);
    EXPECT_EQ(std::tuple(info.defaultPort, info.kind, info.templateCount), std::tuple(8080, 1, 2u));
    seen.push_back(description.text() + " " + user.text() + " " + password.text());
  }
  EXPECT_THAT(seen, ElementsAre("Best admin pass", "Net root pass", "acme admin pass"));

  HXAPI_DevicePluginInfo info{.size = offsetof(HXAPI_DevicePluginInfo, kind) - 1};
  EXPECT_EQ(HXAPI_GetDevicePlugin(session, &info, 3), -1);
  EXPECT_EQ(HXAPI_GetDevicePlugin(session, nullptr, 0), -1);
  for (const auto& filled : {std::tuple(0, 0), std::tuple(8080, 0)}) {
    EXPECT_EQ(HXAPI_GetDevicePlugin(session, &info, 0), 1);
    EXPECT_EQ(std::tuple(info.defaultPort, info.kind), filled);
    ++info.size;
  }
  info.size = offsetof(HXAPI_DevicePluginInfo, templateCount);
  HXAPI_GetDevicePlugin(session, &info, 0);
  EXPECT_EQ(std::pair(info.kind, info.templateCount), std::pair(1, 0u));
}

TEST(Devices, AStatusRaisesItsEventsInOrderEachWithARecordOfItsOwn) {
  Session session(kDevices);
  session.ApplyStatus(R"(<Devices ID='{CameraPI}'>
      <Device Number='4' Connected='0' Status='12' PowerSupply='1' Fan='x' Fail='2' Message='Hot' Button='1' Temperature='61'
              Time='100' Milliseconds='5'/>
      <Device Number='5' Fan='1'/><Device Number='2' Enabled='0' Fan='1'/>
      <Device Number='4' Temperature='60' Fail='0' Connected='-1'/><Device Number='4' Connected='1'/></Devices>)");
  using Seen = std::tuple<int32_t, intptr_t, uint32_t, int, int, int, int32_t>;
  std::vector<Seen> seen;
  for (const Event& event : session.TakeEvents()) {
    if (event.code == HXAPI_EVENT_STATUS) continue;
    const auto record = event.As<HXAPI_EventRecord>();
    EXPECT_EQ(record.sourceId, kDome);
    seen.emplace_back(event.code, event.value, record.time, record.milliseconds, record.kind, record.flags,
                      record.extra);
  }
  EXPECT_EQ(seen, (std::vector<Seen>{{14, 1, 100, 5, 0, 0, 0},
                                     {18, 1, 100, 5, 0, 0, 0},
                                     {16, 2, 100, 5, 0, 1, 0},
                                     {21, 0, 100, 5, 0, 0, 0},
                                     {54, 1, 100, 5, 0, 0, 0},
                                     {7, 0, 100, 5, 1, 0, 12},
                                     {14, 0, 0, 0, 0, 0, 0},
                                     {16, 0, 0, 0, 0, 0, 0},
                                     {7, 1, 0, 0, 1, 0, -1}}));
}

constexpr HXAPI_DeviceSettings kNew{.address = "10.0.0.4", .port = 82, .username = "u", .password = "p", .enabled = -1};

TEST(DeviceRequests, AddUpdateAndDeleteSendTheWholeRecord) {
  Session session(kDevices);
  const HXAPI_DeviceSettings user{.username = "ann", .enabled = -1};
  const HXAPI_DeviceSettings rest{.address = "10.1.1.1", .port = 443, .password = "", .enabled = 0};
  EXPECT_EQ(HXAPI_AddDevice(session, &kNew, "ACME"), kCameraModule | 0x0A00) << "above the disabled device";
  EXPECT_EQ(HXAPI_UpdateDevice(session, kDome, &user), 0);
  EXPECT_EQ(HXAPI_UpdateDevice(session, kDome, &rest), 0);
  EXPECT_EQ(HXAPI_DeleteDevice(session, kCameraModule | 0x0900), 0);
  const auto sends = [](const std::string& attributes) {
    return IsConfigChange("<Devices ID='{CameraPI}'><Device " + attributes + "/></Devices>");
  };
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          sends("Number='10' ipAddress='10.0.0.4' Port='82' password='p' username='u' Enabled='1' OEM='acme'"),
          sends("Number='4' ipAddress='10.0.0.4' Port='81' password='secret' username='ann' Enabled='1' OEM='Best'"),
          sends("Number='4' ipAddress='10.1.1.1' Port='443' password='' username='joe' Enabled='0' OEM='Best'"),
          sends("Number='9' ipAddress='' Port='0' password='' username='' Enabled='0' OEM=''")));
}

TEST(DeviceRequests, ANewDeviceGetsTheNumberAboveTheHighest) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"", 2},
      {"<Device Number='254'/><Device Number='7'/>", 255},
      {"<Device Number='255'/>", 0},
      {"<Device Number='255' Enabled='0' ipAddress='a'/>", 0},
      {"<Device Number='255' Enabled='0'/>", 2},
      {"<Device Number='5' Enabled='0' ipAddress='10.0.0.4' Port='82'/>", 6},
      {"<Device Number='5' ipAddress='10.0.0.4' Port='82'/>", 0}};
  Session session;
  for (const auto& [devices, number] : cases) {
    session.ApplyConfig(std::string("<Devices ID='{CameraPI}' Description='Net'>") + devices + R"(</Devices>
        <Devices ID='{EncoderPI}'><Device Number='99' ipAddress='10.0.0.4' Port='82'/></Devices>)");
    EXPECT_EQ(HXAPI_AddDevice(session, &kNew, "Net"), number ? kCameraModule | number << 8 : 0) << devices;
    EXPECT_EQ(session.TakeRequests().size(), number ? 1u : 0u) << devices;
  }
}

TEST(DeviceRequests, BadArgumentsSendNothing) {
  Session session(kDevices);
  const HXAPI_DeviceSettings noPassword{.address = "a", .username = "u"};
  EXPECT_EQ(HXAPI_AddDevice(session, &noPassword, "Net"), 0u);
  EXPECT_EQ(HXAPI_AddDevice(session, &kNew, "Other"), 0u);
  EXPECT_EQ(HXAPI_AddDevice(session, &kNew, nullptr), 0u);
  EXPECT_EQ(HXAPI_AddDevice(session, nullptr, "Net"), 0u);
  EXPECT_EQ(HXAPI_UpdateDevice(session, kDome | 1, &kNew), -1);
  EXPECT_EQ(HXAPI_UpdateDevice(session, kDome, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(DeviceRequests, ARefusedGetterLeavesTheSizesAlone) {
  Session session(kDevices, HXAPI_ROLE_USER_ADMIN);
  uint32_t size = 0;
  EXPECT_EQ(HXAPI_GetDeviceCredentials(session, kDome, nullptr, &size, nullptr, &size), -1);
  EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kCameraModule | 1, 0, 0, nullptr, &size), -2);
  EXPECT_EQ(size, 0u);
}

TEST(CameraDetection, AScanIsAskedForWithTheTime) {
  Session session("<Detection SupportsIncremental='1'/>");
  EXPECT_EQ(HXAPI_SupportsIncrementalScan(session), 1);
  for (const auto& [flag, alarm] : {std::pair{0, "1"}, {7, "0"}}) {
    ASSERT_EQ(HXAPI_DetectIPCameras(session, flag), 0);
    const Packet request = session.TakeRequest();
    const std::string time = AttributeAt(request.payload, "IPCamDetect/Rescan", "Time");
    EXPECT_NEAR(std::stod(time), static_cast<int32_t>(std::time(nullptr)), 120);
    EXPECT_THAT(request,
                IsRequest(kStatus, 1,
                          Envelope("<IPCamDetect ID='{IPCamDetectPI}'><Rescan Time='" + time +
                                   "' Milliseconds='0' Timeout='0' Action='0' Alarm='" + alarm + "'/></IPCamDetect>")));
  }
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_SupportsIncrementalScan(session), 0);
}

TEST(CameraDetection, ResultsComeAsAdaptersAndThenCameras) {
  Session session;
  std::vector<std::string> seen;
  const auto note = [&](std::initializer_list<const char*> texts, int64_t number) {
    std::string& line = seen.emplace_back();
    for (const char* text : texts) line.append(text ? text : "null").append(" ");
    line += std::to_string(number);
  };
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_DETECTION_ADAPTERS) {
      const auto list = event.As<HXAPI_DetectionAdapterList>();
      note({"adapters", std::to_string(event.value).c_str()}, list.detectedAt);
      for (const auto& a : std::span(list.adapters, list.count)) note({a.address, a.mac}, a.last);
    } else if (event.code == HXAPI_EVENT_DETECTED_CAMERAS) {
      const auto list = event.As<HXAPI_DetectedCameraList>();
      note({list.cameras ? "cameras" : nullptr, std::to_string(event.value).c_str()}, list.detectedAt);
      for (const auto& c : std::span(list.cameras, list.count)) {
        note({c.name, c.mac, c.ip, c.model, c.firmware, c.maker, c.adapter}, c.addressable);
      }
    }
  };
  session.ApplyStatus("<Detection><Axis name='no ID'/></Detection>");
  session.ApplyStatus(R"(<Detection ID='1' Last='0' DetectedAt='-5'>
      <Axis name='n' mac='m' ip='i' model='o' firmware='f' oem='' adapter='10.0.0.1' Addressable='2'/>
      <Status><Adapter Address='a' MAC='0-1' Last='1'/><Adapter Address='b' Last='1'/><Adapter Address='c' MAC='2'/>
              <Adapter MAC='3' Last='1'/><Adapter Address='d' MAC='4-5-6' Last='0'/></Status>
      <Other oem='Arecont'/><axis adapter=''/></Detection>)");
  session.ApplyStatus("<Detection ID='1'/>");
  // The time reads as the server wrote it, signed or not; a wider one is none.
  for (const char* time : {"2147483648", "4294967295", "4294967296"}) {
    session.ApplyStatus("<Detection ID='1' DetectedAt='" + std::string(time) + "'/>");
  }
  EXPECT_THAT(
      seen, ElementsAre("adapters 1 -5", "a 0:1 1", "d 4:5:6 0", "cameras 0 -5", "n m i o f AXIS VAPIX 10.0.0.1 1",
                        "null null null null null Arecont Vision 0.0.0.0 0", "null null null null null axis 0.0.0.0 0",
                        "null 1 0", "null 1 2147483648", "null 1 4294967295", "null 1 0"));
}

}  // namespace
}  // namespace hx::test
