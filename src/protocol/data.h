/*
 * Holds the state and the requests of one connection as a single aggregate, built from `Services`
 * alone, with earlier members passed on to later ones. The document dispatcher fills the stores
 * section by section, and the request members are constructed with those stores. A close resets
 * only a few members. The rest keep their contents until the next connection's first
 * configuration, which clears them through `OnNewServer`, an empty section or a parser's own
 * reset. A new member that keeps server state needs a place in one of these paths.
 */
#pragma once

#include "connection/services.h"
#include "control/access/access_control.h"
#include "control/access/access_requests.h"
#include "control/associations/associations.h"
#include "control/events/events_parser.h"
#include "control/events/monitoring_requests.h"
#include "control/ptz/digital_ptz_cameras.h"
#include "control/ptz/ptz_presets.h"
#include "control/ptz/serial_ptz.h"
#include "control/serial/serial_port_requests.h"
#include "control/serial/serial_ports.h"
#include "control/serial/serial_profile_requests.h"
#include "control/serial/serial_profiles.h"
#include "control/triggers/device_triggers.h"
#include "control/triggers/soft_triggers.h"
#include "control/triggers/time_triggers.h"
#include "control/triggers/trigger_search.h"
#include "model/devices/analytics.h"
#include "model/devices/camera_detection.h"
#include "model/devices/cameras.h"
#include "model/devices/device_plugins.h"
#include "model/devices/device_requests.h"
#include "model/devices/devices.h"
#include "model/devices/devices_parser.h"
#include "model/devices/osd_requests.h"
#include "model/devices/poe_switches.h"
#include "model/devices/template_getters.h"
#include "model/memory_throttling.h"
#include "model/network/auto_connections.h"
#include "model/network/network.h"
#include "model/ownership/ownerships.h"
#include "model/profiles/export_profiles.h"
#include "model/profiles/notifications.h"
#include "model/schedules/schedule_table.h"
#include "model/schedules/source_schedules.h"
#include "model/server/indicator_settings.h"
#include "model/server/sensors.h"
#include "model/server/server_info.h"
#include "model/server/server_log.h"
#include "model/server/server_time.h"
#include "model/server/software_update.h"
#include "model/settings/server_settings.h"
#include "model/sources/sources.h"
#include "model/storage/archives.h"
#include "model/storage/storage.h"
#include "users/accounts/user_requests.h"
#include "users/accounts/users.h"
#include "users/audit/audits.h"
#include "users/cases/case_list.h"
#include "users/cases/case_requests.h"
#include "users/directory/directory_service.h"
#include "users/groups/camera_groups.h"
#include "users/push/video_push.h"
#include "users/push/video_push_receiver.h"
#include "users/second_reviewer.h"
#include "users/views/custom_layouts.h"
#include "users/views/view_digital_ptz.h"

namespace hx {

/// Every domain of one handle, each wired to the few things that it needs. A domain comes after those that it uses.
struct CData {
  // The owner initialises only this member, and the default initialisers below read it. It
  // therefore has to stay first, and the services must outlive the whole struct.
  Services& services;

  // The server
  MemoryThrottling memory{services.events};
  ServerInfo server{services.hello, services.rights, services.requests, services.events};
  // Filled in two steps by a configuration: the time from the `Server` element near the start, the
  // time zones after analytics. A status brings only the zones.
  ServerTime time{services.requests, services.events};
  ServerLog serverLog{services.modules, services.requests, services.events};
  SoftwareUpdate update{services.modules, services.rights, services.requests, services.events};
  Ownerships ownerships{services.modules, services.rights, services.requests, services.clientId};
  Network network{services.requests};
  Sensors sensors{services.modules, services.requests, services.events};
  // Read from `Alerts` in a configuration, never from a status. If the section is missing the old
  // settings stay, except in a connection's first configuration, where an empty section stands in.
  IndicatorSettings indicators{services.rights, ownerships, services.requests};

  // Devices and cameras
  Cameras cameras{};
  Devices devices{};
  DevicePlugins devicePlugins{};
  // Built with the three stores above. A configuration calls `ClearDevices` before it reads
  // modules and users, and parses the devices after them; a status parses without clearing.
  // Several later members are constructed with this parser, so it cannot move below them.
  DevicesParser devicesParser{cameras, devices, devicePlugins, services.events};
  Sources sources{services.modules, cameras, devices};
  TemplateGetters templates{devicePlugins, services.rights};
  AccessControl accessControl{devicePlugins, services.rights, services.events};
  DeviceRequests deviceRequests{devices,          accessControl,   devicePlugins,
                                services.modules, services.rights, services.requests};
  CameraDetection detection{services.rights, services.requests, services.events};
  PoeSwitches poe{devicesParser, devices, services.requests, services.events};
  OsdRequests osdRequests{cameras, services.modules, services.requests};
  Analytics analytics{devicesParser, devices, services.events};

  // Storage and profiles
  ScheduleTable scheduleTable{};
  Storage storage{sources, services.requests, services.events};
  Archives archives{services.modules, services.rights, services.requests, services.events, scheduleTable};
  // Each configuration empties the schedule table before the recording contexts are read into it,
  // so entries of an earlier configuration do not carry over.
  SourceSchedules schedules{scheduleTable, storage, archives, sources, cameras, services.requests};
  Notifications notifications{};
  ExportProfiles exportProfiles{sources};

  // Device and event control
  SerialPtz serialPtz{cameras};
  DigitalPTZSettings digitalPtzSettings{devicesParser};
  // Digital PTZ is built in a chain: settings, then cameras, then commands, then presets, each
  // taking some of those before it. Reordering these lines would pass on members that are not
  // constructed yet.
  DigitalPTZCameras digitalPtzCameras{cameras, digitalPtzSettings};
  PtzCommands ptzCommands{cameras, digitalPtzCameras, services.rights, services.requests};
  PtzPresets ptzPresets{cameras, digitalPtzSettings, digitalPtzCameras, ptzCommands, services.requests};
  DeviceTriggers deviceTriggers{devicesParser, sources, services.requests, services.events};
  // Told of a close, like the time triggers below. Later configurations without the section leave
  // the table alone, while the first one of a connection reads an empty section instead.
  SoftTriggers softTriggers{sources, services.rights, services.documents, services.requests, services.events};
  TimeTriggers timeTriggers{sources, services.documents, services.requests, services.events};
  TriggerSearch triggerSearch{services.modules, services.requests, services.events};
  // The dispatcher resets this by assigning a new value to the same object. That happens on a new
  // connection, and again after the events are parsed if its first configuration had no `Events`.
  SupportedEvents supportedEvents{};
  EventLinks eventLinks{supportedEvents,    services.modules,  services.rights,
                        services.documents, services.requests, services.events};
  MonitoringProfiles monitoringProfiles{services.modules, services.documents, services.events};
  MonitoringRequests monitoringRequests{monitoringProfiles, services.modules, services.rights, services.requests};
  SourceGroups sourceGroups{services.modules, services.events};
  EventsParser eventsParser{supportedEvents, eventLinks, monitoringProfiles, sourceGroups};
  Associations associations{cameras, services.modules, services.rights, services.requests};

  // Settings backup, failover and automatic connections
  ServerSettings settings{services.modules,
                          services.rights,
                          ownerships,
                          services.requests,
                          services.events,
                          services.clientId,
                          services.documents,
                          [this] {
                            // Runs at each call and copies the links as they stand then, without
                            // their ids; no links give an empty vector. The lambda keeps `this`,
                            // so a copied or moved struct would still read the links of the old
                            // one.
                            std::vector<EventLink> links;
                            for (const auto& [id, entry] : eventLinks.links()) links.push_back(entry.link);
                            return links;
                          }};
  AutoConnections autoConnections{sources, services.requests, services.events, services.connection};

  // Serial ports, point of sale, cases and the operator of panels
  SerialProfiles serialProfiles{services.modules, services.events};
  SerialProfileRequests serialProfileRequests{serialProfiles, services.rights, services.requests};
  // Both kinds of document parse the serial plugin from `POSATM` before they parse `Serial`.
  SerialPorts serialPorts{sources, cameras, serialProfiles, serialPtz, services.rights, services.events};
  SerialPortRequests serialPortRequests{serialPorts, serialPtz, services.modules, services.rights, services.requests};
  // `UpdateMode` runs before `ParseCases` in both kinds of document; in a configuration it also
  // comes after the modules and users, whose rights are then current.
  CaseList cases{services.modules, services.rights, services.documents, services.events};
  CaseRequests caseRequests{cases, sources, cameras, eventLinks, services.requests};
  // Panels know this client by its video-push identity, which the users' part below keeps.
  AccessRequests accessRequests{accessControl, services.modules, services.rights, services.requests,
                                [this] { return videoPushClients.FirstIdentityGuid(); }};

  // Users, groups and views
  SecondReviewer secondReviewer{services.events};
  SecondReviewerRequests secondReviewerRequests{secondReviewer, services.rights, services.requests};
  // Groups are read before users, and the rights of the logged-in user are applied last, all from
  // one `Users` section.
  Users users{services.modules, services.rights, services.identity};
  UserRequests userRequests{users, ownerships, services.modules, services.rights, services.requests};
  // Also hears of a refused query, which arrives as a result without a payload and is recognised
  // by its status alone.
  DirectoryService directory{server, services.rights, services.documents, services.requests, services.events};
  CameraGroups groups{sources, services.modules, services.rights, services.requests};
  Audits audits{sources, cameras, services.requests, services.events};
  CustomLayouts customLayouts{};
  // Shared by the stored views and the receiver of pushed ones, so it precedes both.
  ViewReader viewReader{services.modules, cameras, devices, groups};
  Views views{viewReader, services.modules, services.rights, services.identity};
  ViewDigitalPtz viewDigitalPtz{views, cameras, digitalPtzCameras};
  // `accessRequests` above reaches this member through a lambda, which must not be called before
  // construction has come this far. A status reads the push targets before the directory status.
  VideoPushClients videoPushClients{server, services.rights, services.requests};
  PushedViewWriter pushedViewWriter{services.modules, cameras, digitalPtzCameras, groups};
  VideoPush videoPush{videoPushClients, server,           services.rights,  views,
                      customLayouts,    pushedViewWriter, services.requests};
  VideoPushReceiver videoPushReceiver{views, viewReader, services.events};
};

}  // namespace hx
