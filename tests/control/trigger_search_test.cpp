#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint32_t kFirstDevice = kCameraModule | 3 << 8;
constexpr uint32_t kSecondDevice = kCameraModule | 4 << 8;
constexpr uint32_t kEncoder = kEncoderModule | 4 << 8;
constexpr uint32_t kPanic = kSoftTriggerModule | 300;

const std::string kInputs = R"(<Trigger Inputs="2"><Input/><Input/></Trigger>)";
const std::string kConfig = DevicesSection(1) + "<Devices ID='{CameraPI}'><Device Number='3'>" + kInputs +
                            "</Device><Device Number='4'>" + kInputs +
                            "</Device></Devices><Devices ID='{EncoderPI}'><Device Number='4'>" + kInputs +
                            "</Device></Devices><SoftTriggers><Input Number='300' Name='Panic'/></SoftTriggers>";

auto IsSearch(const std::string& sections) {
  return IsRequest(6, 1,
                   R"(<hxDVR Type="0" Start="100" End="200"><Events ID="{EventPI}">)" + sections + "</Events></hxDVR>");
}

void Answer(Session& session, const std::string& sections) {
  const std::string reply = R"(<result Type="0"><Events ID="{EventPI}">)" + sections + "</Events></result>";
  session.server().Reply(6, 1, {6, 2, WithModuleIds(reply)});
}

/// Code, both ids and both times of each event. One without a record has only its code.
std::vector<std::vector<uint32_t>> TakeResults(Host& host) {
  std::vector<std::vector<uint32_t>> results;
  for (const Event& event : host.TakeEvents()) {
    auto& result = results.emplace_back(1, event.code);
    if (event.data.empty()) continue;
    const auto r = event.As<HXAPI_EventRecord>();
    result.insert(result.end(), {r.sourceId, r.extra, r.time, r.milliseconds, r.endTime, r.endMilliseconds});
  }
  return results;
}

TEST(TriggerSearch, SoftTriggersAreSearchedByTheirWholeNumberWhileLiveVideoGoesOn) {
  Session session(kConfig);
  ASSERT_EQ(HXAPI_StreamCamera(session, CameraId(0)), 0);
  session.TakeRequests();
  Answer(session, R"(<SoftTriggers ID="1"><Input Number="300"><Result BeginTime="110"/>
      <Result BeginTime="120" BeginMilliseconds="1" EndTime="130" EndMilliseconds="2"/></Input></SoftTriggers>)");
  const uint32_t ids[] = {kSoftTriggerModule | 44, kPanic};
  EXPECT_EQ(HXAPI_SearchSoftTriggers(session, ids, 2, 100, 200), 0);
  EXPECT_THAT(session.TakeRequest(),
              IsSearch(R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"/></SoftTriggers>)"));
  EXPECT_THAT(TakeResults(session), ElementsAre(ElementsAre(25, 0, kPanic, 120, 1, 130, 2), ElementsAre(13)));
}

TEST(TriggerSearch, ATriggerOfTheTableIsSearchedThoughItsModuleIsNotAnnounced) {
  Session session(ModulesSection("SoftTriggerPI") + "<SoftTriggers><Input Number='300' Name='Panic'/></SoftTriggers>");
  ASSERT_EQ(HXAPI_NumSoftTriggers(session), 1);
  const uint32_t id = HXAPI_GetSoftTriggerId(session, 0);
  Answer(session, "");
  EXPECT_EQ(HXAPI_SearchSoftTriggers(session, &id, 1, 100, 200), 0);
  EXPECT_THAT(session.TakeRequest(), IsSearch(R"(<SoftTriggers ID="0"><Input Number="300"/></SoftTriggers>)"));
  const uint32_t unknown = id + 1;
  EXPECT_EQ(HXAPI_SearchSoftTriggers(session, &unknown, 1, 100, 200), -1);
}

TEST(TriggerSearch, InputsAreSortedAndGroupedByDevice) {
  Session session(kConfig);
  Answer(session, R"(<Devices ID="{CameraPI}"><Device Number="4"><Trigger>
      <Input Number="0"><Result BeginTime="1" EndTime="2"/></Input>
      <Input Number="1" Alarm="0"><Result BeginTime="120" EndTime="130"/></Input></Trigger></Device></Devices>)");
  const uint32_t ids[] = {kEncoder, kSecondDevice | 1, kFirstDevice | 1, kFirstDevice | 2, kFirstDevice, kEncoder};
  EXPECT_EQ(HXAPI_SearchInputTriggers(session, ids, 6, 100, 200), 0);
  EXPECT_THAT(session.TakeRequest(), IsSearch(R"(
      <Devices ID="{CameraPI}">
        <Device Number="3"><Trigger><Input Number="0" Alarm="1"/><Input Number="1" Alarm="1"/></Trigger></Device>
        <Device Number="4"><Trigger><Input Number="1" Alarm="1"/></Trigger></Device>
      </Devices>
      <Devices ID="{EncoderPI}"><Device Number="4"><Trigger><Input Number="0" Alarm="1"/></Trigger></Device></Devices>)"));
  EXPECT_THAT(TakeResults(session),
              ElementsAre(ElementsAre(26, kSecondDevice, kSecondDevice | 1, 120, 0, 130, 0), ElementsAre(13)));
}

TEST(TriggerSearch, InputsKeepAllEightBitsAndResultsOutsideThemAreDropped) {
  std::string inputs;
  for (int i = 0; i < 300; ++i) inputs += "<Input/>";
  Session session("<Devices ID='{CameraPI}'><Device Number='3'><Trigger Inputs='300'>" + inputs +
                  "</Trigger></Device></Devices>");
  Answer(session, R"(<Devices ID="{CameraPI}"><Device Number="3"><Trigger>
      <Input Number="150" Alarm="1"><Result BeginTime="1" EndTime="2"/></Input>
      <Input Number="256" Alarm="1"><Result BeginTime="3" EndTime="4"/></Input>
      <Input Number="-106" Alarm="1"><Result BeginTime="5" EndTime="6"/></Input></Trigger></Device>
      <Device Number="259"><Trigger><Input Number="150" Alarm="1"><Result BeginTime="7" EndTime="8"/></Input>
      </Trigger></Device></Devices>)");
  // Only 256 inputs have an id, as the id gives them 8 bits.
  EXPECT_EQ(HXAPI_NumInputTriggers(session, kFirstDevice), 256);
  const uint32_t ids[] = {kFirstDevice | 150, kFirstDevice | 255};
  EXPECT_EQ(HXAPI_SearchInputTriggers(session, ids, 2, 100, 200), 0);
  EXPECT_THAT(session.TakeRequest(), IsSearch(R"(<Devices ID="{CameraPI}"><Device Number="3"><Trigger>
      <Input Number="150" Alarm="1"/><Input Number="255" Alarm="1"/></Trigger></Device></Devices>)"));
  EXPECT_THAT(TakeResults(session),
              ElementsAre(ElementsAre(26, kFirstDevice, kFirstDevice | 150, 1, 0, 2, 0), ElementsAre(13)));
}

TEST(TriggerSearch, RefusedSearchesSendNothing) {
  Session session(kConfig);
  const std::pair<decltype(&HXAPI_SearchSoftTriggers), uint32_t> searches[] = {
      {HXAPI_SearchSoftTriggers, kPanic}, {HXAPI_SearchInputTriggers, kFirstDevice}};
  for (const auto& [search, id] : searches) {
    const uint32_t unknown = id + 2;
    EXPECT_EQ(search(session, &unknown, 1, 100, 200), -1);
    EXPECT_EQ(search(session, &id, 1, 200, 100), -1);
    EXPECT_EQ(search(session, nullptr, 1, 100, 200), -1);
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
