#include "model/devices/devices_parser.h"

#include "core/text.h"
#include "model/devices/camera_parser.h"
#include "model/devices/cameras.h"
#include "model/devices/device_plugins.h"
#include "model/devices/devices.h"

namespace hx {
namespace {

int32_t VideoStandard(std::string_view name) {
  if (name.empty()) return HXAPI_STANDARD_NONE;
  if (EqualsIgnoringCase(name, "ntsc")) return HXAPI_STANDARD_NTSC;
  return EqualsIgnoringCase(name, "pal") ? HXAPI_STANDARD_PAL : HXAPI_STANDARD_OTHER;
}

void ParseIpDevice(XmlElement element, IpDeviceRecord& device) {
  device.enabled = element.Flag("Enabled").value_or(true);
  device.name = element.Text("Name");
  device.oem = element.Text("OEM");
  device.firmware = element.Text("Firmware");
  device.standard = VideoStandard(element.Text("Standard"));
  ReadAttribute(element, "Serial", device.serial);

  device.address = element.Text("ipAddress");
  device.capabilities = device.address.empty() ? HXAPI_DEVICE_NO_ADDRESS : 0;
  if (!device.address.empty()) {
    ReadAttribute(element, "Port", device.port);
    device.username = element.Text("username");
    device.password = element.Text("password");
  }

  if (element.Has("Temperature")) {
    device.temperatureLimit = IntAttributeOrZero(element, "Temperature");
    device.capabilities |= HXAPI_DEVICE_TEMPERATURE;
  }
  if (element.Flag("Button") == true) device.capabilities |= HXAPI_DEVICE_BUTTON;
  if (element.Flag("Fan") == true) device.capabilities |= HXAPI_DEVICE_FAN;
  if (element.Flag("PowerSupply") == true) device.capabilities |= HXAPI_DEVICE_POWER_SUPPLY;
}

/// The `Name` of an element, empty when it has none, and its `Output` flag when it gives one.
void ReadNameOutputPair(XmlElement element, std::string& name, bool& output) {
  name = element.Text("Name");
  ReadAttribute(element, "Output", output);
}

void ParseDeviceAudio(XmlElement element, IpDeviceRecord& device) {
  for (const XmlElement audio : element.Children("Audio")) {
    for (const XmlElement input : audio.Children("Input")) {
      const auto number = input.Field("Number", kInputField);
      if (!number) continue;
      AudioInputRecord& record = device.audioInputs[*number];
      ReadNameOutputPair(input, record.name, record.output);
    }
  }
}

void ParseVideoOutputs(XmlElement element, SourceId key, IpDeviceRecord& device) {
  for (const XmlElement video : element.Children("Video")) {
    for (const XmlElement output : video.Children("Output")) {
      if (const auto number = output.Field("Number", kPortField)) {
        device.videoOutputs[{key.value | *number}] = output.Text("Name");
      }
    }
  }
}

}  // namespace

void DevicesParser::ClearDevices() {
  cameras_.Clear();
  devices_.Clear();
  plugins_.Clear();
  for (DeviceListener* listener : listeners_) listener->OnDevicesCleared();
}

void DevicesParser::ParseDevicesSection(DocumentKind kind, XmlElement root) {
  const bool isConfig = kind == DocumentKind::kConfig;
  for (const XmlElement section : root.Children("Devices")) {
    const auto pluginId = section.Field("ID", kModuleField);
    if (pluginId && isConfig) ParseConfig(*pluginId, section);
    if (pluginId && !isConfig) ParseStatus(*pluginId, section);
  }
  if (!isConfig) return;
  cameras_.CollectCameraIds();
  devices_.CollectDeviceIds();
  plugins_.SortByDescription();
}

bool DevicesParser::IsSkipped(XmlElement device) const {
  return device.Flag("Enabled") == false && (coreFlags_ & HXAPI_CORE_KEEP_DISABLED_DEVICES) == 0;
}

void DevicesParser::ParseConfig(uint32_t pluginId, XmlElement section) {
  const auto description = std::make_shared<const std::string>(section.Text("Description"));
  for (const XmlElement element : section.Children("Device")) {
    const auto number = element.Field("Number", kDeviceNumberField);
    if (!number) continue;
    const InputOwner owner{pluginId, *number};
    if (IsSkipped(element)) {
      // One without an address is a removed device, whose number is free.
      if (!element.Text("ipAddress").empty()) devices_.ReserveNumber(owner.key());
      continue;
    }

    // A device that a configuration lists twice has what its last listing says, and nothing of an earlier one.
    IpDeviceRecord& device = devices_.FindOrAdd(owner.key());
    device = IpDeviceRecord();
    device.pluginDescription = description;
    ParseIpDevice(element, device);

    CameraConfigParser parser(cameras_, listeners_, owner, device);
    parser.ParseDevice(element);
    for (DeviceListener* listener : listeners_) listener->OnDevice(DocumentKind::kConfig, element, owner.key(), device);
    parser.ParseContexts(element);

    ParseDeviceAudio(element, device);
    ParseVideoOutputs(element, owner.key(), device);
  }
  plugins_.ParsePlugin(pluginId, section);
}

// Only a configuration adds or removes records, so they stay where they are while the host's callback runs.
void DevicesParser::ParseStatus(uint32_t pluginId, XmlElement section) {
  for (const XmlElement element : section.Children("Device")) {
    const auto number = element.Field("Number", kDeviceNumberField);
    if (!number || IsSkipped(element)) continue;
    InputOwner owner{pluginId, *number};
    IpDeviceRecord* device = devices_.Find(owner.key());
    if (!device) continue;

    ParseDevicePortStatus(element, owner.key(), *device);
    ParseCameraStatus(element, owner, *device, cameras_, events_);
    for (DeviceListener* listener : listeners_)
      listener->OnDevice(DocumentKind::kStatus, element, owner.key(), *device);
    for (const XmlElement context : element.Children("Context")) {
      if (context.Misfits("Number", kContextField)) continue;
      ReadAttribute(context, "Number", owner.context);
      ParseCameraStatus(context, owner, *device, cameras_, events_);
    }
  }
}

void DevicesParser::ParseDevicePortStatus(XmlElement element, SourceId key, IpDeviceRecord& device) {
  HXAPI_EventRecord stamp{.sourceId = key.value};
  ReadAttribute(element, "Time", stamp.time);
  ReadAttribute(element, "Milliseconds", stamp.milliseconds);
  // An attribute that is no number counts as 0.
  const auto report = [&](const char* attribute, int32_t code, HXAPI_EventRecord record) {
    if (element.Has(attribute)) events_.NotifyRecord(code, IntAttributeOrZero(element, attribute), record);
  };

  if (element.Has("Temperature")) {
    const bool tooHot = IntAttributeOrZero(element, "Temperature") > device.temperatureLimit;
    events_.NotifyRecord(HXAPI_EVENT_DEVICE_TEMPERATURE, tooHot, HXAPI_EventRecord(stamp));
  }
  report("Button", HXAPI_EVENT_DEVICE_BUTTON, stamp);

  HXAPI_EventRecord failure = stamp;
  if (element.Has("Fail") && ReadAttribute(element, "Message", device.failureMessage)) {
    failure.flags = HXAPI_FAILURE_HAS_MESSAGE;
  }
  report("Fail", HXAPI_EVENT_DEVICE_FAILURE, failure);
  report("Fan", HXAPI_EVENT_DEVICE_FAN, stamp);
  report("PowerSupply", HXAPI_EVENT_DEVICE_POWER_SUPPLY, stamp);

  HXAPI_EventRecord connection = stamp;
  connection.kind = HXAPI_CONNECTION_OF_DEVICE;
  connection.extra = element.UInt("Status").value_or(kNoStatus);
  if (IntAttributeOrZero(element, "Connected") >= 0) report("Connected", HXAPI_EVENT_SOURCE_CONNECTION, connection);

  for (DeviceListener* listener : listeners_) listener->OnDeviceStatus(element, device, stamp);
}

}  // namespace hx
