#pragma once

#include <map>
#include <utility>

#include "core/source_id.h"
#include "model/schedules/week_schedule.h"

namespace hx {

/// When each source is recorded, and archived to each target. The target of recording is HXAPI_SCHEDULE_RECORDING.
class ScheduleTable {
 public:
  /// The attribute of an `Entry` that holds the value for this target.
  static const char* ValueAttribute(int32_t target) {
    return target == HXAPI_SCHEDULE_RECORDING ? "Record" : "Archive";
  }

  void Clear() { schedules_.clear(); }

  /// Reads the schedules in the `Devices` children of `parent`, up to the first section or device without a number.
  void ParseDeviceContexts(int32_t target, XmlElement parent);

  /// Empty for a source that has none.
  const Schedule& Find(int32_t target, SourceId source) const;

 private:
  void ParseSourceSchedules(int32_t target, SourceId base, XmlElement owner);

  std::map<std::pair<int32_t, SourceId>, Schedule> schedules_;
};

}  // namespace hx
