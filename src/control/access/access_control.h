#pragma once

#include "control/access/access_control_device.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "model/devices/panel_directory.h"

namespace hx {

class DevicePlugins;

/// The server's access-control panels, and their alarms. Every configuration replaces the records.
class AccessControl final : public PanelDirectory {
 public:
  /// All three must outlive this object.
  AccessControl(DevicePlugins& plugins, const Rights& rights, const EventSink& events)
      : plugins_(plugins), rights_(rights), events_(events) {}

  /// Reads every `AccessDevices` section. A configuration also adds their plug-ins, after those of the cameras.
  void ParseAccessDevicesSection(DocumentKind kind, XmlElement root);

  const SortedTable<SourceId, AccessControlDevice>& panels() const { return panels_; }
  const AccessControlDevice* FindPanel(SourceId key) const override { return panels_.Find(key); }
  AccessControlDevice* FindPanel(SourceId key) { return panels_.Find(key); }
  const AccessControlInput* FindInput(SourceId id) const;
  std::optional<uint32_t> NextFreeDeviceNumber(uint32_t pluginId, const DeviceConnection& connection) const override;

  // Results are those of the exports.
  SourceId GetAccessControlSensorId(SourceId key, uint32_t index) const;
  int32_t GetAccessControlSensorInfo(HXAPI_AccessControlSensorInfo& info) const;
  int32_t GetTemplateDeviceProperty(SourceId key, HXAPI_TemplateValue& info, uint32_t index) const;

  /// The user named by the alarm that is being raised; empty at any other time.
  const char* userText() const { return userText_; }

 private:
  void ParseConfig(uint32_t pluginId, XmlElement section, std::map<SourceId, AccessControlDevice>& panels);
  void ParseStatus(uint32_t pluginId, XmlElement section);
  void RaiseInputAlarm(SourceId key, XmlElement input);
  void RaiseOperatorStatus(SourceId key, XmlElement element) const;

  DevicePlugins& plugins_;
  const Rights& rights_;
  const EventSink& events_;

  SortedTable<SourceId, AccessControlDevice> panels_;
  const char* userText_ = "";
};

}  // namespace hx
