#pragma once

#include <hxapi/device_templates.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

/// One setting of a device template.
class TemplateProperty {
 public:
  enum class Type : int32_t {
    kInteger = HXAPI_PROPERTY_INTEGER,
    kReal = HXAPI_PROPERTY_REAL,
    kText = HXAPI_PROPERTY_TEXT,
    kPassword = HXAPI_PROPERTY_PASSWORD,
    kSource = HXAPI_PROPERTY_SOURCE,
  };

  Type type = Type::kText;
  bool required = true;
  std::string name;
  std::string caption;
  /// An empty or malformed bound is none.
  std::string min;
  std::string max;
  std::string defaultValue;
  SecretText value;

  /// Does nothing when the option is there already.
  void AddOption(std::string_view option);
  const std::vector<std::string>& options() const { return options_; }

  /// With options, a value must be one of them. Without, a number that has a bound must be well-formed and in range.
  bool IsValidValue(std::string_view candidate) const;

 private:
  std::vector<std::string> options_;
  std::set<std::string, std::less<>> optionSet_;
};

/// The settings that one kind of device takes. The mirror's templates hold no values: a request fills a copy.
class DeviceTemplate {
 public:
  /// Adds what a `Template` element describes. One without an `ID` is ignored.
  void ReadXml(XmlElement element);
  /// Appends the form that ReadXml reads, with the values that are set.
  void WriteXml(XmlNode parent) const;
  /// Appends a `Template` with only the names and values.
  void WriteValuesXml(XmlNode parent) const;

  /// The first definition of a name stands: a later one returns that unchanged.
  TemplateProperty& AddProperty(TemplateProperty property);

  /// False for an unknown name, for the value that the property holds already and, with `check`, for an invalid one.
  bool SetValue(std::string_view name, std::string_view value, bool check);
  /// Sets a host's value, checked, and writes it under this template's element in `parent`.
  bool ApplyValuesXml(XmlNode parent, std::string_view name, std::string_view value);

  /// How many values a request must give.
  size_t CountSetProperties() const;

  int32_t id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::vector<TemplateProperty>& properties() const { return properties_; }

 private:
  TemplateProperty* FindProperty(std::string_view name);

  int32_t id_ = 0;
  std::string name_;
  std::vector<TemplateProperty> properties_;
  std::map<std::string, size_t, std::less<>> positions_;
};

using DeviceTemplates = std::map<int32_t, DeviceTemplate>;

/// A template is named by its plug-in's id with its own in the input number, which 0 does not fill.
inline constexpr NumberField kTemplateIdField{"template id", 1, SourceId::kInputMask};

/// The templates of a `Devices` or `AccessDevices` section, by id.
DeviceTemplates ReadDeviceTemplates(XmlElement section);

/// A default or option as the host sees it: documents give a source as an input number, the host as a source id. A
/// number that is no input number is handed out as 0, as a text that is no number is.
std::string ValueForHost(const TemplateProperty& property, const std::string& text, uint32_t pluginId);

}  // namespace hx
