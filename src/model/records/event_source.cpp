#include "model/records/event_source.h"

#include "model/records/element_path.h"

namespace hx {
namespace {

using Path = ElementPath<EventSource>;
using Attribute = Path::Attribute;
using Step = Path::Step;
using enum EventSourceKind;

constexpr Attribute kPluginId{"ID", &EventSource::pluginId};
constexpr Attribute kDeviceNumber{"Number", &EventSource::deviceNumber};
constexpr Attribute kNumber{"Number", &EventSource::number};
constexpr Attribute kNumberAsId{"ID", &EventSource::number};
constexpr Attribute kAlarm{"Alarm", &EventSource::alarm};
constexpr Attribute kChannel{"Number", &EventSource::channel};

constexpr Step kDevices = Path::Element("Devices", kPluginId);
constexpr Step kAccessDevices = Path::Element("AccessDevices", kPluginId);
constexpr Step kDevice = Path::Element("Device", kDeviceNumber);
constexpr Step kContext = Path::Optional("Context", "Number", &EventSource::context);
constexpr Step kPos = Path::Element("POSATM", kPluginId, kAlarm);
constexpr Step kKeyword = Path::Element("Keyword", {"ID", &EventSource::keywordId});

constexpr Path OnDevice(Step section, const char* mark) {
  return {{section, Path::Element("Device", kDeviceNumber, {mark})}};
}
constexpr Path OnVideoInput(const char* mark) {
  return {{kDevices, kDevice, kContext, {"Video"}, Path::Element("Input", kNumber, {mark})}};
}
constexpr Path OnChannel(const char* element) {
  return {{kDevices, kDevice, kContext, {"Codec"}, {"Encoder"}, Path::Element(element, kChannel, {"Connected"})}};
}
constexpr Path OnAccessInput(const char* mark) {
  return {{kAccessDevices, kDevice, Path::Element("Input", kNumberAsId, {mark})}};
}

constexpr KindPath<EventSource, EventSourceKind> EventSourcePath[] = {
    {kSensorTemperature, {{Step{"Sensors"}, {"Temperature"}}}},
    {kSensorVoltage, {{Step{"Sensors"}, {"Voltage"}}}},
    {kSensorFanSpeed, {{Step{"Sensors"}, {"FanSpeed"}}}},
    {kMemoryThrottling, {{Path::Element("Memory", {"Throttling"})}}},
    {kStorage, {{Step{"Storage"}}}},
    {kStorageContentAge, {{Path::Element("Storage", {"ContentAge"})}}},
    {kSoftTrigger, {{Path::Element("SoftTriggers", kPluginId), Path::Element("Input", kNumber)}}},
    {kTimeTrigger, {{Path::Element("TimeTriggers", kPluginId), Path::Element("Input", kNumber)}}},
    {kPosKeyword, {{kPos, Path::Element("Device", kNumberAsId), kKeyword}}},
    {kPosProfile, {{kPos, Path::Element("Profile", kNumberAsId)}}},
    {kDeviceButton, OnDevice(kDevices, "Button")},
    {kDeviceConnected, OnDevice(kDevices, "Connected")},
    {kDeviceFailure, OnDevice(kDevices, "Fail")},
    {kDeviceTemperature, OnDevice(kDevices, "Temperature")},
    {kDeviceFan, OnDevice(kDevices, "Fan")},
    {kDevicePowerSupply, OnDevice(kDevices, "PowerSupply")},
    {kTriggerInput, {{kDevices, kDevice, {"Trigger"}, Path::Element("Input", kAlarm, kNumber)}}},
    {kVideoMotion, OnVideoInput("Motion")},
    {kVideoLoss, OnVideoInput("Loss")},
    {kVideoButton, OnVideoInput("Button")},
    {kChannelConnected, OnChannel("Channel")},
    {kAudioChannelConnected, OnChannel("AudioChannel")},
    {kAccessConnected, OnDevice(kAccessDevices, "Connected")},
    {kAccessAlarm, OnAccessInput("Alarm")},
    {kAccessAlert, OnAccessInput("Alert")},
    {kArchives, {{Step{"Archives"}}}},
    {kArchiveTask, {{Path::Element("Archives", {"Task", &EventSource::archiveTask})}}},
    {kArchiveContentAge, {{Path::Element("Archives", {"ContentAge"})}}},
    {kAnalyticsRule,
     {{Path::Element("Analytics", kPluginId), kDevice, Path::Element("Input", kNumber),
       Path::Element("Rule", {"ID", &EventSource::ruleId})}}},
    {kSourceGroup, {{Path::Element("SourceGroup", kNumberAsId)}}},
    {kAutoConnection, {{Path::Element("AutoConnections", kPluginId), Path::Element("AutoConnection", kNumber)}}},
    {kSerialStatus,
     {{Path::Element("Serial", kPluginId),
       {"Input"},
       Path::Element("Device", {"ID", &EventSource::deviceNumber}, {"Status"})}}},
    {kAny, {{Path::Element("Any", {"Type", &EventSource::anyType})}, Path::kLastElement}},
    {kDefault, {{Step{"Default"}}}},
};

}  // namespace

EventSourceKind ReadEventSource(EventSource& source, XmlElement element) {
  const EventSourceKind kind = ReadKind(EventSourcePath, source, element, kNone, kRefused);
  // Two numbers that a server may send, though a request never carries them.
  if (kind == kPosProfile) {
    ReadAttribute(element.Child("POSATM").Child("Profile").Child("Keyword"), "ID", source.keywordId);
  }
  if (kind >= kArchives && kind <= kArchiveContentAge) {
    if (element.Child("Archives").Misfits("ID", kWordField)) return kRefused;
    ReadAttribute(element.Child("Archives"), "ID", source.pluginId);
  }
  return kind;
}

XmlNode WriteEventSource(const EventSource& source, XmlNode parent, EventSourceKind kind) {
  return WriteKind(EventSourcePath, source, parent, kind);
}

}  // namespace hx
