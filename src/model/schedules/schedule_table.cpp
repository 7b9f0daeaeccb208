#include "model/schedules/schedule_table.h"

namespace hx {

void ScheduleTable::ParseDeviceContexts(int32_t target, XmlElement parent) {
  for (const XmlElement section : parent.Children("Devices")) {
    const auto pluginId = section.UInt("ID");
    if (!pluginId) return;
    for (const XmlElement device : section.Children("Device")) {
      const auto number = device.UInt("Number");
      if (!number) return;
      ParseSourceSchedules(target, SourceId::Make(*pluginId, *number), device);
      for (const XmlElement element : device.Children("Context")) {
        const auto context = element.UInt("Number");
        if (context) ParseSourceSchedules(target, SourceId::Make(*pluginId, *number, 0, *context), element);
      }
    }
  }
}

void ScheduleTable::ParseSourceSchedules(int32_t target, SourceId base, XmlElement owner) {
  for (const XmlElement inputs : owner.Children()) {
    const bool isAudio = inputs.Name() == "Audio";
    if (!isAudio && inputs.Name() != "Video") continue;
    for (const XmlElement input : inputs.Children("Input")) {
      const XmlElement schedule = input.Child("Schedule");
      const auto number = schedule ? input.UInt("Number") : std::nullopt;
      if (!number) continue;
      const SourceId source{base.value | *number | (isAudio ? SourceId::kAudioBit : 0)};
      // Documents mostly list their sources in ascending order, and then the hint spares the search.
      schedules_.insert_or_assign(schedules_.end(), {target, source},
                                  ReadScheduleEntries(schedule, ValueAttribute(target)));
    }
  }
}

const Schedule& ScheduleTable::Find(int32_t target, SourceId source) const {
  const auto found = schedules_.find({target, source});
  return found == schedules_.end() ? kNoSchedule : found->second;
}

}  // namespace hx
