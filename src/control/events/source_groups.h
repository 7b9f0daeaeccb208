#pragma once

#include <hxapi/event_links.h>

#include <optional>
#include <vector>

#include "control/events/event_translation.h"
#include "core/event_sink.h"
#include "core/sorted_table.h"
#include "model/records/event_records.h"

namespace hx {

struct SourceGroupEntry {
  SourceGroup group;
  std::vector<EventSourceInfo> sources = {};
  /// Nothing until a status has told.
  std::optional<bool> alarm = {};
};

/// The bundles of sources that raise an event as one.
class SourceGroups {
 public:
  /// Both must outlive this object.
  SourceGroups(const hxPlugin& modules, const EventSink& events) : modules_(modules), events_(events) {}

  void ParseConfig(XmlElement section);
  void ParseStatus(XmlElement section);

  const SortedTable<int32_t, SourceGroupEntry>& groups() const { return groups_; }
  bool GetSourceGroupInfo(HXAPI_SourceGroupInfo& info) const;
  bool GetSourceGroupItem(HXAPI_SourceGroupItem& item) const;

 private:
  const hxPlugin& modules_;
  const EventSink& events_;
  SortedTable<int32_t, SourceGroupEntry> groups_;
};

}  // namespace hx
