#include "model/schedules/source_schedules.h"

#include "model/devices/cameras.h"
#include "model/records/source_reference.h"
#include "model/schedules/schedule_table.h"
#include "model/sources/source_lists.h"
#include "model/sources/sources.h"
#include "model/storage/archives.h"
#include "model/storage/storage.h"

namespace hx {

// The id of a camera's stream passes too, but a digital-PTZ camera's does not.
bool SourceSchedules::IsCamera(SourceId id) const {
  if (sources_.GetPluginKind(id) != SourceKind::kVideo) return false;
  const SourceId streamed = cameras_.GetSourceIdForStream(id.value);
  return cameras_.Find(streamed.value != 0 ? streamed : id) != nullptr;
}

bool SourceSchedules::CanSchedule(SourceId source, int32_t target) const {
  return (IsCamera(source) || sources_.IsSourceValid(source, SourceKind::kAudio)) &&
         (target == HXAPI_SCHEDULE_RECORDING || archives_.targets().Find(target));
}

int32_t SourceSchedules::GetRecordArchiveSchedule(SourceId source, int32_t target, uint8_t* week) const {
  if (CanSchedule(source, target)) return FillScheduleWeek(table_.Find(target, source), week);
  FillScheduleWeek(kNoSchedule, week);
  return HXAPI_FAILED;
}

int32_t SourceSchedules::GetRecordArchiveTimeLapse(SourceId camera, int32_t target, uint32_t* week) const {
  if (IsCamera(camera) && target == HXAPI_SCHEDULE_RECORDING) {
    return FillTimeLapseWeek(storage_.TimeLapseOf(camera), week);
  }
  FillTimeLapseWeek(kNoSchedule, week);
  return HXAPI_FAILED;
}

bool SourceSchedules::SetRecordArchiveSchedule(SourceId source, int32_t target, const uint8_t* week) {
  const auto runs = CanSchedule(source, target) ? ScheduleWeekToRuns(week) : std::nullopt;
  if (!runs) return false;
  const bool isArchive = target != HXAPI_SCHEDULE_RECORDING;
  const Request request = requests_.BuildRequestEnvelope(isArchive ? "Archives" : nullptr, kArchiveModule);
  const XmlNode parent = isArchive ? AppendArchiveTarget(request, target) : request.body;
  WriteSchedule(*runs, AddSourceElement(source, parent, sources_.modules()), ScheduleTable::ValueAttribute(target));
  return requests_.SendRequest(packet::kConfigChange, request, "schedule");
}

bool SourceSchedules::SetRecordArchiveTimeLapse(SourceId camera, int32_t target, const uint32_t* week) {
  if (!storage_.hasTimeLapseSchedules() || target != HXAPI_SCHEDULE_RECORDING) return false;
  const auto runs = TimeLapseWeekToRuns(week);
  if (!runs) return false;
  const Request request = requests_.BuildRequestEnvelope("Storage", kStorageModule);
  WriteSchedule(*runs, WriteSourceReference(SourceReference::Of(camera), request.body), kTimeLapseAttribute);
  return requests_.SendRequest(packet::kConfigChange, request, "time-lapse schedule");
}

}  // namespace hx
