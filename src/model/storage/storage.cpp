#include "model/storage/storage.h"

#include <hxapi/storage.h>

#include "model/sources/source_lists.h"

namespace hx {
namespace {

/// Every other child of a section counts as a volume, but for the cameras whose time-lapse schedules it holds.
constexpr const char* kDrive = "Drive";
constexpr std::string_view kScheduledSources = "Devices";

StorageUnit ReadStorageUnit(XmlElement element) {
  StorageUnit unit{.name = std::string(element.Text("Name")), .kind = std::string(element.Name())};
  if (unit.kind != "Disk") return unit;
  for (const XmlElement drive : element.Child("Drives").Children(kDrive)) {
    if (const char* name = drive.Find("Name")) unit.driveNames.emplace_back(name);
  }
  return unit;
}

}  // namespace

void StorageUnits::Append(StorageUnit unit) {
  units_.push_back(std::move(unit));
  indexByName_.try_emplace(units_.back().name, static_cast<uint32_t>(units_.size() - 1));
}

std::optional<uint32_t> StorageUnits::ApplyStatus(XmlElement element) {
  const auto found = indexByName_.find(element.Text("Name"));
  if (!element.Has("Name") || found == indexByName_.end()) return std::nullopt;
  ReadAttribute(element, "Message", units_[found->second].message);
  return found->second;
}

void Storage::OnNewServer() {
  drives_ = {};
  volumes_ = {};
  thumbnailLevel_ = 0;
  contentAge_ = 0;
  changeTime_ = 0;
  timeLapse_ = 0;
  timeLapseSchedule_ = 0;
  timeLapses_.clear();
}

void Storage::ParseStorage(DocumentKind kind, XmlElement root) {
  const bool isConfig = kind == DocumentKind::kConfig;
  if (isConfig && root.Child("Storage")) {
    drives_ = {};
    volumes_ = {};
    timeLapses_.clear();
  }
  for (const XmlElement section : root.Children("Storage")) {
    ReadAttribute(section, "Thumbnail", thumbnailLevel_);
    if (isConfig) {
      ParseConfig(section);
    } else {
      ParseStatus(section);
    }
  }
}

void Storage::ParseConfig(XmlElement section) {
  ReadAttribute(section, "ContentAge", contentAge_);
  if (ReadAttribute(section, "TimeLapseSchedule", timeLapseSchedule_)) {
    ReadAttribute(section, "TimeLapse", timeLapse_);
    for (const SourceRefEntry& source : ReadSourceReferences(section, sources_)) {
      const XmlElement schedule = source.element.Child("Schedule");
      if (schedule) timeLapses_[source.id] = ReadScheduleEntries(schedule, kTimeLapseAttribute, kTimeLapseValueField);
    }
  }
  for (const XmlElement child : section.Children()) {
    if (child.Name() == kScheduledSources) continue;
    if (child.Name() != kDrive) {
      volumes_.Append(ReadStorageUnit(child));
    } else if (child.Has("Name")) {
      drives_.Append(ReadStorageUnit(child));
    }
  }
}

void Storage::ParseStatus(XmlElement section) {
  if (const auto time = TimeAttribute(section, "Time"); time && *time != changeTime_) {
    changeTime_ = *time;
    events_.NotifyCode(HXAPI_EVENT_STORAGE_CHANGED, 0);
  }
  const auto alarmTime = section.Int("AlarmTime");
  if (const auto alarm = section.Flag("ContentAge"); alarm && alarmTime) {
    events_.OnEventRecord({}, *alarmTime, 0, HXAPI_EVENT_CONTENT_AGE, *alarm);
  }
  for (const XmlElement drive : section.Children(kDrive)) {
    const auto index = drives_.ApplyStatus(drive);
    if (!index) continue;
    events_.OnEventRecord({*index}, IntAttributeOrZero(drive, "Time"),
                          static_cast<uint16_t>(BoundedAttribute(drive, "Milliseconds", 0, 0xFFFF).value_or(0)),
                          HXAPI_EVENT_DRIVE_ALARM, IntAttributeOrZero(drive, "Alarm") != 0);
  }
  for (const XmlElement volume : section.Children()) {
    if (volume.Name() == kDrive) continue;
    const auto index = volumes_.ApplyStatus(volume);
    if (index) events_.NotifyTimedAlarm(HXAPI_EVENT_VOLUME_ALARM, volume, {.sourceId = *index});
  }
}

const Schedule& Storage::TimeLapseOf(SourceId camera) const {
  const auto found = timeLapses_.find(camera);
  return found == timeLapses_.end() ? kNoSchedule : found->second;
}

int32_t Storage::GetServerInt(int32_t setting) const {
  switch (setting) {
    case HXAPI_SERVER_INT_TIME_LAPSE: return timeLapse_;
    case HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE: return timeLapseSchedule_;
    default: return HXAPI_FAILED;
  }
}

bool Storage::SetServerInt(int32_t setting, int32_t value) {
  if (setting != HXAPI_SERVER_INT_TIME_LAPSE) return false;
  const Request request = requests_.BuildRequestEnvelope("Storage", kStorageModule);
  request.body.Set("TimeLapse", value);
  return requests_.SendRequest(packet::kConfigChange, request, "time-lapse");
}

}  // namespace hx
