#include "control/serial/serial_port_requests.h"

#include "control/serial/serial_ports.h"
#include "core/text.h"
#include "model/sources/source_ids.h"

namespace hx {
namespace {

/// How text is cut into lines, which both kinds of port state last.
template <typename Info>
void WriteLineSettings(XmlNode device, const Info& info) {
  device.Set("MaxLineLen", info.maxLineLen);
  if (!TextOrEmpty(info.lineEnding).empty()) device.Set("LineEnding", info.lineEnding);
  if (info.timeout > 0) device.Set("Timeout", info.timeout);
}

/// A profile that the host left alone goes back as the server wrote it, also one that the table could not take.
void WriteProfile(XmlNode device, uint32_t profile, const ApiSerialPort* port, const SerialPortTable& table) {
  if (port && port->profile == profile && port->sent.Has("Profile")) {
    device.Set("Profile", port->sent.Text("Profile"));
  } else {
    device.Set("Profile", static_cast<int32_t>(table.ProfileNumber(profile)));
  }
}

int32_t WriteIpPort(XmlNode device, const HXAPI_IpPortInfo& info, const IpSerialPort* port,
                    const SerialPortTable& table) {
  if (info.use == HXAPI_SERIAL_USE_PTZ) return HXAPI_IP_PORT_NO_PTZ;
  if (!info.name) return HXAPI_IP_PORT_NO_NAME;
  if (!info.address) return HXAPI_IP_PORT_NO_ADDRESS;
  if (info.ipPort == 0) return HXAPI_IP_PORT_NO_PORT;
  device.Set("Use", info.use).Set("Name", info.name).Set("Type", info.type);
  device.Set("Address", info.address).Set("IpPort", info.ipPort);
  if (info.type == HXAPI_IP_PORT_TYPE_REMOTE && info.remotePort > 0) device.Set("RemotePort", info.remotePort);
  if (info.use != HXAPI_SERIAL_USE_NONE) WriteProfile(device, info.profile, port, table);
  WriteLineSettings(device, info);
  return HXAPI_OK;
}

}  // namespace

int32_t SerialPortRequests::UpdateUartPortInfo(SourceId id, const HXAPI_UartPortInfo* info) {
  if (!rights_.MayConfigure()) return HXAPI_PORT_NO_RIGHTS;
  const UartSerialPort* port = ports_.table().uartPorts.Find(id);
  if (!port) return HXAPI_PORT_UNKNOWN;
  if (!info) return HXAPI_PORT_BAD_INFO;
  if (info->use == HXAPI_SERIAL_USE_DELETE) return HXAPI_UART_CANNOT_DELETE;
  const bool drivesPtz = info->use == HXAPI_SERIAL_USE_PTZ;
  const SerialPtzProtocol* protocol = ptz_.protocols().Find(info->profile);
  if (drivesPtz && !protocol) return HXAPI_UART_UNKNOWN_PROTOCOL;
  if (!info->name) return HXAPI_UART_NO_NAME;
  if (info->use == HXAPI_SERIAL_USE_RESERVED) return HXAPI_UART_RESERVED_USE;
  const bool isReserved = port->use == HXAPI_SERIAL_USE_RESERVED;
  if (isReserved && port->name == info->name) return HXAPI_UART_NOTHING_TO_CHANGE;

  const Request request = BuildPortRequest(id);
  const XmlNode device = request.body.Set("Name", info->name);
  if (isReserved) {
    device.Set("ID", id.deviceNumber());
  } else {
    device.Set("Use", info->use).Set("Port", port->port).Set("ID", id.deviceNumber());
    if (drivesPtz) {
      device.Set("Protocol", protocol->name);
    } else {
      WriteProfile(device, info->profile, port, ports_.table());
    }
    device.Set("Baud", info->baud).Set("DataBits", info->dataBits).Set("StopBits", info->stopBits);
    device.Set("Parity", ParityName(info->parity)).Set("Flow", FlowName(info->flow));
    WriteLineSettings(device, *info);
  }
  // What the host cannot set, such as the port's streams, goes back as the server sent it.
  XmlKeepUnowned(device, port->sent,
                 {"Name", "Use", "Port", "ID", "Protocol", "Profile", "Baud", "DataBits", "StopBits", "Parity", "Flow",
                  "MaxLineLen", "LineEnding", "Timeout"});
  return Send(request, "update-uar-serial");
}

int32_t SerialPortRequests::UpdateIPPortInfo(SourceId id, const HXAPI_IpPortInfo& info) {
  if (!rights_.MayConfigure()) return HXAPI_PORT_NO_RIGHTS;
  if (id.value == 0) {
    const auto number = ports_.table().NextPortNumber();
    if (!number) return HXAPI_FAILED;
    id = MakeSerialPortId(*number, modules_);
  } else if (!ports_.table().ipPorts.Contains(id)) {
    return HXAPI_PORT_UNKNOWN;
  }
  const IpSerialPort* stored = ports_.table().ipPorts.Find(id);

  const Request request = BuildPortRequest(id);
  const XmlNode device = request.body.Set("ID", id.deviceNumber());
  if (info.use == HXAPI_SERIAL_USE_DELETE) {
    device.Set("Delete", true);
  } else if (const int32_t refusal = WriteIpPort(device, info, stored, ports_.table())) {
    return refusal;
  } else if (stored) {
    XmlKeepUnowned(device, stored->sent,
                   {"ID", "Use", "Name", "Type", "Address", "IpPort", "RemotePort", "Profile", "MaxLineLen",
                    "LineEnding", "Timeout"});
  }
  return Send(request, "update-ip-serial");
}

Request SerialPortRequests::BuildPortRequest(SourceId id) const {
  Request request = requests_.BuildRequestEnvelope("Serial");
  request.body = XmlAppendChild(XmlAppendChild(request.body.Set("ID", id.moduleId()), "Input"), "Device");
  return request;
}

int32_t SerialPortRequests::Send(const Request& request, const char* label) {
  return requests_.SendRequest(packet::kConfigChange, request, label) ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
