#include "control/events/source_groups.h"

#include <utility>

#include "core/source_id.h"

namespace hx {

void SourceGroups::ParseConfig(XmlElement section) {
  std::map<int32_t, SourceGroupEntry> groups;
  for (const XmlElement element : section.Children("SourceGroup")) {
    // A missing id reads as 0; one that 32 bits do not hold would stand for group 0 then.
    if (element.Misfits("ID", kWordField)) continue;
    SourceGroupEntry entry{RecordRead<SourceGroup>(element)};
    for (const XmlElement child : element.Children("Entry")) {
      auto source = EventSourceToApi(modules_, child);
      if (!source || source->kind == HXAPI_SOURCE_NONE) continue;
      ReadAttribute(child.Child(), "Inverse", source->inverse);
      entry.sources.push_back(*source);
    }
    const int32_t id = entry.group.id;
    if (const SourceGroupEntry* old = groups_.Find(id)) entry.alarm = old->alarm;
    groups[id] = std::move(entry);
  }
  groups_ = SortedTable(std::move(groups));
}

void SourceGroups::ParseStatus(XmlElement section) {
  for (const XmlElement element : section.Children("SourceGroup")) {
    const auto id = element.Int("ID");
    const auto alarm = element.Flag("Alarm");
    SourceGroupEntry* entry = id && alarm ? groups_.Find(*id) : nullptr;
    if (entry && std::exchange(entry->alarm, alarm) != alarm) {
      events_.Notify(HXAPI_EVENT_SOURCE_GROUP_ALARM, *alarm, &*id, sizeof *id);
    }
  }
}

bool SourceGroups::GetSourceGroupInfo(HXAPI_SourceGroupInfo& info) const {
  const SourceGroupEntry* entry = info.size >= sizeof info ? groups_.Find(info.id) : nullptr;
  if (!entry) return false;
  info.mode = entry->group.any ? HXAPI_SOURCE_GROUP_ANY : HXAPI_SOURCE_GROUP_ALL;
  info.name = entry->group.name.c_str();
  info.entryCount = static_cast<uint32_t>(entry->sources.size());
  return true;
}

bool SourceGroups::GetSourceGroupItem(HXAPI_SourceGroupItem& item) const {
  const SourceGroupEntry* entry = item.size >= sizeof item ? groups_.Find(item.groupId) : nullptr;
  if (!entry || item.index >= entry->sources.size()) return false;
  const EventSourceInfo& source = entry->sources[item.index];
  item.sourceKind = source.kind;
  item.sourceId = source.id;
  item.sourceSubValue = source.subValue;
  item.inverse = source.inverse;
  return true;
}

}  // namespace hx
