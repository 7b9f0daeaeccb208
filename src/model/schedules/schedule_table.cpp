#include "model/schedules/schedule_table.h"

namespace hx {

void ScheduleTable::ParseDeviceContexts(int32_t target, XmlElement parent) {
  // A number that is missing ends the walk; one that lies outside its field skips its element.
  for (const XmlElement section : parent.Children("Devices")) {
    if (section.Misfits("ID", kModuleField)) continue;
    const auto pluginId = section.UInt("ID");
    if (!pluginId) return;
    for (const XmlElement device : section.Children("Device")) {
      if (device.Misfits("Number", kDeviceNumberField)) continue;
      const auto number = device.UInt("Number");
      if (!number) return;
      ParseSourceSchedules(target, SourceId::Make(*pluginId, *number), device);
      for (const XmlElement element : device.Children("Context")) {
        const auto context = element.Field("Number", kContextField);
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
      const auto number = schedule ? input.Field("Number", kInputField) : std::nullopt;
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
