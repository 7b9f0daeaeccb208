#pragma once

#include <hxapi/devices.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "core/source_id.h"
#include "core/xml.h"
#include "model/devices/device_template.h"

namespace hx {

/// A kind of device that the server can connect to. One plug-in may appear under several makers' names; those records
/// share what they have in common. No pointer is null.
struct DevicePluginRecord {
  uint32_t id = 0;
  std::string description;
  int32_t maxDevices = -1;
  uint16_t defaultPort = 0;
  std::shared_ptr<const std::string> defaultUsername = std::make_shared<std::string>();
  std::shared_ptr<const SecretText> defaultPassword = std::make_shared<SecretText>();
  bool accessControl = false;
  std::shared_ptr<const DeviceTemplates> templates = std::make_shared<DeviceTemplates>();

  /// False when the structure is too small or a text found no room.
  /// The default password is copied only `withPassword`, else it is empty: whoever calls this tests the rights.
  bool CopyOut(HXAPI_DevicePluginInfo& info, bool withPassword) const;
};

/// The server's device plug-ins. Every configuration replaces the records.
class DevicePlugins {
 public:
  const std::vector<DevicePluginRecord>& records() const { return records_; }

  // Each gives the first record that matches, or null.
  const DevicePluginRecord* Find(uint32_t pluginId) const;
  /// Letter case does not count.
  const DevicePluginRecord* FindByDescription(std::string_view description) const;

  /// A template's id is its plug-in's, with the template's number as the input number.
  const DeviceTemplate* FindDeviceTemplate(SourceId templateId) const;

  // For the parsers.
  void Clear() { records_.clear(); }
  void Append(DevicePluginRecord record) { records_.push_back(std::move(record)); }
  /// Appends the plug-in that a `Devices` section describes, and once more for each of its `OEM` names.
  void ParsePlugin(uint32_t pluginId, XmlElement section);
  void SortByDescription();

 private:
  std::vector<DevicePluginRecord> records_;
};

}  // namespace hx
