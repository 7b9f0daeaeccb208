#include <ctime>

#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint32_t kDevice = kCameraModule | 3 << 8;
constexpr uint32_t Soft(uint32_t number) { return kSoftTriggerModule | number; }
constexpr uint32_t Timed(uint32_t number) { return 1 << 28 | Soft(number); }

std::string SoftSection(const std::string& inputs) {
  return R"(<SoftTriggers ID="{SoftTriggerPI}">)" + inputs + "</SoftTriggers>";
}
std::string TimeSection(const std::string& inputs) {
  return R"(<TimeTriggers ID="{SoftTriggerPI}">)" + inputs + "</TimeTriggers>";
}
std::string DeviceSection(const std::string& trigger) {
  return R"(<Devices ID="{CameraPI}"><Device Number="3">)" + trigger + "</Device></Devices>";
}

const std::string kConfig =
    DeviceSection(R"(<Trigger Inputs="2"><Input Name="Door"/><Input Name="Window"/><Input Name="Beyond"/>
        <Output Number="4" Name="Siren" Relay="1"/><Output Number="1" Name="Lamp" NormallyLow="1"/></Trigger>)") +
    SoftSection(R"(<Input Number="2" Name="Panic" AssociationGUID="abc"/><Input Number="1" Name="Gate"/>
        <Input Number="9"/>)") +
    TimeSection(R"(<Input Number="1" Name="Night" Start="10" End="20" Days="127"/><Input Number="2" Name="Noon"/>
        <Input Number="3" Name="Dusk"/>)");

/// Records the change notices of triggers as text.
void LogNotices(Host& host, std::vector<std::string>& log) {
  host.onEvent = [&log](const Event& event) {
    const std::string code = std::to_string(event.code) + " ";
    if (event.code == 39 || event.code == 43) {
      const auto notice = event.As<HXAPI_TriggerNameNotice>();
      log.push_back(code + std::to_string(notice.id & 0xFFFF) + " " + notice.name +
                    (notice.nameChanged ? " renamed" : "") + (notice.confirmed ? " mine" : ""));
    } else if (event.code == 44 || event.code == 45) {
      log.push_back(code + std::to_string(event.value - Timed(0)));
    }
  };
}

TEST(Triggers, GettersAnswerFromTheConfiguration) {
  Session session(kConfig);
  char text[8] = "";
  EXPECT_EQ(HXAPI_NumSoftTriggers(session), 2);
  EXPECT_EQ(HXAPI_GetSoftTriggerId(session, 0), Soft(1));
  EXPECT_EQ(HXAPI_GetSoftTriggerId(session, 2), 0xFFFFFFFF);
  EXPECT_EQ(HXAPI_GetSoftTriggerName(session, Soft(2), text, 4), 0);
  EXPECT_STREQ(text, "Pan");
  EXPECT_EQ(HXAPI_GetSoftTriggerName(session, Soft(9), text, 4), -1);
  EXPECT_EQ(HXAPI_GetSoftTriggerGuid(session, Soft(2), text, 3), 4);
  EXPECT_EQ(HXAPI_GetSoftTriggerGuid(session, Soft(2), text, 4), 0);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(HXAPI_GetSoftTriggerGuid(session, Soft(1), text, 4), -2);
  EXPECT_EQ(HXAPI_GetSoftTriggerGuid(session, Soft(9), text, 4), -1);

  EXPECT_EQ(HXAPI_NumTimeTriggers(session), 3);
  EXPECT_EQ(HXAPI_GetTimeTriggerId(session, 3), 0u);
  HXAPI_TimeTriggerInfo time{sizeof time, HXAPI_GetTimeTriggerId(session, 0), text, 4};
  ASSERT_EQ(HXAPI_GetTimeTriggerInfo(session, &time), 0);
  EXPECT_THAT(time, ::testing::FieldsAre(sizeof time, Timed(1), ::testing::StrEq("Nig"), 6, 127, 10, 20));
  --time.size;
  EXPECT_EQ(HXAPI_GetTimeTriggerInfo(session, &time), -1);

  EXPECT_EQ(HXAPI_NumInputTriggers(session, kDevice), 2);
  EXPECT_EQ(HXAPI_GetInputTriggerName(session, kDevice, 0, text, 8), -1);
  EXPECT_EQ(HXAPI_GetInputTriggerName(session, kDevice, 1, text, 8), 0);
  EXPECT_STREQ(text, "Door");
  EXPECT_EQ(HXAPI_GetInputTriggerNameEx(session, HXAPI_GetInputTriggerId(nullptr, kDevice, 1), text, 8), 0);
  EXPECT_STREQ(text, "Window");
  EXPECT_EQ(HXAPI_GetInputTriggerNameEx(session, kDevice | 2, text, 8), -1);

  EXPECT_EQ(HXAPI_NumOutputTriggers(session, kDevice), 2);
  EXPECT_EQ(HXAPI_GetOutputTriggerId(session, kDevice, 1), kDevice | 4);
  EXPECT_EQ(HXAPI_GetOutputTriggerId(session, kDevice, 2), 0u);
  HXAPI_OutputTriggerInfo output{sizeof output};
  ASSERT_EQ(HXAPI_GetOutputTriggerInfo(session, kDevice | 4, &output), 0);
  EXPECT_STREQ(output.name, "Siren");
  EXPECT_EQ(output.flags, 3u);
  ASSERT_EQ(HXAPI_GetOutputTriggerInfo(session, kDevice | 1, &output), 0);
  EXPECT_EQ(output.flags, 0u);
  EXPECT_EQ(HXAPI_GetOutputTriggerInfo(session, kDevice | 2, &output), -1);

  // Inputs and outputs go with their devices; the other triggers wait for a section of their own.
  session.ApplyConfig("");
  EXPECT_EQ(HXAPI_NumInputTriggers(session, kDevice) + HXAPI_NumOutputTriggers(session, kDevice), 0);
  EXPECT_EQ(HXAPI_NumSoftTriggers(session) + HXAPI_NumTimeTriggers(session), 5);
}

TEST(Triggers, ADeviceListedTwiceHasTheLastListingsPortsAlone) {
  const std::string first = R"(<Trigger Inputs="2"><Input Name="Door"/><Input Name="Window"/>
      <Output Number="4" Name="Siren"/></Trigger>)";
  const std::string cases[] = {R"(<Trigger Inputs="1"><Input Name="Gate"/><Output Number="7" Name="Horn"/></Trigger>)",
                               ""};
  for (const std::string& second : cases) {
    Session session(DeviceSection(first) + DeviceSection(second));
    const int32_t inputs = second.empty() ? 0 : 1;
    EXPECT_EQ(HXAPI_NumInputTriggers(session, kDevice), inputs) << second;
    EXPECT_EQ(HXAPI_NumOutputTriggers(session, kDevice), inputs);
    EXPECT_EQ(HXAPI_GetOutputTriggerId(session, kDevice, 0), second.empty() ? 0u : kDevice | 7);
    char name[8] = "";
    EXPECT_EQ(HXAPI_GetInputTriggerName(session, kDevice, 1, name, sizeof name), second.empty() ? -1 : 0);
    EXPECT_STREQ(name, second.empty() ? "" : "Gate");
  }
}

TEST(Triggers, AlarmsArriveInOrder) {
  Session session(kConfig);
  session.ApplyStatus(
      TimeSection(R"(<Input Number="7" Time="1" Alarm="1"/><Input Number="1" Time="50" Alarm="0"/>)") +
      SoftSection(R"(<Input Number="300" Time="40" Milliseconds="5" Alarm="1"/><Input Number="1" Alarm="1"/>)") +
      DeviceSection(R"(<Trigger><Output Number="1" Time="1" Alarm="1" Action="-1"/>
          <Output Number="4" Time="30" Alarm="1"/><Input Number="2" Time="20" Alarm="1"/></Trigger>)"));
  std::vector<std::array<uint32_t, 6>> alarms;
  for (const Event& event : session.TakeEvents()) {
    if (event.code == HXAPI_EVENT_STATUS) continue;
    const auto record = event.As<HXAPI_EventRecord>();
    alarms.push_back({static_cast<uint32_t>(event.code), static_cast<uint32_t>(event.value), record.sourceId,
                      record.extra, record.time, record.milliseconds});
  }
  EXPECT_THAT(alarms, ElementsAre(ElementsAre(11, 1, kDevice, 3, 20, 0), ElementsAre(61, 1, kDevice, 4, 30, 0),
                                  ElementsAre(10, 1, 0, Soft(300), 40, 5), ElementsAre(42, 0, 0, Timed(1), 50, 0)));

  HXAPI_SetCoreFlags(session, HXAPI_CORE_KEEP_DISABLED_DEVICES);
  session.ApplyConfig(R"(<Devices ID="{CameraPI}"><Device Number="3" Enabled="0"/></Devices>)");
  session.ApplyStatus(DeviceSection(R"(<Trigger><Input Number="2" Time="20" Alarm="1"/></Trigger>)"));
  EXPECT_THAT(session.TakeEvents(HXAPI_EVENT_INPUT_TRIGGER), IsEmpty());
}

TEST(Triggers, OnlyLaterConfigurationsReportChangesAndTellWhichThisHostAskedFor) {
  Session first(kConfig);
  Host host;
  std::vector<std::string> log;
  LogNotices(host, log);
  ASSERT_EQ(host.LogIn(first.server()), 0);
  ASSERT_EQ(HXAPI_NumSoftTriggers(host), 2);
  EXPECT_THAT(log, IsEmpty());

  ASSERT_EQ(HXAPI_CreateSoftTrigger(host, "Mine"), 0);
  ASSERT_EQ(HXAPI_CreateSoftTrigger(host, "Outrun"), 0);
  char name[] = "Dawn";
  const HXAPI_TimeTriggerInfo dawn{sizeof dawn, 0, name};
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(host, &dawn), 0);
  const std::string changed =
      SoftSection(R"(<Input Number="4" Name="Theirs"/><Input Number="3" Name="Mine"/><Input Number="1" Name="Gate 2"/>
          <Input Number="2" Name="Panic"/>)") +
      TimeSection(R"(<Input Number="4" Name="Dawn"/><Input Number="1" Name="Night" Start="10" End="21" Days="127"/>
          <Input Number="3" Name="Evening" Start="1"/>)");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(host.Push(4, 2, ConfigDocument(changed)));
  EXPECT_THAT(log, ElementsAre("39 4 Theirs", "39 3 Mine mine", "39 1 Gate 2 renamed", "43 4 Dawn mine", "44 1",
                               "43 3 Evening renamed", "45 2"));
}

TEST(Triggers, ACallbackSeesWholeTablesAndMayDeleteFromThem) {
  Session session(SoftSection(""));
  std::vector<std::string> seen;
  session.onEvent = [&](const Event& event) {
    if (event.code == 44 || event.code == 45) {
      seen.push_back(std::to_string(event.code) + " " + std::to_string(HXAPI_NumTimeTriggers(session)));
    }
    if (event.code != 39 && event.code != 43) return;
    const auto notice = event.As<HXAPI_TriggerNameNotice>();
    const int32_t count = event.code == 39 ? HXAPI_NumSoftTriggers(session) : HXAPI_NumTimeTriggers(session);
    for (const uint32_t id : {Soft(1), Soft(2)}) HXAPI_DeleteSoftTrigger(session, id);
    seen.push_back(notice.name + std::to_string(count));
  };
  session.ApplyConfig(kConfig);
  session.ApplyConfig(TimeSection(R"(<Input Number="1" Name="Night" Days="1"/><Input Number="2" Name="Noon"/>)"));
  EXPECT_THAT(seen, ElementsAre("Panic2", "Gate0", "Night3", "Noon3", "Dusk3", "44 2", "45 2"));
}

TEST(Triggers, SoftTriggersAreFiredCreatedAndDeleted) {
  Session session(kConfig);
  EXPECT_EQ(HXAPI_SetSoftTrigger(session, Soft(300), 7), 0);
  EXPECT_EQ(HXAPI_CreateSoftTrigger(session, "A"), 0);
  EXPECT_EQ(HXAPI_CreateSoftTrigger(session, nullptr), 1);
  EXPECT_EQ(HXAPI_CreateSoftTriggerWithGuid(session, "B", "def"), 0);
  EXPECT_EQ(HXAPI_DeleteSoftTrigger(session, Soft(2)), 0);
  EXPECT_EQ(HXAPI_NumSoftTriggers(session), 1);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(3, 1, Document(SoftSection(R"(<Input Number="300" Alarm="1"/>)"))),
                          IsConfigChange(SoftSection(R"(<Input Number="3" Name="A"/>)")),
                          IsConfigChange(SoftSection(R"(<Input Number="4" Name="B" AssociationGUID="def"/>)")),
                          IsConfigChange(SoftSection(R"(<Input Number="2" Delete="1" AssociationGUID="abc"/>)"))));

  HXAPI_Close(session);
  EXPECT_EQ(HXAPI_SetSoftTrigger(session, Soft(1), 1), 0);
  EXPECT_EQ(HXAPI_DeleteSoftTrigger(session, Soft(1)), 1);
  EXPECT_EQ(HXAPI_NumSoftTriggers(session), 1);
}

TEST(Triggers, CreationFailsWhenEveryNumberIsTaken) {
  std::string inputs;
  for (int i = 1; i <= 0xFFFF; ++i) inputs += "<Input Name='' Number='" + std::to_string(i) + "'/>";
  Session session(SoftSection(inputs));
  EXPECT_EQ(HXAPI_CreateSoftTrigger(session, "One too many"), 1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Triggers, TimeTriggersAreCreatedChangedAndDeleted) {
  Session session(kConfig);
  const auto update = [&](uint32_t id, const char* name, int8_t days) {
    const HXAPI_TimeTriggerInfo info{sizeof info, id, const_cast<char*>(name), 0, days, (int64_t{1} << 32) - 1, -6};
    return HXAPI_UpdateTimeTrigger(session, &info);
  };
  const auto sent = [](const std::string& head, const std::string& tail) {
    return IsConfigChange(TimeSection("<Input " + head + R"( Start="4294967295" End="-6" )" + tail + "/>"));
  };
  EXPECT_EQ(update(0, "New", 3), 0);
  EXPECT_EQ(update(0, nullptr, 3), 0);
  EXPECT_EQ(update(Timed(1), nullptr, 3), 0);
  EXPECT_EQ(update(Timed(2), "X", -1), 0);
  EXPECT_EQ(update(Timed(4), "Only pending", 3), -1);
  EXPECT_EQ(HXAPI_UpdateTimeTrigger(session, nullptr), -1);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(sent(R"(Number="4" Name="New")", R"(Days="3")"), sent(R"(Number="5" Name="")", R"(Days="3")"),
                          sent(R"(Number="1" Name="Night")", R"(Days="3")"),
                          sent(R"(Number="2" Name="X")", R"(Days="-1" Delete="1")")));
}

TEST(Triggers, ATimeTriggerTakesTheTimesThatTheServerHoldsAndKeepsThoseItSent) {
  // The server keeps 32 bits, signed or not. Times beyond are refused where the host sets them, since cut they would
  // stand for others, and those that the server sent go back as it wrote them.
  Session session(TimeSection(R"(<Input Number="1" Name="T" Start="3000000000" End="-2147483648" Days="1"/>
      <Input Number="2" Name="U" Start="8589934592" End="-8589934592" Days="1"/>)"));
  char name[4] = "";
  HXAPI_TimeTriggerInfo info{sizeof info, Timed(1), name, sizeof name};
  ASSERT_EQ(HXAPI_GetTimeTriggerInfo(session, &info), 0);
  EXPECT_EQ(info.start, 3000000000);
  EXPECT_EQ(info.end, INT32_MIN);
  for (const int64_t time : {int64_t{1} << 32, (int64_t{1} << 32) + 5, int64_t{INT32_MIN} - 1, int64_t{INT64_MIN}}) {
    SCOPED_TRACE(time);
    HXAPI_TimeTriggerInfo wide = info;
    wide.start = time;
    EXPECT_EQ(HXAPI_UpdateTimeTrigger(session, &wide), -1);
    wide = info;
    wide.end = time;
    EXPECT_EQ(HXAPI_UpdateTimeTrigger(session, &wide), -1);
    wide.id = 0;
    EXPECT_EQ(HXAPI_UpdateTimeTrigger(session, &wide), -1);
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  info.days = 2;
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(session, &info), 0);
  info.start = UINT32_MAX;
  info.end = 7;
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(session, &info), 0);
  info.id = Timed(2);
  ASSERT_EQ(HXAPI_GetTimeTriggerInfo(session, &info), 0);
  EXPECT_EQ(info.start, int64_t{1} << 33);
  info.days = 3;
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(session, &info), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(
          IsConfigChange(TimeSection(R"(<Input Number="1" Name="T" Start="3000000000" End="-2147483648" Days="2"/>)")),
          IsConfigChange(TimeSection(R"(<Input Number="1" Name="T" Start="4294967295" End="7" Days="2"/>)")),
          IsConfigChange(
              TimeSection(R"(<Input Number="2" Name="U" Start="8589934592" End="-8589934592" Days="3"/>)"))));
}

TEST(Triggers, ATimeTriggerGoesBackWithTheDaysThatItCameWith) {
  // The host's byte holds what they say only in part, and -1 there deletes the trigger.
  const char* days[] = {"127", "-128", "255", "128", "4294967295", "-129"};
  std::string inputs;
  for (uint32_t i = 0; i < std::size(days); ++i) {
    inputs += "<Input Number='" + std::to_string(i + 1) + "' Name='T' Start='1' End='2' Days='" + days[i] + "'/>";
  }
  Session session(TimeSection(inputs));
  std::vector<std::string> sent;
  for (uint32_t i = 0; i < std::size(days); ++i) {
    char name[4] = "";
    HXAPI_TimeTriggerInfo info{sizeof info, Timed(i + 1), name, sizeof name};
    if (HXAPI_GetTimeTriggerInfo(session, &info) != 0 || HXAPI_UpdateTimeTrigger(session, &info) != 0) {
      sent.emplace_back("none");
      continue;
    }
    const Packet request = session.TakeRequest();
    sent.push_back(AttributeAt(request.payload, "TimeTriggers/Input", "Days") +
                   AttributeAt(request.payload, "TimeTriggers/Input", "Delete"));
  }
  EXPECT_THAT(sent, ElementsAre("127", "-128", "none", "none", "none", "none"));

  // Without days a trigger reads as days 0, and a rename leaves its days to the server: it neither deletes the
  // trigger nor gives it days. Days that the host sets go out.
  session.ApplyConfig(TimeSection("<Input Number='1' Name='T' Start='1' End='2'/>"));
  char name[] = "Renamed";
  HXAPI_TimeTriggerInfo info{sizeof info, Timed(1)};
  ASSERT_EQ(HXAPI_GetTimeTriggerInfo(session, &info), 0);
  EXPECT_EQ(info.days, 0);
  info.name = name;
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(session, &info), 0);
  info.days = 5;
  ASSERT_EQ(HXAPI_UpdateTimeTrigger(session, &info), 0);
  EXPECT_THAT(
      session.TakeRequests(),
      ElementsAre(IsConfigChange(TimeSection(R"(<Input Number="1" Name="Renamed" Start="1" End="2"/>)")),
                  IsConfigChange(TimeSection(R"(<Input Number="1" Name="Renamed" Start="1" End="2" Days="5"/>)"))));
}

TEST(Triggers, AnOutputIsSwitchedWithTheTimeOfDay) {
  Session session(kConfig, HXAPI_ROLE_LIVE_ONLY);
  const time_t before = time(nullptr);
  ASSERT_EQ(HXAPI_SetOutputTrigger(session, kDevice | 4, 2), 0);
  const Packet request = session.TakeRequest();
  const std::string seconds = AttributeAt(request.payload, "Devices/Device/Trigger/Output", "Time");
  const std::string milliseconds = AttributeAt(request.payload, "Devices/Device/Trigger/Output", "Milliseconds");
  EXPECT_GE(std::stoll(seconds), before);
  EXPECT_LE(std::stoll(seconds), time(nullptr) + 1);
  EXPECT_LT(std::stoul(milliseconds), 1000u);
  EXPECT_THAT(request,
              IsRequest(3, 1,
                        Envelope(DeviceSection("<Trigger><Output Number='4' Time='" + seconds + "' Milliseconds='" +
                                               milliseconds + "' Action='-1' Alarm='1'/></Trigger>"))));
}

}  // namespace
}  // namespace hx::test
