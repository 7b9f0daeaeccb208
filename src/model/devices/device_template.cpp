#include "model/devices/device_template.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/source_id.h"

namespace hx {
namespace {

using Type = TemplateProperty::Type;

/// Unlike a number in a document, a value must be a number to its end, and must fit.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r")));
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

// A whole number is a long, which is 64 bits here.
constexpr auto ParseLong = ParseWhole<int64_t>;
constexpr auto ParseDouble = ParseWhole<double>;

bool IsInRange(const TemplateProperty& property, std::string_view text, auto parse) {
  if (property.min.empty() && property.max.empty()) return true;
  const auto value = parse(text);
  const auto min = parse(property.min);
  const auto max = parse(property.max);
  return value && (!min || *value >= *min) && (!max || *value <= *max);
}

Type ReadType(XmlElement property) {
  const int32_t type = property.Int("Type").value_or(-1);
  return type >= 0 && type <= static_cast<int32_t>(Type::kSource) ? Type{type} : Type::kText;
}

const char* ValueAttribute(const TemplateProperty& property) {
  return property.type == Type::kPassword ? "password" : "Value";
}

void WriteValue(const TemplateProperty& property, XmlNode parent) {
  XmlAppendChild(parent, "Property").Set("Name", property.name).Set(ValueAttribute(property), property.value.text());
}

void SetUnlessEmpty(XmlNode element, const char* attribute, const std::string& text) {
  if (!text.empty()) element.Set(attribute, text);
}

}  // namespace

void TemplateProperty::AddOption(std::string_view option) {
  if (optionSet_.emplace(option).second) options_.emplace_back(option);
}

bool TemplateProperty::IsValidValue(std::string_view candidate) const {
  if (!options_.empty()) return optionSet_.contains(candidate);
  if (type == Type::kInteger) return IsInRange(*this, candidate, ParseLong);
  if (type == Type::kReal) return IsInRange(*this, candidate, ParseDouble);
  return true;
}

void DeviceTemplate::ReadXml(XmlElement element) {
  if (!ReadAttribute(element, "ID", id_)) return;
  name_ = element.Text("Name");
  for (const XmlElement child : element.Children("Property")) {
    if (!child.Has("Name") || !child.Has("Type")) continue;
    TemplateProperty definition;
    definition.type = ReadType(child);
    definition.name = child.Text("Name");
    definition.caption = child.Text("Caption");
    definition.min = child.Text("Min");
    definition.max = child.Text("Max");
    definition.defaultValue = child.Text("Default");
    TemplateProperty& property = AddProperty(std::move(definition));
    for (const XmlElement option : child.Children("Option")) {
      if (const char* value = option.Find("Value")) property.AddOption(value);
    }
  }
}

void DeviceTemplate::WriteXml(XmlNode parent) const {
  const XmlNode element = XmlAppendChild(parent, "Template").Set("ID", id_);
  SetUnlessEmpty(element, "Name", name_);
  for (const TemplateProperty& property : properties_) {
    const XmlNode child = XmlAppendChild(element, "Property").Set("Name", property.name).Set("Type", property.type);
    SetUnlessEmpty(child, "Caption", property.caption);
    SetUnlessEmpty(child, "Default", property.defaultValue);
    SetUnlessEmpty(child, "Min", property.min);
    SetUnlessEmpty(child, "Max", property.max);
    SetUnlessEmpty(child, ValueAttribute(property), property.value.text());
    for (const std::string& option : property.options()) XmlAppendChild(child, "Option").Set("Value", option);
  }
}

void DeviceTemplate::WriteValuesXml(XmlNode parent) const {
  const XmlNode element = XmlAppendChild(parent, "Template").Set("ID", id_);
  for (const TemplateProperty& property : properties_) WriteValue(property, element);
}

TemplateProperty& DeviceTemplate::AddProperty(TemplateProperty property) {
  if (TemplateProperty* known = FindProperty(property.name)) return *known;
  TemplateProperty& added = properties_.emplace_back(std::move(property));
  positions_[added.name] = properties_.size() - 1;
  return added;
}

bool DeviceTemplate::SetValue(std::string_view name, std::string_view value, bool check) {
  TemplateProperty* property = FindProperty(name);
  if (!property || property->value.text() == value || (check && !property->IsValidValue(value))) return false;
  property->value = value;
  return true;
}

bool DeviceTemplate::ApplyValuesXml(XmlNode parent, std::string_view name, std::string_view value) {
  const TemplateProperty* property = FindProperty(name);
  if (!property) return false;
  std::string input;
  if (property->type == Type::kSource) {
    input = std::to_string(SourceId{ParseWhole<uint32_t>(value).value_or(0)}.inputNumber());
    value = input;
  }
  if (!SetValue(name, value, true)) return false;
  WriteValue(*property, XmlFindOrCreateChildByInt(parent, "Template", "ID", id_));
  return true;
}

size_t DeviceTemplate::CountSetProperties() const {
  return static_cast<size_t>(std::ranges::count(properties_, true, &TemplateProperty::required));
}

TemplateProperty* DeviceTemplate::FindProperty(std::string_view name) {
  const auto position = positions_.find(name);
  return position == positions_.end() ? nullptr : &properties_[position->second];
}

DeviceTemplates ReadDeviceTemplates(XmlElement section) {
  DeviceTemplates templates;
  for (const XmlElement list : section.Children("DeviceSpecificTemplate")) {
    for (const XmlElement element : list.Children("Template")) {
      if (const auto id = element.Field("ID", kTemplateIdField)) templates[static_cast<int32_t>(*id)].ReadXml(element);
    }
  }
  return templates;
}

std::string ValueForHost(const TemplateProperty& property, const std::string& text, uint32_t pluginId) {
  if (property.type != Type::kSource) return text;
  // Any other number would name an input of another device, or another plug-in's.
  const auto input = ParseWhole<int64_t>(text);
  return std::to_string(input && kInputField.Holds(*input) ? static_cast<uint32_t>(*input) | pluginId : 0);
}

}  // namespace hx
