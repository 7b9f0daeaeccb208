#include "control/associations/association_items.h"

#include <algorithm>
#include <array>

#include "control/events/event_translation.h"
#include "core/copy_out.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

using Item = std::optional<AssociationItem>;

/// The key of the `Device` that a section holds.
std::optional<SourceId> DeviceKeyIn(XmlElement section) {
  const auto module = section.Field("ID", kModuleField);
  const auto number = module ? section.Child("Device").Field("Number", kDeviceNumberField) : std::nullopt;
  return number ? std::optional(SourceId::Make(*module, *number)) : std::nullopt;
}

/// An item whose id is `base` and the element's number, where both are known and the number fits the field.
Item Numbered(uint32_t kind, std::optional<SourceId> base, XmlElement element, const char* attribute,
              const NumberField& field, uint32_t extra = 0) {
  const auto number = base ? element.Field(attribute, field) : std::nullopt;
  return number ? Item({kind, {base->value | *number}, extra}) : std::nullopt;
}

Item ReadDeviceItem(XmlElement section, SourceId camera) {
  const auto key = DeviceKeyIn(section);
  if (!key) return std::nullopt;
  const XmlElement device = section.Child("Device");
  if (const XmlElement video = device.Child("Video")) {
    if (const XmlElement input = video.Child("Input"))
      return Numbered(HXAPI_ASSOCIATED_CAMERA, key, input, "Number", kInputField);
    // An output of the item's own device, showing the input that it names, else the association's camera.
    const XmlElement output = video.Child("Output");
    const XmlElement shown = output.Child("Input");
    const auto input = shown ? shown.Field("Number", kInputField) : std::optional(camera.inputNumber());
    const auto number = output.Field("Number", kPortField);
    if (!input || !number) return std::nullopt;
    return AssociationItem{
        .kind = HXAPI_ASSOCIATED_VIDEO_OUTPUT, .id = {key->value | *input}, .extra = *number, .namesNoInput = !shown};
  }
  if (const XmlElement audio = device.Child("Audio")) {
    const XmlElement input = audio.Child("Input");
    const uint32_t kind = input.Int("Output") == 1 ? HXAPI_ASSOCIATED_AUDIO_OUTPUT : HXAPI_ASSOCIATED_AUDIO_INPUT;
    return Numbered(kind, SourceId{key->value | SourceId::kAudioBit}, input, "Number", kInputField);
  }
  const XmlElement trigger = device.Child("Trigger");
  if (const XmlElement input = trigger.Child("Input")) {
    return Numbered(HXAPI_ASSOCIATED_INPUT_TRIGGER, key, input, "Number", kPortField);
  }
  return Numbered(HXAPI_ASSOCIATED_OUTPUT_TRIGGER, key, trigger.Child("Output"), "Number", kPortField);
}

/// The first section that is present decides.
Item ReadSource(XmlElement element, SourceId camera, const hxPlugin& modules) {
  if (const XmlElement section = element.Child("Devices")) return ReadDeviceItem(section, camera);
  if (const XmlElement section = element.Child("AccessDevices")) {
    const XmlElement input = section.Child("Device").Child("Input");
    return Numbered(HXAPI_ASSOCIATED_ACCESS_INPUT, DeviceKeyIn(section), input, "ID", kPortField);
  }
  if (const XmlElement section = element.Child("SoftTriggers")) {
    return Numbered(HXAPI_ASSOCIATED_SOFT_TRIGGER, MakeSoftTriggerId(0, modules), section.Child("Input"), "Number",
                    kTriggerNumberField);
  }
  if (const XmlElement section = element.Child("Serial")) {
    const auto port = section.Child("Input").Child("Device").Field("ID", kDeviceNumberField);
    if (!port || !section.Has("ID")) return std::nullopt;
    return AssociationItem{HXAPI_ASSOCIATED_SERIAL_PORT, MakeSerialPortId(*port, modules)};
  }
  const XmlElement section = element.Child("Analytics");
  const XmlElement input = section.Child("Device").Child("Input");
  const auto rule = input.Child("Rule").UInt("ID");
  if (!rule) return std::nullopt;
  return Numbered(HXAPI_ASSOCIATED_ANALYTICS_RULE, DeviceKeyIn(section), input, "Number", kInputField, *rule);
}

bool WriteSource(const HXAPI_AssociationItem& item, XmlNode element, const hxPlugin& modules) {
  const auto asTarget = [&](uint32_t kind) {
    return LinkActionBodyFromApi({.linkKind = kind, .id = item.id, .extra = item.extra}, element);
  };
  const auto asSource = [&](uint32_t kind) { return EventSourceFromApi({kind, item.id, item.extra}, element); };
  const SourceId id{item.id};
  switch (item.kind) {
    case HXAPI_ASSOCIATED_CAMERA: return asTarget(HXAPI_LINK_RECORD_VIDEO);
    case HXAPI_ASSOCIATED_VIDEO_OUTPUT: return asTarget(HXAPI_LINK_OUTPUT_VIDEO);
    case HXAPI_ASSOCIATED_AUDIO_INPUT: AddSourceElement(id, element, modules); return true;
    case HXAPI_ASSOCIATED_AUDIO_OUTPUT: AddSourceElement(id, element, modules).Set("Output", 1); return true;
    case HXAPI_ASSOCIATED_SERIAL_PORT:
      WriteSourceIdList(element, SourceKind::kSerialPort, std::array{MakeSerialPortId(id.deviceNumber(), modules)});
      return true;
    case HXAPI_ASSOCIATED_INPUT_TRIGGER: return asSource(HXAPI_SOURCE_INPUT_TRIGGER);
    case HXAPI_ASSOCIATED_OUTPUT_TRIGGER: return asTarget(HXAPI_LINK_OUTPUT_TRIGGER);
    case HXAPI_ASSOCIATED_SOFT_TRIGGER: return asSource(HXAPI_SOURCE_SOFT_TRIGGER);
    case HXAPI_ASSOCIATED_ANALYTICS_RULE: return asSource(HXAPI_SOURCE_ANALYTICS);
    case HXAPI_ASSOCIATED_ACCESS_INPUT: return asSource(HXAPI_SOURCE_ACCESS_INPUT);
    default: return false;
  }
}

}  // namespace

std::optional<AssociationItem> ReadAssociationItem(XmlElement element, SourceId camera, const hxPlugin& modules) {
  Item item = ReadSource(element, camera, modules);
  if (item) {
    ReadAttribute(element, "Position", item->position);
    ReadAttribute(element, "StatusOnly", item->statusOnly);
    ReadAttribute(element, "AssociationGUID", item->associationGuid);
  }
  return item;
}

bool WriteAssociationItem(const HXAPI_AssociationItem& item, uint32_t index, std::span<const AssociationItem> held,
                          XmlNode parent, const hxPlugin& modules) {
  const XmlNode element = XmlAppendChild(parent, "Item");
  element.Set("Position", item.position < 0 ? index : static_cast<uint32_t>(item.position));
  if (item.size >= HX_END_OF(HXAPI_AssociationItem, statusOnly)) element.Set("StatusOnly", item.statusOnly != 0);
  if (!WriteSource(item, element, modules)) return false;
  // An output that the server wrote without an input goes back so, rather than naming an input under its device.
  const bool namesNoInput = std::ranges::any_of(held, [&](const AssociationItem& read) {
    return read.namesNoInput && read.kind == item.kind && read.id.value == item.id && read.extra == item.extra;
  });
  if (namesNoInput) {
    const XmlNode output = element.Child("Devices").Child("Device").Child("Video").Child("Output");
    output.RemoveChild(output.Child("Input"));
  }
  return true;
}

}  // namespace hx
