#include "display/window_connection.h"
#include "model/sources/source_lists.h"
#include "support/devices.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using enum SourceKind;

class SourcesTest : public ::testing::Test {
 protected:
  std::string Written() const { return CanonicalXml(AsText(document.Print())); }
  static std::string Xml(const std::string& content) { return CanonicalXml(WithModuleIds("<r>" + content + "</r>")); }

  Session session{DevicesSection(2, {}, {AudioSpec{}})};
  Sources& sources = CWindowConnection::From(session).data().sources;
  XmlDocument document{"r"};
};

TEST_F(SourcesTest, TheModuleDecidesTheKind) {
  const std::pair<uint32_t, SourceKind> cases[] = {{0, kNone},
                                                   {0x85, kVideo},
                                                   {0x0FFF0001, kNone},
                                                   {kCameraModule | 0x101, kVideo},
                                                   {kCameraModule | 0x181, kAudio},
                                                   {kSerialModule | 0x180, kSerialPort},
                                                   {kSoftTriggerModule | 130, kSoftTrigger},
                                                   {kSoftTriggerModule | 0x10000000, kTimeTrigger},
                                                   {kSoftTriggerModule | 0x20000080, kAudio},
                                                   {kGroupsModule | 0x30000000, kGroup},
                                                   {kStreamModule, kAutoConnection},
                                                   {kStreamModule | 0x10000000, kVideo},
                                                   {kAccessModule | 0x182, kAccessControl}};
  for (const auto& [id, kind] : cases) EXPECT_EQ(sources.GetPluginKind({id}), kind) << std::hex << id;
  EXPECT_EQ(SourceKindFromOrdinal(6), kDeviceTrigger);
  EXPECT_EQ(SourceKindFromOrdinal(9), kNone);
  EXPECT_EQ(SourceKindToOrdinal(kTimeTrigger), 7u);
  EXPECT_EQ(SourceKindToOrdinal(kAutoConnection), 0u);
}

TEST_F(SourcesTest, AValidSourceExistsAndIsOfAKindAskedFor) {
  EXPECT_TRUE(sources.IsSourceValid({CameraId(1)}, kVideo));
  EXPECT_TRUE(sources.IsSourceValid({AudioId(0)}, kVideo | kAudio));
  EXPECT_FALSE(sources.IsSourceValid({AudioId(0)}, kVideo));
  EXPECT_FALSE(sources.IsSourceValid({AudioId(1)}, kAudio));
  EXPECT_FALSE(sources.IsSourceValid({CameraId(2)}, kVideo));
  EXPECT_EQ(sources.GetSourceName({AudioId(0)}), "Microphone 1");
  EXPECT_EQ(sources.GetSourceName({CameraId(2)}), "");
}

TEST(SourceIdGenerator, CountsAroundTheModule) {
  SourceIdGenerator generator(kGroupsModule);
  std::vector<uint32_t> ids{0};
  while (ids.size() <= 0x100001) ids.push_back(generator.Next().value ^ kGroupsModule);
  EXPECT_THAT((std::array{ids[1], ids[256], ids[0x10000], ids[0xFFFFF], ids[0x100000], ids[0x100001]}),
              ElementsAre(1, 256, 0x10000000, 0xF000FFFF, 0, 1));

  SourceIdGenerator resumed(kGroupsModule, 0xFF, 0xFF, 0x1E);
  EXPECT_EQ(resumed.Next().value, 0xF0000000 | kGroupsModule) << "the high counter has 4 bits";
  SourceIdGenerator last(kGroupsModule, 0xFF, 0xFF, 0xF);
  EXPECT_EQ(last.Next().value, kGroupsModule);
  EXPECT_EQ(last.Next().value, kGroupsModule | 1);
}

TEST_F(SourcesTest, IdListsAreWrittenSharedAndReadBack) {
  const std::pair<SourceKind, std::vector<SourceId>> lists[] = {
      {kVideo, {{0x00010301}, {0x00010302}, {0x20010304}}},
      {kAudio, {{0x00010381}}},
      {kSerialPort, {{kSerialModule | 0x100}, {kSerialModule | 0x200}}},
      {kSoftTrigger, {{kSoftTriggerModule | 2}, {kSoftTriggerModule | 130}, {kSoftTriggerModule | 0xFFFF}}},
      {kPosPort, {{kSerialModule | 0x300}}}};
  WriteSourceIdList(document.root(), kSerialPort, {});
  WriteSourceIdList(document.root(), kTimeTrigger, lists[3].second);
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [kind, ids] : lists) WriteSourceIdList(document.root(), kind, ids);
  }
  EXPECT_EQ(Written(), Xml(R"(
      <Devices ID='65536'><Device Number='3'><Video><Input Number='1'/><Input Number='2'/></Video>
        <Context Number='2'><Video><Input Number='4'/></Video></Context><Audio><Input Number='1'/></Audio></Device></Devices>
      <Serial ID='{SerialPI}'><Input><Device ID='1'/><Device ID='2'/></Input></Serial>
      <SoftTriggers ID='{SoftTriggerPI}'><Input Number='2'/><Input Number='130'/><Input Number='65535'/></SoftTriggers>
      <POSATM ID='{SerialPI}'><Port ID='3'/></POSATM>)"));
  for (const auto& [kind, ids] : lists) EXPECT_EQ(ReadSourceIdList(document.root(), kind, sources.modules()), ids);
}

TEST_F(SourcesTest, SourceElementsShareTheirChainUnlessToldOtherwise) {
  for (const uint32_t id : {0x00010203u, 0x00010283u, 0x00010203u, kAccessModule | 0x0182, 0x0FFF0181u}) {
    AddSourceElement({id}, document.root(), sources.modules());
  }
  AddSourceElement({0x00010203}, document.root(), sources.modules(), true).Set("Mine", 1);
  EXPECT_EQ(Written(), Xml(R"(
      <Devices ID='65536'><Device Number='2'><Video><Input Number='3'/></Video><Audio><Input Number='3'/></Audio></Device>
        <Device Number='2'><Video><Input Number='3' Mine='1'/></Video></Device></Devices>
      <AccessDevices ID='{VardexPI}'><Device Number='1'><Input Number='130'/></Device></AccessDevices>
      <Devices ID='268369920'><Device Number='1'><Video><Input Number='1'/></Video></Device></Devices>)"));
}

TEST_F(SourcesTest, MixedListsAreReadAsGivenOrCheckedAgainstTheMirror) {
  const auto list = XmlDocument::Parse(Xml(R"(
      <AccessDevices ID='{VardexPI}'><Device Number='1'><Input ID='130'/><Input Number='1'/></Device></AccessDevices>
      <TimeTriggers ID='{SoftTriggerPI}'><Input Number='4'/></TimeTriggers>
      <SoftTriggers><Input Number='1'/><Input Number='2'/></SoftTriggers>
      <Serial ID='{SerialPI}'><Input><Device ID='2'/></Input></Serial>
      <Devices><Device Number='1'><Video><Input Number='0'/></Video></Device></Devices>
      <Devices ID='{CameraPI}'><Device><Video><Input Number='0'/></Video></Device><Device Number='1'>
        <Context Number='1'><Video><Input Number='1' Context='0'/><Input Number='1'/></Video></Context>
        <Trigger><Input Number='0'/><Output Number='1'/></Trigger><Other><Input Number='0'/></Other>
        <Audio><Input Number='0' Output='1' Context='3'/><Input/></Audio></Device></Devices>)"));
  using Entry = std::tuple<SourceKind, bool, uint32_t>;
  const auto entries = [](const SourceRefList& refs) {
    std::vector<Entry> result;
    for (const SourceRefEntry& ref : refs) result.emplace_back(ref.kind, ref.output, ref.id.value);
    return result;
  };
  const Entry trigger{kDeviceTrigger, false, CameraId(0)};
  const Entry audio{kAudio, true, AudioId(0)};
  const Entry camera{kVideo, false, CameraId(1)};
  const Entry access{kAccessControl, false, kAccessModule | 0x182};
  EXPECT_THAT(
      entries(ReadSourceNumbers(list.root())),
      ElementsAre(trigger, Entry{kDeviceTrigger, true, CameraId(1)}, audio, camera,
                  Entry{kVideo, false, 0x10000000 | CameraId(1)}, Entry{kSerialPort, false, kSerialModule | 0x200},
                  Entry{kTimeTrigger, false, 0x10000004 | kSoftTriggerModule}, access));

  sources.Register(kDeviceTrigger, [](SourceId id) { return id.inputNumber() == 0; });
  sources.Register(kSoftTrigger, [&](SourceId id) { return id == MakeSoftTriggerId(2, sources.modules()); });
  EXPECT_THAT(entries(ReadSourceReferences(list.root(), sources)),
              ElementsAre(trigger, audio, camera, Entry{kSoftTrigger, false, kSoftTriggerModule | 2}, access));
}

}  // namespace
}  // namespace hx::test
