/*
 * Covers links between an event source and an action, the recordings among them, and the source
 * groups. Configuration XML fills the session, status XML changes states, and the tests compare
 * getters, event order and the change requests that updates send. The repeated theme is that an
 * update is laid over the server's element: what the host did not change, or cannot see, must go
 * back as it came. Numbers too wide for their field must be dropped or refused and not cut, and
 * many cases pick values whose cut form would look valid.
 */
#include "control/events/event_links.h"

#include "support/expat_reader.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::FieldsAre;

// Device 3, input 5, the camera that VideoInput describes in XML.
constexpr uint32_t kCamera = kCameraModule | 3 << 8 | 5;
constexpr uint32_t kTrigger = kSoftTriggerModule | 1;

const std::string kSoftSource = R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers>)";

std::string VideoInput(const std::string& attributes = "") {
  return R"(<Devices ID="{CameraPI}"><Device Number="3"><Video><Input Number="5" )" + attributes +
         "/></Video></Device></Devices>";
}
// An event whose action is a plain video input counts both as a link and as a recording, so it
// shows up in both lists.
std::string Recording(int id, const std::string& attributes = "") {
  return "<Event ID='" + std::to_string(id) + "' " + attributes + ">" + kSoftSource + "<Action>" + VideoInput() +
         "</Action></Event>";
}
std::string Section(const std::string& children) { return R"(<Events ID="{EventPI}">)" + children + "</Events>"; }
// The attributes announce which kinds the server supports, and the supported lists and the
// refusals below depend on them.
std::string Config(const std::string& children) {
  return R"(<Events ID="{EventPI}" SoftTrigger="1" Button="1" AccessControl="true" ContentAge="1" RecordVideo="1"
      OutputPTZ="1">)" +
         children + "</Events>";
}
// One entry spans the whole week: 7 * 24 = 168 hours, with LastHour 167 included.
std::string Week(int value) {
  return "<Schedule><Entry FirstHour='0' LastHour='167' AlarmEnabled='" + std::to_string(value) + "'/></Schedule>";
}

// Passes no association buffer, so it suits links without an association. For others the getter
// reports a missing buffer and the check here fails.
HXAPI_EventLinkInfo ReadLink(HXAPI_Handle handle, int32_t id) {
  HXAPI_EventLinkInfo info{sizeof info, id};
  EXPECT_EQ(HXAPI_GetEventLinkInfo(handle, &info), 0);
  return info;
}

/// Code, value and id of the events that carry an id.
std::vector<std::array<intptr_t, 3>> TakeIdEvents(Host& host) {
  std::vector<std::array<intptr_t, 3>> events;
  for (const Event& event : host.TakeEvents()) {
    // Events are picked by the size of their data: four bytes are taken as an id.
    if (event.data.size() == sizeof(int32_t)) events.push_back({event.code, event.value, event.As<int32_t>()});
  }
  return events;
}

TEST(EventLinks, SupportedKindsFollowTheCapabilities) {
  Session session;
  // The count goes in as the room and comes back as the number of codes, so the vector is cut to
  // it.
  const auto list = [&](auto getter) {
    std::vector<uint32_t> codes(32);
    uint32_t count = 32;
    EXPECT_EQ(getter(session, codes.data(), &count), 0);
    codes.resize(count);
    return codes;
  };
  EXPECT_THAT(list(HXAPI_GetSupportedEventSources), IsEmpty());
  session.ApplyConfig(R"(<Events VideoMotion="1"/>)");
  EXPECT_THAT(list(HXAPI_GetSupportedEventSources), ElementsAre(5, 0));
  session.ApplyConfig(Config(""));
  EXPECT_THAT(list(HXAPI_GetSupportedEventSources), ElementsAre(1, 5, 9, 10, 17, 18, 0));
  EXPECT_THAT(list(HXAPI_GetSupportedHealthEvents), ElementsAre(12, 13));
  EXPECT_THAT(list(HXAPI_GetSupportedEventTargets), ElementsAre(1, 7, 0));
  uint32_t count = 9;
  // A null list is refused, but the needed count is still delivered, here 3 in place of the 9
  // passed in.
  EXPECT_EQ(HXAPI_GetSupportedEventTargets(session, nullptr, &count), -2);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(HXAPI_GetSupportedEventTargets(session, &count, nullptr), -1);
}

TEST(EventLinks, LinksAndRecordingsAreRead) {
  Session session(Config(Recording(9, "PreAlarm='5' Log='1'") + "<Event ID='2'><Any Type='1'/></Event>" +
                         R"(<Event ID="4" PostAlarm="7" AssociationGUID="abc"><Storage ContentAge="1"/>
                            <Schedule><Entry FirstHour="1" LastHour="2" AlarmEnabled="3"/></Schedule></Event>)"));
  // Event 2 has a source that is not recognised, so it is not a link, and asking for it later
  // gives -2. Event 4 has no action and still counts.
  EXPECT_EQ(HXAPI_NumEventLinks(session), 2);
  // Links are sorted by id, so 4 precedes 9 despite the document order. The 0 past the end is also
  // a possible link id, so a loop should go by the count.
  EXPECT_EQ(HXAPI_GetEventLinkId(session, 0), 4);
  EXPECT_EQ(HXAPI_GetEventLinkId(session, 2), 0);

  char guid[4] = "";
  // The 9 in the first hour must be overwritten, which shows that the getter fills hours that no
  // entry names. The association size of 3 is one short for "abc", so the first call returns 1 and
  // writes 4 back, and the next call succeeds.
  HXAPI_EventLinkInfo info{.size = sizeof info, .id = 4, .schedule = {9}, .association = guid, .associationSize = 3};
  EXPECT_EQ(HXAPI_GetEventLinkInfo(session, &info), 1);
  EXPECT_THAT(info, FieldsAre(sizeof info, 4, -1, 7, 0, 9, 0, 12, 0, 0, 0, ::testing::_, guid, 4, 0));
  // Both ends of an entry are included: hours 1 and 2 carry the 3, hours 0 and 3 do not.
  EXPECT_THAT(std::vector(info.schedule, info.schedule + 4), ElementsAre(0, 3, 3, 0));
  EXPECT_EQ(HXAPI_GetEventLinkInfo(session, &info), 0);
  EXPECT_STREQ(guid, "abc");

  info.id = 9;
  // A structure of 220 bytes ends before the association fields, so associationSize keeps its old
  // 4. One byte less is refused.
  info.size = 220;
  EXPECT_EQ(HXAPI_GetEventLinkInfo(session, &info), 0);
  EXPECT_EQ(info.associationSize, 4u);
  info.size = 219;
  EXPECT_EQ(HXAPI_GetEventLinkInfo(session, &info), -1);
  info = {sizeof info, 2};
  EXPECT_EQ(HXAPI_GetEventLinkInfo(session, &info), -2);

  uint32_t v[5] = {};
  EXPECT_EQ(HXAPI_NumLinkRecordings(session), 1);
  EXPECT_EQ(HXAPI_GetLinkRecordingId(session, 0, v, v + 1, v + 2, v + 3, v + 4), 9);
  // The missing PostAlarm is -1, which an unsigned 32-bit output shows as 0xFFFFFFFF. The outputs
  // are optional, as the next call shows.
  EXPECT_THAT(v, ElementsAre(kTrigger, kCamera, 5, 0xFFFFFFFF, 1));
  EXPECT_EQ(HXAPI_GetLinkRecordingId(session, 0, nullptr, nullptr, nullptr, nullptr, nullptr), 9);
  EXPECT_EQ(HXAPI_GetLinkRecordingId(session, -1, v, v, v, v, v), 0);
}

TEST(EventLinks, ChangesArriveInOrderAndARemovedLinkCanStillBeRead) {
  Session first(Config(Recording(1) + Recording(2) + Recording(3) + "<Profile Name='Old'/>"));
  Host host;
  std::vector<std::array<intptr_t, 5>> log;
  // The handler calls back into the interface to record what a host would see at that very moment:
  // whether the link can be read, and how many there are. Event 72 carries no id, so the new link
  // 5 is looked up.
  host.onEvent = [&](const Event& event) {
    if (event.code != 51 && event.code != 72) return;
    HXAPI_EventLinkInfo info{sizeof info, event.code == 51 ? event.As<int32_t>() : 5};
    log.push_back({event.code, event.value, info.id, HXAPI_GetEventLinkInfo(host, &info), HXAPI_NumEventLinks(host)});
  };
  ASSERT_EQ(host.LogIn(first.server()), 0);
  EXPECT_THAT(log, IsEmpty());

  const std::string changed = Config(Recording(5) + Recording(3, "Log='1'") + Recording(2) + Recording(0));
  // The same document is pushed twice, and the second push must report nothing.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(host.Push(4, 2, ConfigDocument(changed)));
  // The removal of link 1 (value 2) comes while the old three links are still in place. By event
  // 72 the four new ones are there. Added links (1) and changed ones (3) then follow in id order,
  // and the unchanged link 2 is silent.
  EXPECT_THAT(log, ElementsAre(ElementsAre(51, 2, 1, 0, 3), ElementsAre(72, 2, 5, 0, 4), ElementsAre(51, 1, 0, 0, 4),
                               ElementsAre(51, 3, 3, 0, 4), ElementsAre(51, 1, 5, 0, 4)));
}

TEST(EventLinks, StatesAreReportedWhenTheyChange) {
  const std::string config = Config(Recording(1) + "<SourceGroup ID='6'/>");
  const std::string status = Section(R"(<SourceGroup ID="6" Alarm="0"/><SourceGroup ID="7" Alarm="1"/>
      <Event ID="1" Triggered="0"/><Event ID="8" Triggered="true"/><Event ID="9"/>)");
  Session session(config);
  session.ApplyStatus(status);
  // A first state is reported even when it is 0. Link 8 is reported although the configuration
  // lacks it, but the unknown group 7 is not. Link events precede group events, although the
  // groups come first in the XML.
  EXPECT_THAT(TakeIdEvents(session), ElementsAre(ElementsAre(49, 0, 1), ElementsAre(49, 1, 8), ElementsAre(73, 0, 6)));
  session.ApplyConfig(config);
  session.ApplyStatus(status);
  // Configured links and groups keep their last state when the configuration is read again, so the
  // repeated status says nothing new about them. Link 8 is not configured and is reported afresh.
  EXPECT_THAT(TakeIdEvents(session), ElementsAre(ElementsAre(49, 1, 8)));
  session.ApplyStatus(Section(R"(<Event ID="1" Triggered="1"/><SourceGroup ID="6" Alarm="1"/>)"));
  EXPECT_THAT(TakeIdEvents(session), ElementsAre(ElementsAre(49, 1, 1), ElementsAre(73, 1, 6)));
}

TEST(EventLinks, RecordingsAreCreatedAndDeleted) {
  Session session(Config(Recording(1) + Recording(2, "AssociationGUID='abc'")));
  // The last argument, 8, goes out as Log 1. The caller gives no schedule, and the request fills
  // the whole week with 3.
  EXPECT_EQ(HXAPI_LinkRecording(session, kTrigger, kCamera, 5, -1, 8), 0);
  EXPECT_EQ(HXAPI_DeleteLinkRecording(session, 1), 0);
  // Event 2 has an association, so this call will not delete it although its action is a
  // recording.
  EXPECT_EQ(HXAPI_DeleteLinkRecording(session, 2), -1);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(IsConfigChange(Section(R"(<Event PreAlarm="5" PostAlarm="-1" Log="1" AssociationGUID="">)" +
                                         kSoftSource + "<Action>" + VideoInput() + "</Action>" + Week(3) + "</Event>")),
                  IsConfigChange(
                      Section(R"(<Event ID="1" PreAlarm="0" PostAlarm="0" Log="0" AssociationGUID="" Delete="1"/>)"))));
}

TEST(EventLinks, WritingALinkBackKeepsWhatTheHostCannotSee) {
  const auto link = [](const std::string& source, const std::string& command) {
    return R"(<Event ID="1" PreAlarm="1" PostAlarm="2" Log="0" AssociationGUID="">)" + source + "<Action><PTZ>" +
           VideoInput(command) + "</PTZ></Action>" + Week(1) + "</Event>";
  };
  const std::string button = VideoInput("Button='1'");
  Session session(Config(link(button, "Parm='-4' Opcode='17'")));
  HXAPI_EventLinkInfo info = ReadLink(session, 1);
  // The structure is not read again between updates, so its changes add up, while each request is
  // still built over the element in the configuration.
  const auto expectSent = [&](const std::string& expected) {
    ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0);
    EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(expected)));
  };
  expectSent(link(button, "Parm='-4' Opcode='17'"));
  // The upper half of targetExtra is now 0, which names no opcode, so the server's 17 stays and
  // just the parameter changes.
  info.targetExtra = 6;
  expectSent(link(button, "Parm='6' Opcode='17'"));
  // Opcode and parameter share one number: 9 << 16 | 6 sends Opcode 9 and Parm 6. The new source
  // has input 0, so the button moves from a video input to the device element itself.
  info.targetExtra = 9 << 16 | 6;
  info.sourceId = kCameraModule | 4 << 8;
  expectSent(link(R"(<Devices ID="{CameraPI}"><Device Number="4" Button="1"/></Devices>)", "Parm='6' Opcode='9'"));
}

TEST(EventLinks, EveryKindOfLinkGoesBackAsTheServerSentIt) {
  const std::string camera = R"(<Devices ID="{CameraPI}"><Device Number="3">)";
  const std::string access = R"(<AccessDevices ID="{VardexPI}"><Device Number="1">)";
  const std::string pos = R"(<POSATM ID="{POSPI}" Alarm="1">)";
  // One entry for each form a source can take here. The index plus one becomes the link's id, so
  // an entry added in the middle renumbers the ones after it.
  const std::string sources[] = {
      R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers>)",
      R"(<TimeTriggers ID="{SoftTriggerPI}"><Input Number="2"/></TimeTriggers>)",
      camera + R"(<Trigger><Input Alarm="0" Number="2"/></Trigger></Device></Devices>)",
      camera + R"(<Video><Input Number="5" Loss="1"/></Video></Device></Devices>)",
      camera + R"(<Context Number="1"><Video><Input Number="5" Motion="1"/></Video></Context></Device></Devices>)",
      camera + R"(<Video><Input Number="5" Button="1"/></Video></Device></Devices>)",
      R"(<Devices ID="{CameraPI}"><Device Number="3" Connected="1"/></Devices>)",
      R"(<Devices ID="{CameraPI}"><Device Number="3" Button="1"/></Devices>)",
      R"(<Devices ID="{CameraPI}"><Device Number="3" Fail="1"/></Devices>)",
      R"(<Devices ID="{CameraPI}"><Device Number="3" PowerSupply="1"/></Devices>)",
      camera + R"(<Codec><Encoder Number="2"><Channel Number="1" Connected="1"/></Encoder></Codec></Device></Devices>)",
      camera +
          R"(<Codec><Encoder Number="2"><AudioChannel Number="1" Connected="1"/></Encoder></Codec></Device></Devices>)",
      pos + R"(<Device ID="4"><Keyword ID="7"/></Device></POSATM>)",
      pos + R"(<Profile ID="2"><Keyword ID="9"/></Profile></POSATM>)",
      R"(<Analytics ID="{CameraPI}"><Device Number="3"><Input Number="5"><Rule ID="4"/></Input></Device></Analytics>)",
      R"(<SourceGroup ID="3"/>)",
      R"(<AutoConnections ID="{StreamPI}"><AutoConnection Number="2"/></AutoConnections>)",
      R"(<Serial ID="{SerialPI}"><Input><Device ID="2" Status="1"/></Input></Serial>)",
      access + R"(<Input ID="2" Alarm="1"/></Device></AccessDevices>)",
      access + R"(<Input ID="2" Alert="1"/></Device></AccessDevices>)",
      R"(<AccessDevices ID="{VardexPI}"><Device Number="1" Connected="1"/></AccessDevices>)",
      R"(<Sensors><Temperature/></Sensors>)",
      R"(<Memory Throttling="1"/>)",
      R"(<Storage ContentAge="1"/>)",
      R"(<Archives ID="{ArchivePI}"/>)",
      R"(<Archives ID="{ArchivePI}" Task="3"/>)",
      R"(<Archives ID="{ArchivePI}" ContentAge="1"/>)",
  };
  // Nine actions are dealt out in turn over the 27 sources, so each is used three times. The empty
  // text stands for a link without a target.
  const std::string actions[] = {
      "<Action>" + camera + R"(<Video><Input Number="5"/></Video></Device></Devices></Action>)",
      "<Action>" + camera + R"(<Audio><Input Number="1"/></Audio></Device></Devices></Action>)",
      "<Action>" + camera + R"(<Trigger><Output Number="2"/></Trigger></Device></Devices></Action>)",
      "<Action>" + camera +
          R"(<Video><Output Number="2"><Input Number="5"/></Output></Video></Device></Devices></Action>)",
      R"(<Action><Notify><Profiles><smtp ID="4"/></Profiles></Notify></Action>)",
      R"(<Action><Archives ID="{ArchivePI}"><Archive UntilDone="1" ID="3"/></Archives></Action>)",
      R"(<Action><Export><Profile ID="2"/></Export></Action>)",
      "<Action><PTZ>" + camera +
          R"(<Video><Input Number="5" Parm="3" Opcode="9"/></Video></Device></Devices></PTZ></Action>)",
      "",
  };
  // Texts with line ends and a tab, an attribute and an element that the library does not know, and a schedule with
  // a value that a host may not set; the odd links have no schedule at all.
  std::vector<std::string> links;
  for (size_t i = 0; i < std::size(sources); ++i) {
    // Line ends and tabs are written as character references because XML parsing turns raw ones
    // inside an attribute into spaces.
    links.push_back(
        "<Event ID='" + std::to_string(i + 1) + "' PreAlarm='1' PostAlarm='2' Log='1' AssociationGUID='' " +
        "Note='a&#13;&#10;b&#9;c'>" + sources[i] + "<Remark Text='x&#10;y'/>" + actions[i % std::size(actions)] +
        (i % 2 == 0 ? "" : "<Schedule><Entry FirstHour='0' LastHour='23' AlarmEnabled='4'/></Schedule>") + "</Event>");
  }
  std::string config = R"(<Events ID="{EventPI}" MaxType="1" Analytics="1" DeviceFailure="1" IPConnection="1"
      AudioConnection="1" DeviceConnection="1" SoftTrigger="1" TimeTrigger="1" HasThrottleAlarms="1" VideoLoss="1"
      VideoMotion="1" InputTrigger="1" PosPort="1" PosProfile="1" Button="1" Temperature="1" HasFanAlarms="1"
      Storage="1" HWMVoltage="1" HWMTemperature="1" HWMFanSpeed="1" Archive="1" ArchiveTask="1" ContentAge="1"
      RecordVideo="1" RecordAudio="1" OutputTrigger="1" OutputVideo="1" Notify="1" VideoRecall="1" PowerSupply="1"
      OutputPTZ="1" SerialConnection="1" SourceGroups="1" AutoConnection="1" AccessControl="1">)";
  for (const std::string& link : links) config += link;
  Session session(config + "</Events>");
  // Stops the test at once if a link was not read, since the loop below asks for them by id.
  ASSERT_EQ(HXAPI_NumEventLinks(session), static_cast<int32_t>(links.size()));
  for (size_t i = 0; i < links.size(); ++i) {
    HXAPI_EventLinkInfo info = ReadLink(session, static_cast<int32_t>(i + 1));
    ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0) << sources[i];
    const Packet request = session.TakeRequest();
    EXPECT_THAT(request, IsConfigChange(Section(links[i]))) << sources[i];
    // Reading the request with a standard XML parser shows that the line ends and the tab went out
    // as references again. Written raw, they would come back as spaces.
    EXPECT_EQ(ExpatAttributeAt(request.payload, "Events/Event", "Note"), "a\r\nb\tc");
  }

  // A change writes only what changed over the server's element.
  HXAPI_EventLinkInfo info = ReadLink(session, 2);
  info.preAlarm = 7;
  // The low byte of the target id is the input number, so replacing it keeps module and device.
  info.targetId = (info.targetId & ~0xFFu) | 6;
  ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0);
  std::string changed = links[1];
  changed.replace(changed.find("PreAlarm='1'"), 12, "PreAlarm='7'");
  // The search includes the closing Audio tag to hit the action's input and not the source's, and
  // 19 is the length of the Input element alone. The note, the remark and the old schedule must
  // stay as they were.
  changed.replace(changed.find("<Input Number=\"1\"/></Audio>"), 19, "<Input Number=\"6\"/>");
  EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(changed)));
}

TEST(EventLinks, TimesTravelWholeOrNotAtAll) {
  // The server keeps 32 bits, signed or not: what it wrote reads as written, a wider number as none.
  Session session(Config(Recording(1, "PreAlarm='2147483647' PostAlarm='2147483648'") +
                         Recording(2, "PreAlarm='4294967295' PostAlarm='4294967296'") +
                         Recording(3, "PreAlarm='-2147483648' PostAlarm='-1'")));
  const auto times = [&](int32_t id) {
    const HXAPI_EventLinkInfo info = ReadLink(session, id);
    return std::pair(info.preAlarm, info.postAlarm);
  };
  // 2147483648 must stay positive and not wrap to a negative number.
  EXPECT_EQ(times(1), std::pair(int64_t{INT32_MAX}, int64_t{1} << 31));
  // 4294967295 is a real time here, not -1. The next number up no longer fits 32 bits and reads as
  // -1, the same as an absent time.
  EXPECT_EQ(times(2), std::pair(int64_t{UINT32_MAX}, int64_t{-1}));
  EXPECT_EQ(times(3), std::pair(int64_t{INT32_MIN}, int64_t{-1}));
  const auto sent = [&] {
    const Packet request = session.TakeRequest();
    return AttributeAt(request.payload, "Events/Event", "PreAlarm") + " " +
           AttributeAt(request.payload, "Events/Event", "PostAlarm");
  };

  // Times that the host leaves alone go back as the server wrote them.
  HXAPI_EventLinkInfo info = ReadLink(session, 2);
  // Changing another field must not touch the times, so even the text that read as -1 is returned
  // unchanged.
  info.log = 1;
  ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0);
  EXPECT_EQ(sent(), "4294967295 4294967296");

  // The host's go out as given while 32 bits hold them, and are refused beyond, where they would stand for others.
  for (const int64_t time : {int64_t{INT32_MAX}, int64_t{1} << 31, int64_t{UINT32_MAX}, int64_t{INT32_MIN}}) {
    // Reads the link afresh so that a turn does not inherit the times of the one before.
    info = ReadLink(session, 1);
    info.preAlarm = time;
    info.postAlarm = time;
    ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0) << time;
    EXPECT_EQ(sent(), std::to_string(time) + " " + std::to_string(time));
  }
  // Cut to 32 bits, these would pass as 0, 5, 2147483647 and 0, which are ordinary times. The
  // check therefore has to happen at full width.
  for (const int64_t time : {int64_t{1} << 32, (int64_t{1} << 32) + 5, int64_t{INT32_MIN} - 1, int64_t{INT64_MIN}}) {
    info = ReadLink(session, 1);
    info.preAlarm = time;
    EXPECT_EQ(HXAPI_UpdateEventLink(session, &info), -1) << time;
    // A fresh copy makes PostAlarm the single fault. The same bad time is then tried on a new
    // link, which has no server element to fall back on.
    info = ReadLink(session, 1);
    info.postAlarm = time;
    EXPECT_EQ(HXAPI_UpdateEventLink(session, &info), -1) << time;
    info.id = HXAPI_NEW_EVENT_LINK;
    EXPECT_EQ(HXAPI_UpdateEventLink(session, &info), -1) << time;
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(EventLinks, TriggerPortsKeepAllEightBitsThereAndBack) {
  const auto device = [](const std::string& trigger) {
    return R"(<Devices ID="{CameraPI}"><Device Number="3"><Trigger>)" + trigger + "</Trigger></Device></Devices>";
  };
  const auto link = [&](int id, const std::string& input, const std::string& output) {
    return "<Event ID='" + std::to_string(id) + "' PreAlarm='1' PostAlarm='2' Log='0' AssociationGUID=''>" +
           device("<Input Alarm='1' Number='" + input + "'/>") + "<Action>" +
           device("<Output Number='" + output + "'/>") + "</Action>" + Week(1) + "</Event>";
  };
  // Links 1 to 3 have ports with the top bit set, from 128 to 255. The other four each have one
  // port outside the byte and are dropped whole, even if the other port is good. 4294967496 is
  // 2^32 + 200 and would pass as port 200 if cut.
  const std::string config = R"(<Events ID="{EventPI}" InputTrigger="1" OutputTrigger="1">)" + link(1, "128", "255") +
                             link(2, "200", "200") + link(3, "255", "128") + link(4, "256", "1") + link(5, "1", "256") +
                             link(6, "-1", "1") + link(7, "1", "4294967496") + "</Events>";
  Session session(config);
  EXPECT_EQ(HXAPI_NumEventLinks(session), 3);
  const std::tuple<int32_t, uint32_t, uint32_t, const char*, const char*> cases[] = {
      {1, 128, 255, "128", "255"}, {2, 200, 200, "200", "200"}, {3, 255, 128, "255", "128"}};
  for (const auto& [id, input, output, inputText, outputText] : cases) {
    HXAPI_EventLinkInfo info = ReadLink(session, id);
    // The port fills the low byte as it is, so 255 gives 0xFF and no bit is set aside as a mark.
    EXPECT_EQ(std::tuple(info.sourceKind, info.sourceId, info.targetKind, info.targetId),
              std::tuple(uint32_t{HXAPI_SOURCE_INPUT_TRIGGER}, kCameraModule | 3 << 8 | input,
                         uint32_t{HXAPI_LINK_OUTPUT_TRIGGER}, kCameraModule | 3 << 8 | output));
    ASSERT_EQ(HXAPI_UpdateEventLink(session, &info), 0);
    EXPECT_THAT(session.TakeRequest(), IsConfigChange(Section(link(id, inputText, outputText))));
  }
}

TEST(EventLinks, AnIdThat32BitsDoNotHoldNamesNoLinkAndNoGroup) {
  // Id 0 is valid and is taken first. Cut to 32 bits, 2^32 and 2^64 would both become 0, and
  // -2147483649 would become 2147483647.
  std::string config = Recording(0) + "<SourceGroup ID='0' Name='first'/>";
  for (const char* id : {"4294967296", "-2147483649", "18446744073709551616"}) {
    config += "<Event ID='" + std::string(id) + "' Log='1'>" + kSoftSource + "<Action>" + VideoInput() +
              "</Action></Event><SourceGroup ID='" + id + "' Name='wide'/>";
  }
  Session session(Config(config));
  EXPECT_EQ(HXAPI_NumEventLinks(session), 1);
  // The wide links carry Log 1 and the wide groups another name, so a 0 here and "first" below
  // show that nothing replaced the originals.
  EXPECT_EQ(ReadLink(session, 0).log, 0u);
  EXPECT_EQ(HXAPI_NumSourceGroups(session), 1);
  HXAPI_SourceGroupInfo group{sizeof group, 0};
  ASSERT_EQ(HXAPI_GetSourceGroupInfo(session, &group), 0);
  EXPECT_STREQ(group.name, "first");
}

TEST(EventLinks, RefusedUpdatesSendNothing) {
  using Info = HXAPI_EventLinkInfo;
  // Each function spoils one field of a link that is otherwise accepted. The kinds include some
  // that the capabilities of Config do not announce. An hour takes at most 3, and the update wants
  // the full structure size although the getter accepts 220.
  void (*const faults[])(Info&) = {
      [](Info& info) { --info.size; },
      [](Info& info) { info.sourceKind = HXAPI_SOURCE_VIDEO_LOSS; },
      [](Info& info) { info.sourceKind = HXAPI_SOURCE_DEFAULT; },
      [](Info& info) { info.sourceKind = HXAPI_SOURCE_HEALTH, info.sourceSubValue = HXAPI_HEALTH_STORAGE; },
      [](Info& info) { info.targetKind = HXAPI_LINK_NOTIFY; },
      [](Info& info) { info.schedule[167] = 4; },
      [](Info& info) { info.association = const_cast<char*>("other"); },
  };
  Session session(Config(Recording(1)));
  const Info good = ReadLink(session, 1);
  for (const auto& fault : faults) {
    Info info = good;
    fault(info);
    EXPECT_EQ(HXAPI_UpdateEventLink(session, &info), -1) << &fault - faults;
  }
  EXPECT_EQ(HXAPI_UpdateEventLink(session, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  // The unspoiled link is accepted, so the refusals above came from the single changes and not
  // from the link itself.
  EXPECT_EQ(HXAPI_UpdateEventLink(session, &good), 0);
}

TEST(EventLinks, IdListsShareOneSectionAndNameEachLinkOnce) {
  XmlDocument document("hxDVR");
  // An empty list must not leave an empty section behind.
  WriteEventIdList(document.root(), {}, hxPlugin());
  EXPECT_FALSE(document.root().Child());
  // The repeated 5 is written once. The second call adds to the section of the first and skips the
  // 2 that is already there, so ids stay in the order of their first appearance.
  WriteEventIdList(document.root(), std::array{5, 2, 5}, hxPlugin());
  WriteEventIdList(document.root(), std::array{2, 1}, hxPlugin());
  EXPECT_EQ(CanonicalXml(document.PrintIndented()),
            CanonicalXml(Document(R"(<Events ID="0"><Event ID="5"/><Event ID="2"/><Event ID="1"/></Events>)")));
}

TEST(SourceGroups, GroupsAndTheirEntriesAreRead) {
  Session session(Config(R"(<SourceGroup ID="8" Name="Doors" Any="1"><Entry><Unknown/></Entry>
      <Entry><Storage Inverse="1"/></Entry><Entry>)" +
                         kSoftSource + "</Entry></SourceGroup><SourceGroup ID='3'/>"));
  EXPECT_EQ(HXAPI_NumSourceGroups(session), 2);
  EXPECT_EQ(HXAPI_GetSourceGroupId(session, 2), 0);
  // Groups are sorted by id, so index 1 is group 8 although it comes first in the XML.
  HXAPI_SourceGroupInfo info{sizeof info, HXAPI_GetSourceGroupId(session, 1)};
  ASSERT_EQ(HXAPI_GetSourceGroupInfo(session, &info), 0);
  // Any gives mode 2, and a group without it has mode 1. The entry with an unknown source is left
  // out, so the count is 2 of 3.
  EXPECT_THAT(info, FieldsAre(sizeof info, 8, 2, ::testing::StrEq("Doors"), 2));
  info.id = 3;
  ASSERT_EQ(HXAPI_GetSourceGroupInfo(session, &info), 0);
  EXPECT_EQ(info.mode, 1u);
  info.id = 4;
  EXPECT_EQ(HXAPI_GetSourceGroupInfo(session, &info), -1);

  HXAPI_SourceGroupItem item{sizeof item, 8, 0};
  ASSERT_EQ(HXAPI_GetSourceGroupItem(session, &item), 0);
  // Index 0 is the second entry of the XML, since the unread one takes no index. A plain Storage
  // source has the health value 3, and the final 1 is its Inverse mark.
  EXPECT_THAT(item, FieldsAre(sizeof item, 8, 0, 9, 0, 3, 1));
  item.index = 1;
  ASSERT_EQ(HXAPI_GetSourceGroupItem(session, &item), 0);
  EXPECT_THAT(item, FieldsAre(sizeof item, 8, 1, 1, kTrigger, 0, 0));
  item.index = 2;
  EXPECT_EQ(HXAPI_GetSourceGroupItem(session, &item), -1);
  EXPECT_EQ(HXAPI_GetSourceGroupItem(session, nullptr), -1);
  EXPECT_EQ(HXAPI_GetSourceGroupInfo(session, nullptr), -1);
}

}  // namespace
}  // namespace hx::test
