#pragma once

#include <hxapi/serial_ports.h>

#include <optional>
#include <string>

#include "control/ptz/serial_ptz.h"
#include "core/sorted_table.h"
#include "core/source_id.h"
#include "core/xml.h"

namespace hx {

// How documents name an HXAPI_PARITY_* or HXAPI_FLOW_* value. Any other number gives "none".
const char* ParityName(int32_t parity);
const char* FlowName(int32_t flow);

/// The settings that both kinds of serial port have.
struct ApiSerialPort {
  int32_t number = -1;
  std::string name;
  int32_t use = HXAPI_SERIAL_USE_NONE;
  uint32_t profile = 0;
  int32_t maxLineLen = 80;
  std::string lineEnding;
  int32_t timeout = 0;
  int32_t streamId = -1;
  int32_t rawStreamId = -1;
  /// The element that the server sent, whose copy lives as long as the table.
  XmlElement sent = {};

  /// False when the element has no number.
  bool ReadCommon(XmlElement device, uint32_t profileIdBase);
};

/// A port of the server's own.
struct UartSerialPort : ApiSerialPort {
  /// The name of the device on the server.
  std::string port;
  /// The name of a serial PTZ protocol.
  std::string protocol;
  int32_t baud = 0;
  int32_t dataBits = 8;
  int32_t stopBits = 0;
  int32_t parity = HXAPI_PARITY_NONE;
  int32_t flow = HXAPI_FLOW_NONE;

  /// Nothing when the element describes no such port.
  static std::optional<UartSerialPort> Read(XmlElement device, uint32_t profileIdBase);
  /// The result is the export's.
  int32_t CopyOut(const SerialPtzProtocols& protocols, HXAPI_UartPortInfo& info) const;
};

/// A serial stream that reaches the server over the network.
struct IpSerialPort : ApiSerialPort {
  std::string address;
  int32_t ipPort = 0;
  int32_t remotePort = 0;
  int32_t type = 0;

  /// Nothing when the element describes no such port.
  static std::optional<IpSerialPort> Read(XmlElement device, uint32_t profileIdBase);
  /// The result is the export's.
  int32_t CopyOut(HXAPI_IpPortInfo& info) const;
};

/// The settings of a server's serial ports, and what it offers for them.
struct SerialPortTable {
  /// The id of the point-of-sale section, which the profile ids of ports are numbered below.
  uint32_t profileIdBase = 0;
  int32_t maxUse = HXAPI_SERIAL_USE_PTZ;
  int32_t maxIpType = 0;
  bool hasAdvanceLineEnding = false;
  SortedTable<SourceId, UartSerialPort> uartPorts;
  SortedTable<SourceId, IpSerialPort> ipPorts;

  /// From a configuration's `Serial` section.
  static SerialPortTable Read(XmlElement section, uint32_t profileIdBase);

  /// The result is the export's.
  int32_t GetOverview(HXAPI_SerialOverview& overview) const;
  /// The number after the highest in use. Nothing when an id has no room for it.
  std::optional<uint32_t> NextPortNumber() const;
  /// How a port names a profile in a request: by its number, as the server does, for an id below the section's.
  uint32_t ProfileNumber(uint32_t profile) const;
};

}  // namespace hx
