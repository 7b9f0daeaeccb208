#include "model/server/sensors.h"

#include <hxapi/sensors.h>

namespace hx {
namespace {

constexpr int32_t kNoAlarm = -1;

constexpr std::pair<std::string_view, uint8_t> kSensorTypes[] = {
    {"Voltage", HXAPI_SENSOR_VOLTAGE}, {"Temperature", HXAPI_SENSOR_TEMPERATURE}, {"FanSpeed", HXAPI_SENSOR_FAN_SPEED}};

/// Nothing for a type of sensor that the interface has no number for.
std::optional<SensorRecord> ReadSensor(int32_t value, XmlElement element) {
  for (const auto& [name, type] : kSensorTypes) {
    if (element.Name() != name) continue;
    SensorRecord sensor{.label = std::string(element.Text("Label")), .type = type, .value = value};
    ReadAttribute(element, "Min", sensor.min);
    ReadAttribute(element, "Max", sensor.max);
    return sensor;
  }
  return std::nullopt;
}

}  // namespace

void Sensors::ParseSensors(DocumentKind kind, XmlElement section) {
  if (!section) return;
  if (kind == DocumentKind::kConfig) records_ = {};
  if (!modules_.HasPlugin(kSystemModule)) return;

  std::map<int32_t, SensorRecord> configured;
  for (const XmlElement element : section.Children()) {
    const auto id = element.Int("ID");
    const auto value = element.Int("Value");
    if (!id || !value || !element.Has("Label")) continue;
    if (kind == DocumentKind::kStatus) {
      ParseStatus(*id, *value, element);
    } else if (auto sensor = ReadSensor(*value, element)) {
      configured.try_emplace(*id, std::move(*sensor));
    }
  }
  if (kind == DocumentKind::kConfig) records_ = SortedTable(std::move(configured));
}

void Sensors::ParseStatus(int32_t id, int32_t value, XmlElement element) {
  SensorRecord* sensor = records_.Find(id);
  if (!sensor) return;
  sensor->value = value;
  const int32_t alarm = element.Int("Alarm").value_or(kNoAlarm);
  const HXAPI_EventRecord record{
      .time = element.UInt("Time").value_or(0), .kind = sensor->type, .extra = static_cast<uint32_t>(id)};
  events_.NotifyRecord(alarm == kNoAlarm ? HXAPI_EVENT_SENSOR_VALUE : HXAPI_EVENT_SENSOR_ALARM, alarm, record);
}

bool Sensors::SendSensorRequest() {
  XmlDocument document(kRootElement);
  XmlAppendChild(document.root(), "Sensors")
      .Set("ID", static_cast<int32_t>(modules_.GetPluginId(kSystemModule)))
      .Set("Refresh", true);
  return requests_.SendRequest(packet::kImmediateAction, document, "sensors");
}

}  // namespace hx
