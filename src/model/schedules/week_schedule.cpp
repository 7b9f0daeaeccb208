#include "model/schedules/week_schedule.h"

#include <algorithm>
#include <limits>

namespace hx {
namespace {

constexpr NumberField kHourField{"hour of the week", 0, HXAPI_HOURS_PER_WEEK - 1};

std::optional<ScheduleEntry> ReadScheduleEntry(XmlElement element, const char* valueAttribute,
                                               const NumberField& valueField) {
  const auto first = element.Field("FirstHour", kHourField);
  if (!first) return std::nullopt;
  const auto last = element.Field("LastHour", {"hour of the week from the first on", *first, kHourField.last});
  const auto value = last ? element.Field(valueAttribute, valueField) : std::nullopt;
  if (!value || *value == 0) return std::nullopt;
  return ScheduleEntry{static_cast<uint8_t>(*first), static_cast<uint8_t>(*last - *first + 1), *value};
}

template <typename Value>
int32_t FillWeek(const Schedule& schedule, Value* table) {
  if (table) std::fill_n(table, HXAPI_HOURS_PER_WEEK, Value{});
  int32_t hours = 0;
  for (const ScheduleEntry& run : schedule) {
    if (table) std::fill_n(table + run.firstHour, run.length, static_cast<Value>(run.value));
    hours += run.length;
  }
  return hours;
}

template <typename Value>
std::optional<Schedule> WeekToRuns(const Value* table, uint32_t maxValue) {
  if (!table) return std::nullopt;
  Schedule runs;
  for (uint8_t hour = 0; hour < HXAPI_HOURS_PER_WEEK; ++hour) {
    if (table[hour] > maxValue) return std::nullopt;
    if (runs.empty() || runs.back().value != table[hour]) runs.push_back({hour, 0, table[hour]});
    ++runs.back().length;
  }
  return runs;
}

}  // namespace

Schedule ReadScheduleEntries(XmlElement schedule, const char* valueAttribute, const NumberField& valueField) {
  Schedule runs;
  for (const XmlElement element : schedule.Children("Entry")) {
    if (const auto run = ReadScheduleEntry(element, valueAttribute, valueField)) runs.push_back(*run);
  }
  return runs;
}

void WriteSchedule(const Schedule& schedule, XmlNode parent, const char* valueAttribute) {
  const XmlNode element = XmlAppendChild(parent, "Schedule");
  for (const ScheduleEntry& run : schedule) {
    XmlAppendChild(element, "Entry")
        .Set("FirstHour", run.firstHour)
        .Set("LastHour", run.firstHour + run.length - 1)
        .Set(valueAttribute, run.value);
  }
}

int32_t FillScheduleWeek(const Schedule& schedule, uint8_t* table) { return FillWeek(schedule, table); }
int32_t FillTimeLapseWeek(const Schedule& schedule, uint32_t* table) { return FillWeek(schedule, table); }

std::optional<Schedule> ScheduleWeekToRuns(const uint8_t* table) { return WeekToRuns(table, HXAPI_SCHEDULE_MAX_VALUE); }

std::optional<Schedule> TimeLapseWeekToRuns(const uint32_t* table) {
  return WeekToRuns(table, std::numeric_limits<uint32_t>::max());
}

}  // namespace hx
