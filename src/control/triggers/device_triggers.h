#pragma once

#include <hxapi/triggers.h>

#include <map>
#include <string>
#include <vector>

#include "connection/request_sender.h"
#include "core/event_sink.h"
#include "core/id_map.h"
#include "model/devices/devices_parser.h"
#include "model/records/trigger_records.h"
#include "model/sources/sources.h"

namespace hx {

/// The alarm inputs and outputs of the server's devices.
class DeviceTriggers final : private DeviceListener {
 public:
  struct Ports {
    /// An input's id is its device's key and its position here.
    std::vector<std::string> inputNames;
    std::map<SourceId, TriggerPort> outputs;
  };

  /// All must outlive this object, which listens to `parser` and answers for trigger inputs in `sources`.
  DeviceTriggers(DevicesParser& parser, Sources& sources, RequestSender& requests, const EventSink& events);
  DeviceTriggers(const DeviceTriggers&) = delete;
  DeviceTriggers& operator=(const DeviceTriggers&) = delete;

  /// Empty for an unknown device.
  const Ports& PortsOf(SourceId device) const;
  bool IsInputTriggerValid(SourceId id) const;

  /// `number` counts from 1.
  bool GetInputTriggerName(SourceId device, uint32_t number, char* buffer, uint32_t size) const;
  bool GetInputTriggerNameEx(SourceId id, char* buffer, uint32_t size) const;
  /// 0 past the end.
  SourceId GetOutputTriggerId(SourceId device, uint32_t index) const;
  bool GetOutputTriggerInfo(SourceId id, HXAPI_OutputTriggerInfo& info) const;

  /// Returns whether the request was queued.
  bool SetOutputTrigger(SourceId id, bool on);

 private:
  void OnDevicesCleared() override { ports_.Clear(); }
  void OnDevice(DocumentKind kind, XmlElement element, SourceId key, const IpDeviceRecord& device) override {
    ParseDeviceTriggers(kind, element, key, device);
  }

  /// Reads the `Trigger` element of a device that a document lists; a status only raises its alarms.
  void ParseDeviceTriggers(DocumentKind kind, XmlElement element, SourceId key, const IpDeviceRecord& device);
  void ParseConfig(XmlElement trigger, SourceId key);
  void ParseStatus(XmlElement trigger, SourceId key) const;

  RequestSender& requests_;
  const EventSink& events_;
  IdMap<Ports> ports_;
};

}  // namespace hx
