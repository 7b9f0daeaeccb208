#pragma once

#include <utility>
#include <vector>

#include "core/event_sink.h"
#include "model/devices/device_listener.h"

namespace hx {

class Cameras;
class DevicePlugins;
class Devices;

/// Reads the `Devices` sections. A configuration fills the three tables; a status raises the events of what they hold.
class DevicesParser {
 public:
  /// All four must outlive the parser.
  DevicesParser(Cameras& cameras, Devices& devices, DevicePlugins& plugins, const EventSink& events)
      : cameras_(cameras), devices_(devices), plugins_(plugins), events_(events) {}

  /// The listener must live as long as documents arrive. Listeners are called in the order in which they were added.
  void AddListener(DeviceListener& listener) { listeners_.push_back(&listener); }

  /// Takes HXAPI_CORE_* flags and returns the previous ones.
  uint32_t SetCoreFlags(uint32_t flags) { return std::exchange(coreFlags_, flags); }

  /// Empties the tables, at the start of a configuration.
  void ClearDevices();
  void ParseDevicesSection(DocumentKind kind, XmlElement root);

 private:
  void ParseConfig(uint32_t pluginId, XmlElement section);
  void ParseStatus(uint32_t pluginId, XmlElement section);
  void ParseDevicePortStatus(XmlElement element, SourceId key, IpDeviceRecord& device);
  bool IsSkipped(XmlElement device) const;

  Cameras& cameras_;
  Devices& devices_;
  DevicePlugins& plugins_;
  const EventSink& events_;
  std::vector<DeviceListener*> listeners_;
  uint32_t coreFlags_ = 0;
};

}  // namespace hx
