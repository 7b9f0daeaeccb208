#pragma once

#include <vector>

#include "connection/request_sender.h"
#include "control/events/monitoring_profiles.h"
#include "core/rights.h"

namespace hx {

/// Changes monitoring profiles. The server takes a profile only whole, with all its client events.
class MonitoringRequests {
 public:
  /// All must outlive this object.
  MonitoringRequests(const MonitoringProfiles& profiles, const hxPlugin& modules, const Rights& rights,
                     RequestSender& requests)
      : profiles_(profiles), modules_(modules), rights_(rights), requests_(requests) {}

  // Each takes its export's arguments, null pointers included, and gives its result.
  int32_t UpdateEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info, HXAPI_ClientEventInfo* events,
                                       uint32_t count);
  int32_t DeleteEventMonitoringProfile(const HXAPI_EventMonitoringProfileInfo* info);
  int32_t UpdateEventMonitoringEventByGuid(const HXAPI_ClientEventInfo* info, const char* name);

 private:
  /// A client event to write, and the one that was read under its GUID, when there is one.
  struct Written {
    ClientEventEntry entry;
    const ClientEventEntry* read = nullptr;
  };

  /// `stored` is the profile as read, when there is one.
  int32_t UpdateEventMonitoring(const EventMonitoringProfile& profile, const MonitoringProfileEntry* stored,
                                std::vector<Written> events);
  /// False when the event is neither the server's nor names a source or an action.
  bool WriteClientEvent(Written& written, XmlNode profile) const;

  const MonitoringProfiles& profiles_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
