#include "model/devices/device_plugins.h"

#include <algorithm>

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

/// Credentials that the element does not give stay as they are.
void ReadMaker(DevicePluginRecord& record, XmlElement element) {
  record.description = element.Text("Description");
  if (const char* user = element.Find("DefaultUsername")) record.defaultUsername = std::make_shared<std::string>(user);
  if (const char* text = element.Find("DefaultPassword")) record.defaultPassword = std::make_shared<SecretText>(text);
}

}  // namespace

bool DevicePluginRecord::CopyOut(HXAPI_DevicePluginInfo& info, bool withPassword) const {
  if (info.size < HX_END_OF(HXAPI_DevicePluginInfo, defaultPasswordSize)) return false;
  info.defaultPort = defaultPort;
  if (info.size >= HX_END_OF(HXAPI_DevicePluginInfo, kind)) {
    info.kind = accessControl ? HXAPI_PLUGIN_ACCESS_CONTROL : HXAPI_PLUGIN_DEVICES;
  }
  if (info.size >= HX_END_OF(HXAPI_DevicePluginInfo, templateCount)) {
    info.templateCount = static_cast<uint32_t>(templates->size());
  }
  TextFields texts;
  texts.Copy(description, info.description, info.descriptionSize);
  texts.Copy(*defaultUsername, info.defaultUsername, info.defaultUsernameSize);
  const std::string_view password = withPassword ? std::string_view(defaultPassword->text()) : std::string_view();
  texts.Copy(password, info.defaultPassword, info.defaultPasswordSize);
  return texts.result() == 0;
}

const DevicePluginRecord* DevicePlugins::Find(uint32_t pluginId) const {
  const auto found = std::ranges::find(records_, pluginId, &DevicePluginRecord::id);
  return found == records_.end() ? nullptr : &*found;
}

const DevicePluginRecord* DevicePlugins::FindByDescription(std::string_view description) const {
  const auto found = std::ranges::find_if(
      records_, [&](const DevicePluginRecord& record) { return EqualsIgnoringCase(record.description, description); });
  return found == records_.end() ? nullptr : &*found;
}

const DeviceTemplate* DevicePlugins::FindDeviceTemplate(SourceId templateId) const {
  const DevicePluginRecord* plugin = Find(templateId.moduleId());
  if (!plugin) return nullptr;
  const auto found = plugin->templates->find(static_cast<int32_t>(templateId.inputNumber()));
  return found == plugin->templates->end() ? nullptr : &found->second;
}

void DevicePlugins::ParsePlugin(uint32_t pluginId, XmlElement section) {
  if (!section.Has("Description")) return;
  DevicePluginRecord record{.id = pluginId,
                            .templates = std::make_shared<DeviceTemplates>(ReadDeviceTemplates(section))};
  ReadAttribute(section, "MaxDevices", record.maxDevices);
  ReadAttribute(section, "DefaultPort", record.defaultPort);
  ReadMaker(record, section);
  Append(record);
  for (const XmlElement oem : section.Children("OEM")) {
    ReadMaker(record, oem);
    Append(record);
  }
}

void DevicePlugins::SortByDescription() {
  std::stable_sort(records_.begin(), records_.end(),
                   [](const auto& a, const auto& b) { return a.description < b.description; });
}

}  // namespace hx
