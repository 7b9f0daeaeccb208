#include "protocol/document_dispatcher.h"

#include <optional>
#include <utility>

#include "core/xml_document.h"
#include "protocol/data.h"

// The order of the sections is fixed, whatever their order in the document: later parsers look up what earlier ones
// stored, and hosts see the events in this order.

namespace hx {
namespace {

void ApplyModules(Services& services, XmlElement section) {
  if (!section) return;
  const std::vector<HXAPI_Module> modules = services.modules.ParseModules(section);
  if (modules.empty()) return;
  services.events.NotifyRecord(HXAPI_EVENT_MODULES, 0,
                               HXAPI_ModuleList{modules.data(), static_cast<uint32_t>(modules.size())});
}

void ApplyUsers(CData& data, XmlElement section) {
  if (!section) return;
  data.users.ReadUserGroups(section);
  data.users.ReadUsers(section);
  data.secondReviewer.ReadSecondReviewerSettings(section.Child("SecondReviewer"));
  data.services.rights.ApplyLoggedInUserRights(section, data.services.identity);
}

/// The sections whose tables a configuration that lacks them leaves alone. The first configuration of a connection
/// reads an empty one in place of each that it lacks, so that nothing of another server's remains.
constexpr const char* kSectionsKeptWhenAbsent =
    "<hxDVR><SoftTriggers/><TimeTriggers/><Sensors/><Views/><Notify/><Export/><Events/><Alerts/></hxDVR>";

/// A new connection's first configuration is about to be applied: the domains whose state no empty section resets
/// forget what another server told. The rights are the login's and stay.
void ForgetOtherServer(CData& data) {
  data.services.modules.OnNewServer();
  data.server.OnNewServer();
  data.time.OnNewServer();
  data.network.OnNewServer();
  data.ownerships.OnNewServer();
  data.update.OnNewServer();
  data.autoConnections.OnNewServer();
  data.storage.OnNewServer();
  data.archives.OnNewServer();
  data.serialProfiles.OnNewServer();
  data.serialPorts.OnNewServer();
  data.serialPtz.OnNewServer();
  data.users.OnNewServer();
  data.groups.OnNewServer();
  data.associations.OnNewServer();
  // Capabilities that a section leaves out keep their values, but not those of another server.
  data.supportedEvents = SupportedEvents();
}

void ApplyConfig(CData& data, XmlElement root) {
  constexpr DocumentKind kKind = DocumentKind::kConfig;
  data.services.documents.configBegun = true;
  std::optional<XmlDocument> noSections;
  if (std::exchange(data.services.documents.newConnection, false)) {
    ForgetOtherServer(data);
    noSections.emplace(XmlDocument::Parse(kSectionsKeptWhenAbsent));
  }
  const XmlElement none = noSections ? noSections->root() : XmlElement();
  const auto kept = [&](const char* name) { return root.Child(name) ? root.Child(name) : none.Child(name); };

  // The document as it came, before anything changes
  data.settings.OnConfigDocument();

  // The server itself
  const XmlElement server = root.Child("Servers").Child("Server");
  data.server.ParseServer(server);
  data.time.ParseTime(server);
  data.network.ParseNetwork(server.Child("Network"));
  data.ownerships.ParseOwnerships(root.Child("Ownerships"));
  data.server.ParseSystemInfo(root.Child("SystemInfo"));
  data.detection.ParseDetection(kKind, root.Child("Detection"));
  data.memory.ParseMemory(kKind, root.Child("Memory"));

  // Modules and users
  data.devicesParser.ClearDevices();
  data.scheduleTable.Clear();
  ApplyModules(data.services, root.Child("Modules"));
  ApplyUsers(data, root.Child("Users"));
  data.cases.UpdateMode(kKind);

  // Devices and cameras
  data.devicesParser.ParseDevicesSection(kKind, root);
  data.scheduleTable.ParseDeviceContexts(HXAPI_SCHEDULE_RECORDING, root);

  // Updates, triggers and automatic connections
  data.update.ParseUpdateStatus(kKind, root.Child("Update"));
  data.softTriggers.ParseSoftTriggers(kKind, kept("SoftTriggers"));
  data.timeTriggers.ParseTimeTriggers(kKind, kept("TimeTriggers"));
  data.autoConnections.ParseAutoConnections(kKind, root.Child("AutoConnections"));

  // Storage and sensors
  data.storage.ParseStorage(kKind, root);
  data.archives.ParseArchivesSection(kKind, root);
  data.sensors.ParseSensors(kKind, kept("Sensors"));

  // Point of sale, serial ports and cases
  data.serialProfiles.ParseSerialPlugin(kKind, root.Child("POSATM"));
  data.serialPorts.ParseSerial(kKind, root.Child("Serial"));
  data.cases.ParseCases(kKind, root);
  data.serialProfiles.ParsePOSATM(root.Child("POSATM"));

  // Analytics, time zones and access control
  data.analytics.ParseAnalytics(kKind, root);
  data.time.ParseTimezones(root.Child("Servers").Child("Timezones"));
  data.accessControl.ParseAccessDevicesSection(kKind, root);

  // Groups, layouts and views
  data.groups.ParseGroups(root.Child("Groups"));
  data.customLayouts.ReadCustomLayouts(root.Child("Layouts"));
  data.views.ReadViews(kept("Views"));

  // PTZ and profiles
  data.serialPtz.ParsePTZ(root.Child("PTZ"));
  data.notifications.ParseNotify(kept("Notify"));
  data.exportProfiles.ParseExportProfiles(kept("Export"));

  // Events, associations and alerts
  data.eventsParser.ParseEvents(kKind, kept("Events"));
  // A server without events has told no capabilities.
  if (noSections && !root.Child("Events")) data.supportedEvents = SupportedEvents();
  data.associations.ParseAssociations(root.Child("Associations"));
  data.indicators.Parse(kept("Alerts"));

  data.services.documents.configReceived = true;
}

void ApplyStatus(CData& data, XmlElement root) {
  constexpr DocumentKind kKind = DocumentKind::kStatus;

  // The server itself, and its users
  data.cases.UpdateMode(kKind);
  data.memory.ParseMemory(kKind, root.Child("Memory"));
  data.detection.ParseDetection(kKind, root.Child("Detection"));
  // The targets first: the directory's events report the same status, and a host may ask for them there.
  data.videoPushClients.ReadVideoPushTargets(root.Child("Users"));
  data.directory.ReadDirectoryStatus(root.Child("Users"));

  // Devices and cameras
  data.devicesParser.ParseDevicesSection(kKind, root);

  // Updates, triggers and automatic connections
  data.update.ParseUpdateStatus(kKind, root.Child("Update"));
  data.softTriggers.ParseSoftTriggers(kKind, root.Child("SoftTriggers"));
  data.timeTriggers.ParseTimeTriggers(kKind, root.Child("TimeTriggers"));
  data.autoConnections.ParseAutoConnections(kKind, root.Child("AutoConnections"));

  // Storage and sensors
  data.storage.ParseStorage(kKind, root);
  data.archives.ParseArchivesSection(kKind, root);
  data.sensors.ParseSensors(kKind, root.Child("Sensors"));

  // Point of sale, serial ports and cases
  data.serialProfiles.ParseSerialPlugin(kKind, root.Child("POSATM"));
  data.serialPorts.ParseSerial(kKind, root.Child("Serial"));
  data.cases.ParseCases(kKind, root);

  // Analytics, time zones and access control
  data.analytics.ParseAnalytics(kKind, root);
  data.time.ParseTimezones(root.Child("Servers").Child("Timezones"));
  data.accessControl.ParseAccessDevicesSection(kKind, root);

  // Events, associations and alerts
  data.eventsParser.ParseEvents(kKind, root.Child("Events"));
  data.associations.ParseAssociations(root.Child("Associations"));
}

}  // namespace

bool ParseStatusDocument(CData& data, DocumentKind kind, std::string_view text) {
  if (text.empty()) return true;
  const XmlDocument document = XmlDocument::Parse(text);
  if (!document.root()) return false;
  if (kind == DocumentKind::kConfig) {
    ApplyConfig(data, document.root());
  } else {
    ApplyStatus(data, document.root());
  }
  return true;
}

}  // namespace hx
