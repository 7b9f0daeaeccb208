#pragma once

#include <hxapi/schedules.h>

#include <optional>
#include <vector>

#include "core/source_id.h"
#include "core/xml.h"

// A weekly schedule has two forms: the server's runs of hours, and the host's table of HXAPI_HOURS_PER_WEEK values.

namespace hx {

/// A run of hours that share a value. It lies within the week.
struct ScheduleEntry {
  uint8_t firstHour = 0;
  uint8_t length = 0;
  uint32_t value = 0;

  bool operator==(const ScheduleEntry&) const = default;
};

/// Runs may overlap; the later one holds.
using Schedule = std::vector<ScheduleEntry>;
inline const Schedule kNoSchedule;

/// The attribute of an `Entry` that holds the value of a time-lapse schedule.
inline constexpr const char* kTimeLapseAttribute = "TimeLapse";

/// The values of the tables of bytes, and those of a time-lapse table.
inline constexpr NumberField kHourValueField{"schedule value", 0, 0xFF};
inline constexpr NumberField kTimeLapseValueField{"time-lapse value", 0, 0xFFFFFFFF};

/// Reads the `Entry` children of a `Schedule` element, less those that are malformed, lie outside the week, have a
/// value outside the field or have the value 0.
Schedule ReadScheduleEntries(XmlElement schedule, const char* valueAttribute,
                             const NumberField& valueField = kHourValueField);

/// Appends a `Schedule` element with one `Entry` per run.
void WriteSchedule(const Schedule& schedule, XmlNode parent, const char* valueAttribute);

// Each fills a whole table, unless it is null, and returns the hours that the runs cover, overlaps counted twice.
int32_t FillScheduleWeek(const Schedule& schedule, uint8_t* table);
int32_t FillTimeLapseWeek(const Schedule& schedule, uint32_t* table);

// Each gives runs that cover the whole week, those of value 0 included.

/// Nothing when the table is null or holds a value above HXAPI_SCHEDULE_MAX_VALUE.
std::optional<Schedule> ScheduleWeekToRuns(const uint8_t* table);
/// Nothing when the table is null.
std::optional<Schedule> TimeLapseWeekToRuns(const uint32_t* table);

}  // namespace hx
