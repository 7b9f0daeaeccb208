#pragma once

#include "control/events/event_links.h"
#include "control/events/monitoring_profiles.h"
#include "control/events/source_groups.h"
#include "control/events/supported_events.h"

namespace hx {

/// Hands the `Events` section to the four tables that it fills, in the order in which hosts hear of their changes.
struct EventsParser {
  SupportedEvents& supported;
  EventLinks& links;
  MonitoringProfiles& profiles;
  SourceGroups& groups;

  /// Without a section nothing changes.
  void ParseEvents(DocumentKind kind, XmlElement section);
};

}  // namespace hx
