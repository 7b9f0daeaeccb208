#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "core/bytes.h"
#include "core/xml_document.h"
#include "model/records/device_capabilities.h"
#include "model/records/device_records.h"
#include "model/records/event_capabilities.h"
#include "model/records/profile_records.h"
#include "model/records/serial_records.h"
#include "model/records/server_capabilities.h"
#include "model/records/server_records.h"
#include "model/records/storage_records.h"
#include "model/records/user_records.h"
#include "support/documents.h"

namespace hx::test {
namespace {

template <typename Record>
XmlDocument Written(const Record& record) {
  XmlDocument document("Parent");
  RecordWrite(record, document.root());
  return document;
}

std::string Printed(const XmlDocument& document) { return CanonicalXml(AsText(document.Print())); }

/// Changes each attribute at and below `element` in turn, and calls `check` while it is changed.
void ChangeEachAttribute(tinyxml2::XMLElement& element, const std::function<void()>& check) {
  for (auto* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
    const std::string before = attribute->Value();
    std::string changed = before == "1" ? "0" : "1";
    if (before.size() > std::strlen("65535")) changed += before.substr(1);  // An address or a GUID keeps its form.
    element.SetAttribute(attribute->Name(), changed.c_str());
    check();
    element.SetAttribute(attribute->Name(), before.c_str());
  }
  for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    ChangeEachAttribute(*child, check);
  }
}

/// Catches a form in which two attributes share a member.
template <typename Record>
void ExpectEachAttributeHasItsOwnField() {
  XmlDocument document = Written(Record{});
  EXPECT_TRUE(RecordRead<Record>(document.root().Child()) == Record{}) << Printed(document);
  ChangeEachAttribute(*document.root().raw(), [&] {
    EXPECT_EQ(Printed(Written(RecordRead<Record>(document.root().Child()))), Printed(document));
  });
}

template <typename... Records>
void ExpectSoundForms() {
  (ExpectEachAttributeHasItsOwnField<Records>(), ...);
}

TEST(Catalogue, EachAttributeSurvivesReadingAndWriting) {
  ExpectSoundForms<
      CodecCaps, TriggerCaps, SequenceCaps, EntryCaps, PtzCaps, PresetsCaps, MotionCaps, MaskCaps, InputCaps,
      EncoderCaps, DigPtzRect, DigPtzCaps, ContextNumber, AudioChannelCaps, DevicePluginConfig, IpDeviceConfig,
      VideoInputConfig, InputNameConfig, ContactInputConfig, RelayInputConfig, ChannelConfig, ResolutionConfig,
      FramerateConfig, PresetConfig, OsdConfig, FontConfig, EventCapabilities, NotifyServer, NotifyProfile,
      ExportProfile, NotifyCapabilities, SerialDeviceConfig, PtzProtocolConfig, PosProfileConfig, KeywordConfig,
      CharMaskConfig, ViewsCaps, LayoutCaps, LayoutsCaps, UserGroupRef, ThresholdCaps, SystemInfoCaps, SerialCaps,
      SensorsCaps, RefCaps, PrivilegeCaps, PosAtmCaps, ProfilesCaps, NetworkRateCaps, MemoryCaps, LogsCaps, GroupsCaps,
      ExportCaps, AuditCaps, AdapterConfig, ServerConfig, TimeInfo, TimeServerConfig, DirectoryConfig, WatchdogConfig,
      OemInfo, BiosInfo, MotherboardInfo, ProcessorInfo, OperatingSystemInfo, BandwidthInfo, StorageSettings, DiskInfo,
      SmartAttribute, DriveInfo, LevelInfo, TimeLapseHours, RecordHours, UserRef, UserGroupConfig, ViewConfig>();
}

TEST(Catalogue, WritersReturnTheElementThatTheCallerFills) {
  XmlDocument document("Parent");
  RecordWrite(NotifyServer{.port = 25, .username = "u"}, document.root()).Set("added", 1);
  RecordWrite(NotifyProfile{.body = "Text"}, document.root()).Set("added", 2);
  RecordWrite(SystemInfoCaps{}, document.root()).Set("added", 3);
  EXPECT_EQ(Printed(document), CanonicalXml(R"(<Parent>
      <smtp description="" address="" port="25"><Authentication username="u" password="" added="1"/></smtp>
      <smtp ID="0" attach="0" description="" ThrottleSeconds="-1" from="" subject="" added="2"><body>Text</body></smtp>
      <SystemInfo><Memory Size="-1"/><Processors added="3"/></SystemInfo></Parent>)"));
}

TEST(Catalogue, GroupsAndPluginsAreEqualWhateverTheirIds) {
  EXPECT_TRUE((UserGroupConfig{{.name = "A"}, NewGuid()} == UserGroupConfig{{.name = "A"}, NewGuid()}));
  EXPECT_FALSE((UserGroupConfig{{.name = "A"}} == UserGroupConfig{{.name = "B"}}));
  EXPECT_TRUE((DevicePluginConfig{{}, 1} == DevicePluginConfig{{}, 2}));
}

}  // namespace
}  // namespace hx::test
