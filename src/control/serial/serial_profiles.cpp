#include "control/serial/serial_profiles.h"

#include "model/sources/source_ids.h"

namespace hx {
namespace {

/// What a `Device` of a status says, to which the `Profile` after it adds.
struct PortAlarm {
  bool on;
  HXAPI_PosAlarm record;
};

std::optional<PortAlarm> ReadPortAlarm(XmlElement device, const hxPlugin& modules) {
  const auto on = device.Flag("Alarm");
  const auto time = device.Int64("Time");
  const auto milliseconds = BoundedAttribute(device, "Milliseconds", 0, 0xFFFF);
  const auto port = device.Field("ID", kDeviceNumberField);
  if (!on || !time || !milliseconds || !port) return std::nullopt;
  return PortAlarm{*on,
                   {.port = MakeSerialPortId(*port, modules).value,
                    .time = *time,
                    .milliseconds = static_cast<uint16_t>(*milliseconds)}};
}

}  // namespace

void SerialProfiles::ParseSerialPlugin(DocumentKind kind, XmlElement section) {
  if (kind == DocumentKind::kConfig) {
    ParseConfig(section);
  } else if (modules_.HasPlugin(kSerialModule)) {
    ParseAlarms(section);
  }
}

void SerialProfiles::OnNewServer() {
  // A whole list goes back with every profile of the section, so another server's must not stay.
  section_.reset();
  profiles_ = {};
  idsByNumber_ = {};
  capabilities_ = {};
  idBase_ = 0;
  searchSupported_ = false;
}

void SerialProfiles::ParseConfig(XmlElement section) {
  // Profiles are numbered below the section's id, so it must be a module id alone.
  const auto idBase = section.Field("ID", kModuleField);
  if (!idBase) return;
  idBase_ = *idBase;
  ReadAttribute(section, "MaxType", searchSupported_);

  section_ = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
  std::map<uint32_t, SerialProfile> profiles;
  for (const XmlElement element : section_->root().Children("Profile")) {
    SerialProfile profile = SerialProfile::Read(element, idBase_);
    profile.sent = element;
    if (const uint32_t id = profile.id; id != 0 && !profile.name.empty()) profiles.emplace(id, std::move(profile));
  }
  profiles_ = SortedTable(std::move(profiles));

  idsByNumber_ = {};
  for (const auto& [id, profile] : profiles_) {
    if (auto& lowest = idsByNumber_[id & SourceId::kInputMask]; !lowest) lowest = id;
  }
}

std::optional<uint32_t> SerialProfiles::FindIdByNumber(uint32_t number) const {
  if ((number & 0xFFFF0000u) == 0 && profiles_.Contains(idBase_ | number)) return idBase_ | number;
  return number < idsByNumber_.size() ? idsByNumber_[number] : std::nullopt;
}

void SerialProfiles::ParseAlarms(XmlElement section) const {
  std::optional<PortAlarm> alarm;
  for (const XmlElement element : section.Children()) {
    if (element.Name() == "Device") alarm = ReadPortAlarm(element, modules_);
    const auto number = element.UInt("ID");
    if (element.Name() != "Profile" || !alarm || !number) continue;
    // An alarm for a profile that the model lacks is skipped alone.
    if (const auto profile = FindIdByNumber(*number)) {
      alarm->record.profile = *profile;
      RaiseKeywordAlarms(element, alarm->on, alarm->record);
    }
    alarm.reset();
  }
}

void SerialProfiles::RaiseKeywordAlarms(XmlElement profile, bool on, HXAPI_PosAlarm alarm) const {
  bool raised = false;
  for (const XmlElement keyword : profile.Children("Keyword")) {
    if (!ReadAttribute(keyword, "ID", alarm.keyword)) continue;
    events_.NotifyRecord(HXAPI_EVENT_POS_ALARM, on, alarm);
    raised = true;
  }
  if (!raised) events_.NotifyRecord(HXAPI_EVENT_POS_ALARM, on, alarm);
}

}  // namespace hx
