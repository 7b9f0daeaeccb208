#include "control/access/access_control_device.h"

#include "core/copy_out.h"
#include "model/sources/source_ids.h"

namespace hx {
namespace {

std::optional<AccessControlInput> ParseAccessControlInput(XmlElement element) {
  AccessControlInput input;
  const auto id = element.Field("ID", kPortField);
  if (!id) return std::nullopt;
  input.id = static_cast<int32_t>(*id);
  ReadAttribute(element, "DeviceId", input.deviceId);
  ReadAttribute(element, "Name", input.name);
  ReadAttribute(element, "ActionBitmask", input.actionBitmask);
  ReadAttribute(element, "Type", input.type);
  ReadAttribute(element, "Direction", input.direction);
  ReadAttribute(element, "TemporaryActionTimeout", input.temporaryActionTimeout);
  ReadAttribute(element, "MaxTemporaryActionTimeout", input.maxTemporaryActionTimeout);
  for (const XmlElement member : element.Children("Input")) {
    if (member.Has("ID") && !member.Misfits("ID", kPortField)) input.members.push_back(member.UInt("ID").value_or(0));
  }
  return input;
}

AccessControlDevice::Inputs ReadInputs(XmlElement device, const char* name) {
  std::map<int32_t, AccessControlInput> inputs;
  for (const XmlElement element : device.Children(name)) {
    if (const auto input = ParseAccessControlInput(element)) inputs[input->id] = *input;
  }
  return SortedTable(std::move(inputs));
}

}  // namespace

int32_t AccessControlInput::CopyOut(SourceId owner, HXAPI_AccessControlSensorInfo& info) const {
  info.type = type;
  info.direction = direction;
  info.actionBitmask = actionBitmask;
  info.temporaryActionTimeout = temporaryActionTimeout;
  info.maxTemporaryActionTimeout = maxTemporaryActionTimeout;

  const auto memberId = [&](uint32_t member) { return owner.value | member; };
  const bool hasDeviceId = info.size >= HX_END_OF(HXAPI_AccessControlSensorInfo, deviceIdSize);
  int32_t missing = 0;
  if (!CopyTextWhole(name, info.name, info.nameSize)) missing |= HXAPI_ACCESS_MISSING_NAME;
  if (!CopyListWhole(members, info.members, info.memberCount, memberId)) missing |= HXAPI_ACCESS_MISSING_MEMBERS;
  if (hasDeviceId && !CopyTextWhole(deviceId, info.deviceId, info.deviceIdSize))
    missing |= HXAPI_ACCESS_MISSING_DEVICE_ID;
  return missing;
}

void AccessControlDevice::ParseAccessControlDevice(XmlElement element) {
  number = IntAttributeOrZero(element, "Number");
  enabled = IntAttributeOrZero(element, "Enabled") != 0;
  firmware = element.Text("Firmware");
  serial = element.Text("Serial");
  name = element.Text("Name");
  address = element.Text("ipAddress");
  port = IntAttributeOrZero(element, "Port");
  username = element.Text("username");
  password = element.Text("password");
  inputs = ReadInputs(element, "Input");
  inputGroups = ReadInputs(element, "InputGroup");
  for (const XmlElement form : element.Child("DeviceSpecificTemplate").Children("Template")) {
    if (IntAttributeOrZero(form, "ID") == 0) continue;
    for (const XmlElement property : form.Children("Property")) ReadProperty(property);
  }
}

void AccessControlDevice::ReadProperty(XmlElement element) {
  // Its id goes where a template's does, below the module id: any other would name another template or module.
  if (element.Misfits("ID", kInputField)) return;
  const std::pair key(element.UInt("ID").value_or(0), std::string(element.Text("Name")));
  const auto [position, isNew] = propertyPositions_.try_emplace(key, properties_.size());
  if (isNew) properties_.push_back({key.first, key.second});
  properties_[position->second].value = element.Text(element.Has("Value") ? "Value" : "password");
}

int32_t AccessControlDevice::Requirement() const {
  if (requireSecondLogin) return HXAPI_AUTHENTICATION_SECOND_LOGIN;
  return requireAccessCode ? HXAPI_AUTHENTICATION_ACCESS_CODE : HXAPI_AUTHENTICATION_NONE;
}

const AccessControlInput* AccessControlDevice::FindInput(SourceId id) const {
  return inputs.Find(static_cast<int32_t>(AccessInputNumber(id)));
}

int32_t AccessControlDevice::CopyTemplateProperty(HXAPI_TemplateValue& info, uint32_t index) const {
  if (info.size != sizeof info) return HXAPI_TEMPLATE_WRONG_SIZE;
  if (index >= properties_.size()) return HXAPI_TEMPLATE_NO_SUCH_PROPERTY;
  const AccessTemplateValue& property = properties_[index];
  info.templateId = pluginId | property.id;
  TextFields texts;
  texts.Copy(property.name, info.name, info.nameSize);
  texts.Copy(property.value.text(), info.value, info.valueSize);
  return texts.result();
}

}  // namespace hx
