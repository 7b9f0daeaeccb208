#pragma once

#include <hxapi/device_templates.h>

#include <string_view>

#include "core/rights.h"
#include "model/devices/device_plugins.h"

namespace hx {

/// Describes the plug-ins' templates to a host that may configure the server. Results are those of the exports.
class TemplateGetters {
 public:
  TemplateGetters(const DevicePlugins& plugins, const Rights& rights) : plugins_(plugins), rights_(rights) {}

  SourceId GetDeviceTemplateId(std::string_view pluginDescription, uint32_t index) const;
  int32_t GetDeviceTemplate(SourceId id, HXAPI_DeviceTemplateInfo& info) const;
  int32_t GetDeviceTemplateProperty(SourceId id, uint32_t index, HXAPI_TemplatePropertyInfo& info) const;
  int32_t GetDeviceTemplatePropertyOption(SourceId id, uint32_t index, uint32_t option, char* text,
                                          uint32_t& size) const;

 private:
  template <typename Get>
  int32_t WithTemplate(SourceId id, Get get) const;

  const DevicePlugins& plugins_;
  const Rights& rights_;
};

}  // namespace hx
