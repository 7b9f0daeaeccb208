#pragma once

#include <string>

#include "core/guid.h"
#include "model/records/record_form.h"

// The attributes of the elements of the `Events` section. Their sources and actions are records of their own.

namespace hx {

struct EventLink {
  int32_t id = 0;
  int64_t preAlarm = -1;
  int64_t postAlarm = -1;
  bool log = false;
  std::string associationGuid;

  bool operator==(const EventLink&) const = default;
  static constexpr Form kForm{"Event",
                              Field{"ID", &EventLink::id},
                              Field{"PreAlarm", &EventLink::preAlarm},
                              Field{"PostAlarm", &EventLink::postAlarm},
                              Field{"Log", &EventLink::log},
                              Field{"AssociationGUID", &EventLink::associationGuid}};
};

struct EventMonitoringProfile {
  std::string name;
  std::string description;
  bool showEvents = false;
  bool showNewest = false;
  std::string type;

  bool operator==(const EventMonitoringProfile&) const = default;
  static constexpr Form kForm{"Profile",
                              Field{"Name", &EventMonitoringProfile::name},
                              Field{"Description", &EventMonitoringProfile::description},
                              Field{"ShowEvents", &EventMonitoringProfile::showEvents},
                              Field{"ShowNewest", &EventMonitoringProfile::showNewest},
                              Field{"Type", &EventMonitoringProfile::type}};
};

/// An event that a monitoring profile shows to its clients.
struct ClientEvent {
  Guid id;
  int32_t timeout = -1;
  int32_t priority = -1;
  std::string message;

  bool operator==(const ClientEvent&) const = default;
  static constexpr Form kForm{"ClientEvent", Field{"ID", &ClientEvent::id}, Field{"Timeout", &ClientEvent::timeout},
                              Field{"Priority", &ClientEvent::priority}, Field{"Message", &ClientEvent::message}};
};

struct SourceGroup {
  int32_t id = 0;
  std::string name;
  /// One entry in alarm is enough.
  bool any = false;

  bool operator==(const SourceGroup&) const = default;
  static constexpr Form kForm{"SourceGroup", Field{"ID", &SourceGroup::id}, Field{"Name", &SourceGroup::name},
                              Field{"Any", &SourceGroup::any}};
};

}  // namespace hx
