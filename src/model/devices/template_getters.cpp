#include "model/devices/template_getters.h"

#include "core/copy_out.h"

namespace hx {

template <typename Get>
int32_t TemplateGetters::WithTemplate(SourceId id, Get get) const {
  if (!rights_.MayConfigure()) return HXAPI_TEMPLATE_NO_RIGHTS;
  const DeviceTemplate* found = plugins_.FindDeviceTemplate(id);
  return found ? get(*found) : HXAPI_TEMPLATE_UNKNOWN;
}

SourceId TemplateGetters::GetDeviceTemplateId(std::string_view pluginDescription, uint32_t index) const {
  const DevicePluginRecord* plugin = plugins_.FindByDescription(pluginDescription);
  if (!rights_.MayConfigure() || !plugin || index >= plugin->templates->size()) return {};
  return {plugin->id | static_cast<uint32_t>(std::next(plugin->templates->begin(), index)->first)};
}

int32_t TemplateGetters::GetDeviceTemplate(SourceId id, HXAPI_DeviceTemplateInfo& info) const {
  return WithTemplate(id, [&](const DeviceTemplate& found) -> int32_t {
    if (info.size != sizeof info) return HXAPI_TEMPLATE_WRONG_SIZE;
    info.primary = found.id() == 1;
    info.propertyCount = static_cast<uint32_t>(found.properties().size());
    return TextFields().Copy(found.name(), info.name, info.nameSize).result();
  });
}

int32_t TemplateGetters::GetDeviceTemplateProperty(SourceId id, uint32_t index,
                                                   HXAPI_TemplatePropertyInfo& info) const {
  return WithTemplate(id, [&](const DeviceTemplate& found) -> int32_t {
    if (info.size != sizeof info) return HXAPI_TEMPLATE_WRONG_SIZE;
    if (index >= found.properties().size()) return HXAPI_TEMPLATE_NO_SUCH_PROPERTY;
    const TemplateProperty& property = found.properties()[index];
    info.type = static_cast<int32_t>(property.type);
    info.required = property.required;
    info.optionCount = static_cast<uint32_t>(property.options().size());
    const std::string defaultValue =
        property.defaultValue.empty() ? "" : ValueForHost(property, property.defaultValue, id.moduleId());
    return TextFields()
        .Copy(property.name, info.name, info.nameSize)
        .Copy(property.caption, info.caption, info.captionSize)
        .Copy(defaultValue, info.defaultValue, info.defaultValueSize)
        .Copy(property.min, info.min, info.minSize)
        .Copy(property.max, info.max, info.maxSize)
        .result();
  });
}

int32_t TemplateGetters::GetDeviceTemplatePropertyOption(SourceId id, uint32_t index, uint32_t option, char* text,
                                                         uint32_t& size) const {
  return WithTemplate(id, [&](const DeviceTemplate& found) -> int32_t {
    if (index >= found.properties().size()) return HXAPI_TEMPLATE_NO_SUCH_PROPERTY;
    const TemplateProperty& property = found.properties()[index];
    if (option >= property.options().size()) return HXAPI_TEMPLATE_NO_SUCH_OPTION;
    return TextFields().Copy(ValueForHost(property, property.options()[option], id.moduleId()), text, size).result();
  });
}

}  // namespace hx
