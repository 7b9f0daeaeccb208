#pragma once

#include <hxapi/device_templates.h>
#include <hxapi/devices.h>

#include <span>
#include <string_view>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "core/source_id.h"

namespace hx {

class DevicePlugins;
class Devices;
class PanelDirectory;
struct DeviceConnection;

/// Asks the server to add, change and remove devices and panels, and to rename cameras. Results are the exports'.
class DeviceRequests {
 public:
  DeviceRequests(const Devices& devices, const PanelDirectory& panels, const DevicePlugins& plugins,
                 const hxPlugin& modules, const Rights& rights, RequestSender& requests)
      : devices_(devices),
        panels_(panels),
        plugins_(plugins),
        modules_(modules),
        rights_(rights),
        requests_(requests) {}

  int32_t SetCameraName(SourceId camera, const char* name);

  /// The new device's id, or 0.
  SourceId AddDevice(const HXAPI_DeviceSettings& settings, std::string_view pluginDescription);
  bool UpdateDevice(SourceId device, const HXAPI_DeviceSettings& settings);
  bool DeleteDevice(SourceId device);

  int32_t UpdateDeviceUsingTemplates(SourceId device, const HXAPI_TemplateValue* values, uint32_t count,
                                     int32_t enabled);

 private:
  /// The server numbers a new panel itself.
  enum class Target { kDevice, kPanel, kNewPanel };

  /// A request whose body is the `Device` element, in the section of the plug-in.
  Request BuildDeviceRequest(uint32_t pluginId, bool accessControl) const;
  bool SendDeviceUpdate(SourceId device, Target target, const DeviceConnection& connection, std::string_view oem);
  int32_t WriteTemplateValues(XmlNode parent, uint32_t pluginId, std::span<const HXAPI_TemplateValue> values) const;

  const Devices& devices_;
  const PanelDirectory& panels_;
  const DevicePlugins& plugins_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
