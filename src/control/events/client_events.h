#pragma once

#include <hxapi/monitoring.h>

#include <optional>

#include "control/events/event_translation.h"
#include "model/records/event_records.h"

// The client events of monitoring profiles, and their form in the interface.

namespace hx {

struct ClientEventEntry {
  ClientEvent event;
  EventSourceInfo source;
  EventTargetInfo action;
  /// The element that the server sent, which a write-back starts from. None for an event of the host's.
  XmlElement sent = {};

  bool SameAs(const ClientEventEntry& other) const {
    return event == other.event && source.SameAs(other.source) && action.SameAs(other.action);
  }
};

constexpr bool ShowsViews(uint32_t action) { return action == HXAPI_ACTION_VIEW || action == HXAPI_ACTION_TOUR; }

/// Nothing when the field is malformed. It need not be terminated.
std::optional<Guid> GuidOf(const HXAPI_ClientEventInfo& info);

/// Returns the bits of the texts that found no room.
int32_t ClientEventToApi(const ClientEventEntry& entry, HXAPI_ClientEventInfo& info);
ClientEventEntry ClientEventFromApi(const HXAPI_ClientEventInfo& info, const Guid& id);

/// Whether the event's kinds exist, and its action goes with its source and with a profile of this type.
bool IsActionAllowed(const HXAPI_ClientEventInfo& info, int32_t profileType);

}  // namespace hx
