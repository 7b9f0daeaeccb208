#pragma once

#include <hxapi/serial_ports.h>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "core/source_id.h"

namespace hx {

class SerialPorts;
class SerialPtz;

/// Asks the server to change its UARTs, and to add, change and remove IP ports. Results are those of the exports.
class SerialPortRequests {
 public:
  /// All must outlive this object.
  SerialPortRequests(const SerialPorts& ports, const SerialPtz& ptz, const hxPlugin& modules, const Rights& rights,
                     RequestSender& requests)
      : ports_(ports), ptz_(ptz), modules_(modules), rights_(rights), requests_(requests) {}

  int32_t UpdateUartPortInfo(SourceId id, const HXAPI_UartPortInfo* info);
  /// Id 0 stands for a new port.
  int32_t UpdateIPPortInfo(SourceId id, const HXAPI_IpPortInfo& info);

 private:
  /// A request whose body is an empty `Device`, in the section of the port's module.
  Request BuildPortRequest(SourceId id) const;
  int32_t Send(const Request& request, const char* label);

  const SerialPorts& ports_;
  const SerialPtz& ptz_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
};

}  // namespace hx
