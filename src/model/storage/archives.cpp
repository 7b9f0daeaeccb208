#include "model/storage/archives.h"

#include <utility>

#include "core/copy_out.h"
#include "model/schedules/schedule_table.h"
#include "model/sources/source_ids.h"
#include "model/storage/storage.h"

namespace hx {
namespace {

/// Visits the targets of a section with their full ids, up to the first that has no id. A target whose id lies outside
/// its field is skipped, and so is a section that names no module: the ids of its targets would be bare numbers, and
/// that of its target 0 the one of the recording schedules.
void ForEachTarget(XmlElement section, auto visit) {
  const auto pluginId = section.Field("ID", kModuleField);
  if (!pluginId || *pluginId == 0) return;
  for (const XmlElement element : section.Children("Archive")) {
    if (element.Misfits("ID", kArchiveIdField)) continue;
    const auto number = element.UInt("ID");
    if (!number) return;
    visit(static_cast<int32_t>(*pluginId | *number), element);
  }
}

}  // namespace

XmlNode AppendArchiveTarget(const Request& request, int32_t id) {
  const SourceId target{static_cast<uint32_t>(id)};
  if (target.moduleId() != 0) request.body.Set("ID", target.moduleId());
  return XmlAppendChild(request.body, "Archive").Set("ID", ArchiveTargetNumber(id));
}

bool Archives::Scan::Read(XmlElement section, const char* beginAttribute, const char* endAttribute) {
  const auto first = TimeAttribute(section, beginAttribute);
  const auto last = TimeAttribute(section, endAttribute);
  if (first && last) *this = {*first, *last};
  return first && last;
}

void Archives::OnNewServer() {
  targets_ = {};
  maxTargets_ = 0;
  fullScan_ = {};
  deltaScan_ = {};
}

void Archives::ParseArchivesSection(DocumentKind kind, XmlElement root) {
  if (!root.Child("Archives")) return;
  if (kind == DocumentKind::kConfig) targets_ = {};
  if (!modules_.HasPlugin(kArchiveModule)) return;

  const XmlChildren sections = root.Children("Archives");
  if (kind == DocumentKind::kStatus) {
    for (const XmlElement section : sections) ParseStatus(section);
    return;
  }
  std::map<int32_t, ArchiveTarget> targets;
  for (const XmlElement section : sections) ParseConfig(section, targets);
  targets_ = SortedTable(std::move(targets));
}

void Archives::ParseConfig(XmlElement section, std::map<int32_t, ArchiveTarget>& targets) {
  if (!ReadAttribute(section, "MaxTargets", maxTargets_)) return;
  ForEachTarget(section, [&](int32_t id, XmlElement element) {
    if (auto target = ParseArchiveTarget(element)) targets[id] = std::move(*target);
    schedules_.ParseDeviceContexts(id, element);
  });
}

void Archives::ParseStatus(XmlElement section) {
  if (targets_.empty() || !section.Int("ID")) return;
  if (const auto time = section.Int("Time")) {
    const bool full = fullScan_.Read(section, "FullScanBegin", "FullScanEnd");
    const bool delta = deltaScan_.Read(section, "DeltaScanBegin", "DeltaScanEnd");
    const SourceId first{static_cast<uint32_t>(targets_.begin()->first)};
    if (full || delta) events_.OnEventRecord(first, *time, 0, HXAPI_EVENT_ARCHIVE_REPORT, 0);
  }
  ForEachTarget(section, [&](int32_t id, XmlElement element) { ParseArchiveTargetStatus(id, element); });
}

void Archives::ParseArchiveTargetStatus(int32_t id, XmlElement element) {
  ArchiveTarget* target = targets_.Find(id);
  const auto time = element.Int("Time");
  if (!target || !time) return;
  target->ReadStatus(element);

  const auto raise = [&](int32_t code, int32_t value) {
    events_.OnEventRecord({static_cast<uint32_t>(id)}, *time, 0, code, value);
  };
  const auto status = element.Int("Status");
  const auto active = element.Int("Active");
  const auto ageAlarm = element.Flag("ContentAge");
  if (status) raise(HXAPI_EVENT_ARCHIVE_STATUS, *status);
  if (active) raise(HXAPI_EVENT_ARCHIVE_ACTIVITY, *active);
  if (ageAlarm) raise(HXAPI_EVENT_CONTENT_AGE, *ageAlarm);
  if (!status && !active && !ageAlarm) raise(HXAPI_EVENT_ARCHIVE_REPORT, 0);
}

bool Archives::GetArchivingInfo(HXAPI_ArchivingInfo& info, const Storage& storage) const {
  if (info.size < HX_END_OF(HXAPI_ArchivingInfo, deltaScanEnd)) return false;
  info.maxTargets = static_cast<uint32_t>(maxTargets_);
  info.fullScanBegin = fullScan_.begin;
  info.fullScanEnd = fullScan_.end;
  info.deltaScanBegin = deltaScan_.begin;
  info.deltaScanEnd = deltaScan_.end;
  if (info.size < HX_END_OF(HXAPI_ArchivingInfo, contentAge)) return true;
  info.storageTime = storage.changeTime();
  info.contentAge = storage.contentAge();
  return true;
}

bool Archives::UpdateTarget(int32_t id, const TargetSettings& settings) {
  if (!MayChange() || (id == kNewTarget && std::cmp_greater_equal(targets_.size(), maxTargets_))) return false;
  const Request request = requests_.BuildRequestEnvelope("Archives", kArchiveModule);
  const XmlNode element = id != kNewTarget ? AppendArchiveTarget(request, id) : XmlAppendChild(request.body, "Archive");
  element.Set("Address", settings.address)
      .Set("Username", settings.username)
      .Set("Password", settings.password)
      .Set("Type", settings.type)
      .Set("Percent", settings.percent)
      .Set("Enabled", settings.enabled);
  return requests_.SendRequest(packet::kConfigChange, request, "archive target");
}

bool Archives::DeleteTarget(int32_t id) {
  if (!MayChange()) return false;
  const Request request = requests_.BuildRequestEnvelope("Archives", kArchiveModule);
  AppendArchiveTarget(request, id).Set("Delete", true);
  return requests_.SendRequest(packet::kConfigChange, request, "delete archive target");
}

}  // namespace hx
