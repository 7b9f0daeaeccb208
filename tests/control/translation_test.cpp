#include "control/events/event_translation.h"
#include "core/xml_document.h"
#include "model/records/auto_connection_record.h"
#include "model/records/event_action.h"
#include "model/records/event_source.h"
#include "model/records/tour_step.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint32_t kDevice = kCameraModule | 3 << 8;
constexpr uint32_t kPanel = kAccessModule | 2 << 8;
constexpr uint32_t kContext2 = 2 << 28;

XmlDocument Parsed(std::string_view children) { return XmlDocument::Parse(WithModuleIds(Document(children))); }

std::string Printed(const XmlDocument& document) {
  const SecretBytes text = document.Print();
  return CanonicalXml(std::string(text.begin(), text.end()));
}

std::string InDevice(const std::string& inner) {
  return R"(<Devices ID="{CameraPI}"><Device Number="3">)" + inner + "</Device></Devices>";
}
std::string OnDevice(const std::string& mark) {
  return R"(<Devices ID="{CameraPI}"><Device Number="3" )" + mark + R"(="1"/></Devices>)";
}
std::string InPanel(const std::string& inner) {
  return R"(<AccessDevices ID="{VardexPI}"><Device Number="2">)" + inner + "</Device></AccessDevices>";
}

class Translation : public ::testing::Test {
 protected:
  Translation() { modules_.ParseModules(Parsed(ModulesSection()).root().Child("Modules")); }
  hxPlugin modules_;
};

TEST_F(Translation, EverySourceIsReadWrittenBackAndReadAgain) {
  const struct {
    std::string xml;
    uint32_t kind, id, subValue = 0;
    std::string written = {};  // Where it is not what was read.
  } cases[] = {
      {"<Sensors><Temperature/></Sensors>", 9, 0, 8},
      {"<Sensors><Voltage/></Sensors>", 9, 0, 7},
      {"<Sensors><FanSpeed/></Sensors>", 9, 0, 9},
      {R"(<Memory Throttling="1"/>)", 9, 0, 6},
      {"<Storage/>", 9, 0, 3},
      {R"(<Storage ContentAge="1"/>)", 9, 0, 12},
      {R"(<SoftTriggers ID="{SoftTriggerPI}"><Input Number="300"/></SoftTriggers>)", 1, kSoftTriggerModule | 300},
      {R"(<TimeTriggers ID="{SoftTriggerPI}"><Input Number="300"/></TimeTriggers>)", 2,
       1 << 28 | kSoftTriggerModule | 300},
      {R"(<POSATM ID="{POSPI}" Alarm="0"><Device ID="4"><Keyword ID="6"/></Device></POSATM>)", 7,
       kSerialModule | 4 << 8, 6,
       R"(<POSATM ID="{SerialPI}" Alarm="1"><Device ID="4"><Keyword ID="6"/></Device></POSATM>)"},
      {R"(<POSATM ID="{POSPI}" Alarm="1"><Profile ID="200"><Keyword ID="6"/></Profile></POSATM>)", 8, 200, 6,
       R"(<POSATM ID="0" Alarm="1"><Profile ID="200"/></POSATM>)"},
      {OnDevice("Button"), 10, kDevice},
      {OnDevice("Connected"), 6, kDevice},
      {OnDevice("Fail"), 9, kDevice, 5},
      {OnDevice("Temperature"), 9, kDevice, 1},
      {OnDevice("Fan"), 9, kDevice, 2},
      {OnDevice("PowerSupply"), 9, kDevice, 14},
      {InDevice(R"(<Trigger><Input Alarm="1" Number="5"/></Trigger>)"), 3, kDevice | 5},
      {InDevice(R"(<Context Number="2"><Video><Input Number="5" Motion="1"/></Video></Context>)"), 5,
       kContext2 | kDevice | 5},
      {InDevice(R"(<Video><Input Number="5" Loss="1"/></Video>)"), 4, kDevice | 5},
      {InDevice(R"(<Video><Input Number="5" Button="1"/></Video>)"), 10, kDevice | 5},
      {InDevice(R"(<Codec><Encoder><Channel Number="7" Connected="1"/></Encoder></Codec>)"), 13, kDevice, 7},
      {InDevice(R"(<Codec><Encoder><AudioChannel Number="7" Connected="1"/></Encoder></Codec>)"), 14, kDevice, 7},
      {R"(<AccessDevices ID="{VardexPI}"><Device Number="2" Connected="1"/></AccessDevices>)", 18, kPanel},
      {InPanel(R"(<Input ID="200" Alarm="1"/>)"), 17, kPanel | 200, 1},
      {InPanel(R"(<Input ID="9" Alert="1"/>)"), 17, kPanel | 9, 0},
      {"<Archives/>", 9, 0, 10},
      {R"(<Archives Task="777"/>)", 9, 777, 11},
      {R"(<Archives ContentAge="1"/>)", 9, 0, 13},
      {R"(<Analytics ID="{CameraPI}"><Device Number="3"><Input Number="5"><Rule ID="8"/></Input></Device></Analytics>)",
       11, kDevice | 5, 8},
      {R"(<SourceGroup ID="1000"/>)", 12, 1000},
      {R"(<AutoConnections ID="{StreamPI}"><AutoConnection Number="300"/></AutoConnections>)", 15, kStreamModule | 300},
      {R"(<Serial ID="{SerialPI}"><Input><Device ID="4" Status="1"/></Input></Serial>)", 19, kSerialModule | 4 << 8},
      {R"(<Any Type="9"/>)", 0, HXAPI_ANY_SOURCE},
      {"<Default/>", 16, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const EventSourceInfo source = EventSourceToApi(modules_, Parsed(c.xml).root()).value();
    EXPECT_THAT(source, ::testing::FieldsAre(c.kind, c.id, c.subValue, false, ::testing::_, ::testing::_));

    XmlDocument document("hxDVR");
    ASSERT_TRUE(EventSourceFromApi(source, document.root()));
    EXPECT_EQ(Printed(document), Printed(Parsed(c.written.empty() ? c.xml : c.written)));

    EventSourceInfo expected = source;
    if (c.kind == HXAPI_SOURCE_POS_PROFILE) expected.subValue = 0;
    EXPECT_TRUE(EventSourceToApi(modules_, document.root()).value().SameAs(expected));
  }
}

TEST_F(Translation, EveryActionIsReadWrittenBackAndReadAgain) {
  const std::string camera = InDevice(R"(<Context Number="2"><Video><Input Number="5"/></Video></Context>)");
  const struct {
    std::string xml;
    uint32_t linkKind, monitoringKind, id, extra = 0;
  } cases[] = {
      {camera, 1, 0, kContext2 | kDevice | 5},
      {InDevice(R"(<Audio><Input Number="5"/></Audio>)"), 2, 0, kDevice | 0x85},
      {InDevice(R"(<Trigger><Output Number="5"/></Trigger>)"), 3, 0, kDevice | 5},
      {InDevice(R"(<Video><Output Number="2"><Input Number="5"/></Output></Video>)"), 4, 0, kDevice | 5, 2},
      {R"(<Notify><Profiles><smtp ID="300"/></Profiles></Notify>)", 5, 0, 300},
      {R"(<Export><Profile ID="300"/></Export>)", 6, 0, 300},
      {"<PTZ>" + InDevice(R"(<Video><Input Number="5" Parm="4" Opcode="17"/></Video>)") + "</PTZ>", 7, 0, kDevice | 5,
       4},
      {R"(<Archives ID="{ArchivePI}"><Archive UntilDone="1" ID="300"/></Archives>)", 8, 0, kArchiveModule | 300, 1},
      {"", 0, 5, 0},
      {camera, 0, 4, kContext2 | kDevice | 5},
      {R"(<Devices ID="0"><Device Number="0"><Video><Input Number="0"/></Video></Device></Devices>)", 0, 4, 0xFFFFFFFF},
      {"<Source/>", 0, 4, 0},
      {InDevice(R"(<Context Number="2"><Video><Input Number="5" Context="2" DigPreset="3"/></Video></Context>)"), 0, 6,
       kContext2 | kDevice | 5, 3},
      {R"(<PlaySound Filename="bell.wav"/>)", 0, 2, 0},
      {R"(<Views ID="{GroupsPI}"><View Name="V"/></Views>)", 0, 1, kGroupsModule},
      {R"(<Views ID="{GroupsPI}"><Folder Name="A"><Folder Name="B"><View Name="V"/></Folder></Folder></Views>)", 0, 1,
       kGroupsModule},
      {R"(<Tours ID="{GroupsPI}"><Tour Name="T"/></Tours>)", 0, 3, kGroupsModule},
      {R"(<Tours ID="{GroupsPI}"><Folder Name="A"><Tour Name="T"/></Folder></Tours>)", 0, 3, kGroupsModule},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const auto read = c.linkKind ? LinkActionToApi : MonitoringActionToApi;
    const XmlDocument original = Parsed("<Action>" + c.xml + "</Action>");
    const EventTargetInfo target = read(original.root()).value();
    EXPECT_THAT((std::array{target.linkKind, target.monitoringKind, target.id, target.extra}),
                ElementsAre(c.linkKind, c.monitoringKind, c.id, c.extra));

    EventTargetInfo sent = target;
    if (c.id == kGroupsModule) sent.extra = kGroupsModule;
    XmlDocument document("hxDVR");
    ASSERT_TRUE((c.linkKind ? LinkActionFromApi : MonitoringActionFromApi)(sent, document.root()));
    EXPECT_EQ(Printed(document), Printed(original));
    EXPECT_TRUE(read(document.root()).value().SameAs(target));
  }
}

TEST_F(Translation, WhatHasNoShapeIsRefusedAndWritesNothing) {
  XmlDocument document("hxDVR");
  EXPECT_FALSE(EventSourceFromApi({0, 1}, document.root()));
  EXPECT_FALSE(EventSourceFromApi({20, 1}, document.root()));
  EXPECT_FALSE(EventSourceFromApi({HXAPI_SOURCE_HEALTH, 1, 4}, document.root()));
  EXPECT_TRUE(LinkActionFromApi({.linkKind = 0}, document.root()));
  EXPECT_FALSE(LinkActionFromApi({.linkKind = 9}, document.root()));
  EXPECT_FALSE(MonitoringActionFromApi({.monitoringKind = 0}, document.root()));
  EXPECT_FALSE(MonitoringActionFromApi({.monitoringKind = 7}, document.root()));
  EXPECT_FALSE(document.root().Child());

  // Each family knows only its own actions.
  EXPECT_TRUE(LinkActionToApi(Parsed("<Action><Source/></Action>").root()).value().SameAs({}));
  EXPECT_TRUE(MonitoringActionToApi(Parsed(R"(<Action><Export><Profile ID="1"/></Export></Action>)").root())
                  .value()
                  .SameAs({}));
  EXPECT_TRUE(MonitoringActionToApi(Parsed("").root()).value().SameAs({}));
}

TEST(EventRecords, PartialAndCompetingElementsAreClassified) {
  const std::pair<std::string, int> sources[] = {
      {"<Default/><Storage/>", 35},
      {R"(<Devices><Device Button="0"/></Devices>)", 12},
      {R"(<Devices><Device Fan="1"><Trigger><Input Number="1"/></Trigger></Device></Devices>)", 18},
      {R"(<SoftTriggers><Input Number="x"/></SoftTriggers>)", 0},
      {R"(<Devices><Device><Context/><Video><Input Motion="1"/></Video></Device></Devices>)", 0},
      {"<Any/>", 34},
  };
  for (const auto& [xml, kind] : sources) {
    EventSource source;
    EXPECT_EQ(static_cast<int>(ReadEventSource(source, Parsed(xml).root())), kind) << xml;
  }
  const std::pair<std::string, int> actions[] = {
      {R"(<Devices ID="65536"/>)", 1},
      {"<Tours><Folder><Tour/></Folder></Tours>", 15},
      {"<Views><Folder><View/></Folder></Views>", 1},
      {R"(<Source/><PlaySound Filename="a"/>)", 16},
  };
  for (const auto& [xml, kind] : actions) {
    EventAction action;
    EXPECT_EQ(static_cast<int>(ReadEventAction(action, Parsed(xml).root())), kind) << xml;
  }
}

TEST(EventRecords, TourStepsAndAutoConnectionsHaveTheirForms) {
  const XmlDocument document =
      Parsed(R"(<Tour Name="T" Dwell="-2" Desc="d"/><AutoConnection Number="1" Address="a" Port="65616"/>)");
  EXPECT_EQ(RecordRead<TourStep>(document.root().Child("Tour")), (TourStep{-1, "T", -1, -2, "d"}));
  EXPECT_EQ(RecordRead<AutoConnectionRecord>(document.root().Child("AutoConnection")),
            (AutoConnectionRecord{7, "a", 65616, false}));
}

}  // namespace
}  // namespace hx::test
