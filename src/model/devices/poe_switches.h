#pragma once

#include <hxapi/poe.h>

#include <map>
#include <string>

#include "connection/request_sender.h"
#include "core/sorted_table.h"
#include "model/devices/devices_parser.h"

namespace hx {

struct PoeSwitch {
  struct Port {
    std::string name;
    std::string macAddress;
  };

  /// Reads the `PoE` child of a configuration's device.
  static PoeSwitch Read(XmlElement element);

  int32_t maxPower = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  SortedTable<int32_t, Port> ports;
};

/// The devices that have Power-over-Ethernet ports, by device key.
class PoeSwitches final : private DeviceListener {
 public:
  /// Listens to `parser`, which must not run after this object is gone.
  PoeSwitches(DevicesParser& parser, const Devices& devices, RequestSender& requests, const EventSink& events)
      : devices_(devices), requests_(requests), events_(events) {
    parser.AddListener(*this);
  }

  /// Null for a device without ports.
  const PoeSwitch* Find(SourceId device) const;

  // These return the results of the exports of the same names.
  int32_t GetPoeDeviceInfo(SourceId device, HXAPI_PoeDeviceInfo& info) const;
  int32_t GetPoePortInfo(SourceId device, uint32_t index, HXAPI_PoePortInfo& info) const;
  int32_t PoePollRequest();
  int32_t PowerCyclePoePort(SourceId device, int32_t port);

 private:
  void OnDevicesCleared() override { switches_.clear(); }
  void OnDevice(DocumentKind kind, XmlElement element, SourceId key, const IpDeviceRecord& device) override;
  void OnDeviceStatus(XmlElement element, const IpDeviceRecord& device, const HXAPI_EventRecord& record) override;

  /// The getters' result for a device that Find does not know.
  int32_t WhyNoSwitch(SourceId device) const;

  const Devices& devices_;
  RequestSender& requests_;
  const EventSink& events_;
  std::map<SourceId, PoeSwitch> switches_;
};

}  // namespace hx
