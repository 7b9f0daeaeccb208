#include "model/devices/device_requests.h"

#include <hxapi/cameras.h>

#include "model/devices/device_plugins.h"
#include "model/devices/devices.h"
#include "model/devices/panel_directory.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

/// Takes the texts and the port that the host gave.
void Override(DeviceConnection& connection, const HXAPI_DeviceSettings& settings) {
  if (settings.address) connection.address = settings.address;
  if (settings.port != 0) connection.port = settings.port;
  if (settings.username) connection.username = settings.username;
  if (settings.password) connection.password = settings.password;
}

}  // namespace

int32_t DeviceRequests::SetCameraName(SourceId camera, const char* name) {
  if (!rights_.MayConfigure()) return HXAPI_CAMERA_NO_RIGHTS;
  if (!name) return HXAPI_CAMERA_NO_NAME;
  const Request request = requests_.BuildRequestEnvelope();
  AddSourceElement(camera, request.body, modules_).Set("Name", name);
  return requests_.SendRequest(packet::kConfigChange, request, "camera name") ? HXAPI_OK : HXAPI_FAILED;
}

SourceId DeviceRequests::AddDevice(const HXAPI_DeviceSettings& settings, std::string_view pluginDescription) {
  const DevicePluginRecord* plugin = plugins_.FindByDescription(pluginDescription);
  if (!rights_.MayConfigure() || !plugin || !settings.address || !settings.username || !settings.password) return {};
  DeviceConnection connection{.enabled = settings.enabled != 0};
  Override(connection, settings);
  const auto number = plugin->accessControl ? panels_.NextFreeDeviceNumber(plugin->id, connection)
                                            : devices_.NextDeviceNumber(plugin->id, connection);
  if (!number) return {};
  const SourceId device = SourceId::Make(plugin->id, *number);
  const Target target = plugin->accessControl ? Target::kNewPanel : Target::kDevice;
  return SendDeviceUpdate(device, target, connection, plugin->description) ? device : SourceId{};
}

bool DeviceRequests::UpdateDevice(SourceId device, const HXAPI_DeviceSettings& settings) {
  const IpDeviceRecord* record = devices_.Find(device);
  const DeviceConnection* current = record ? record : panels_.FindPanel(device);
  if (!rights_.MayConfigure() || !current) return false;
  DeviceConnection connection = *current;
  Override(connection, settings);
  if (settings.enabled >= 0) connection.enabled = settings.enabled != 0;
  if (!record) return SendDeviceUpdate(device, Target::kPanel, connection, "");
  return SendDeviceUpdate(device, Target::kDevice, connection, record->vendor());
}

bool DeviceRequests::DeleteDevice(SourceId device) {
  const Target target = panels_.FindPanel(device) ? Target::kPanel : Target::kDevice;
  return rights_.MayConfigure() && SendDeviceUpdate(device, target, DeviceConnection(), "");
}

int32_t DeviceRequests::UpdateDeviceUsingTemplates(SourceId device, const HXAPI_TemplateValue* values, uint32_t count,
                                                   int32_t enabled) {
  if (!rights_.MayConfigure()) return HXAPI_TEMPLATE_NO_RIGHTS;
  if (!values) return HXAPI_TEMPLATE_NULL_VALUES;
  if (count == 0) return HXAPI_TEMPLATE_NO_VALUES;
  const bool isNew = device.value == 0;
  const DevicePluginRecord* plugin = plugins_.Find((isNew ? SourceId{values[0].templateId} : device).moduleId());
  if (!plugin) return HXAPI_TEMPLATE_UNKNOWN_PLUGIN;
  if (isNew && enabled < 0) return HXAPI_TEMPLATE_NOTHING_TO_DELETE;

  const Request request = BuildDeviceRequest(plugin->id, plugin->accessControl);
  if (!isNew) request.body.Set("Number", device.deviceNumber());
  if (enabled < 0) {
    request.body.Set("Delete", true);
  } else {
    const XmlNode list = XmlAppendChild(request.body.Set("Enabled", enabled != 0), "DeviceSpecificTemplate");
    if (const int32_t refusal = WriteTemplateValues(list, plugin->id, {values, count})) return refusal;
  }
  return requests_.SendRequest(packet::kConfigChange, request, "device templates") ? HXAPI_OK : HXAPI_FAILED;
}

Request DeviceRequests::BuildDeviceRequest(uint32_t pluginId, bool accessControl) const {
  Request request = requests_.BuildRequestEnvelope(accessControl ? "AccessDevices" : "Devices");
  request.body = XmlAppendChild(request.body.Set("ID", pluginId), "Device");
  return request;
}

bool DeviceRequests::SendDeviceUpdate(SourceId device, Target target, const DeviceConnection& connection,
                                      std::string_view oem) {
  const Request request = BuildDeviceRequest(device.moduleId(), /*accessControl=*/target != Target::kDevice);
  if (target != Target::kNewPanel) request.body.Set("Number", device.deviceNumber());
  request.body.Set("ipAddress", connection.address)
      .Set("Port", connection.port)
      .Set("password", connection.password.text())
      .Set("username", connection.username)
      .Set("Enabled", connection.enabled)
      .Set("OEM", oem);
  return requests_.SendRequest(packet::kConfigChange, request, "device");
}

int32_t DeviceRequests::WriteTemplateValues(XmlNode parent, uint32_t pluginId,
                                            std::span<const HXAPI_TemplateValue> values) const {
  struct Filled {
    DeviceTemplate copy;
    size_t values = 0;
  };
  std::map<int32_t, Filled> used;

  int32_t position = 0;
  for (const HXAPI_TemplateValue& value : values) {
    ++position;
    const SourceId id{value.templateId};
    if (id.moduleId() != pluginId) return HXAPI_TEMPLATE_OTHER_PLUGIN;
    if (!value.name || !value.value) return HXAPI_FAILED;
    const DeviceTemplate* described = plugins_.FindDeviceTemplate(id);
    if (!described) return position;
    Filled& filled = used[described->id()];
    if (filled.values++ == 0) filled.copy = *described;
    if (!filled.copy.ApplyValuesXml(parent, value.name, value.value)) return position;
  }
  for (const auto& [number, filled] : used) {
    if (filled.values < filled.copy.CountSetProperties()) return HXAPI_TEMPLATE_INCOMPLETE;
  }
  return HXAPI_OK;
}

}  // namespace hx
