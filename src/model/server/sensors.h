#pragma once

#include <string>

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/sorted_table.h"

namespace hx {

struct SensorRecord {
  std::string label;
  uint8_t type = 0;  ///< HXAPI_SENSOR_*
  int32_t value = 0;
  int32_t min = -1;
  int32_t max = -1;
};

/// The voltages, temperatures and fans of the server's own hardware.
class Sensors {
 public:
  Sensors(const hxPlugin& modules, RequestSender& requests, const EventSink& events)
      : modules_(modules), requests_(requests), events_(events) {}

  /// Takes the `Sensors` section, which may be absent.
  void ParseSensors(DocumentKind kind, XmlElement section);

  const SortedTable<int32_t, SensorRecord>& records() const { return records_; }

  bool SendSensorRequest();

 private:
  void ParseStatus(int32_t id, int32_t value, XmlElement element);

  const hxPlugin& modules_;
  RequestSender& requests_;
  const EventSink& events_;
  SortedTable<int32_t, SensorRecord> records_;
};

}  // namespace hx
