#include "control/serial/serial_port.h"

#include <algorithm>
#include <array>

#include "control/serial/serial_profile.h"
#include "core/copy_out.h"

namespace hx {
namespace {

constexpr int32_t kLeastDataBits = 6;
constexpr int32_t kMostDataBits = 8;
constexpr int32_t kTwoStopBits = 2;

using Names = std::array<const char*, 3>;
constexpr Names kParityNames{"none", "odd", "even"};
constexpr Names kFlowNames{"none", "Xon/Xoff", "RTS/CTS"};

const char* NameOf(const Names& names, int32_t value) {
  const auto index = static_cast<size_t>(value);
  return names[index < names.size() ? index : 0];
}

/// 0 for an unknown name.
int32_t ValueOf(const Names& names, std::string_view name) {
  const auto* found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? 0 : static_cast<int32_t>(found - names.begin());
}

/// 0 unless the attribute is a number from 0 to `most`.
int32_t ReadUpTo(XmlElement element, const char* name, int32_t most) {
  const int32_t value = IntAttributeOrZero(element, name);
  return value >= 0 && value <= most ? value : 0;
}

/// Some servers name a device with the prefix of their system's device namespace.
std::string_view WithoutDevicePrefix(std::string_view name) {
  constexpr std::string_view kPrefix = R"(\\.\)";
  return name.starts_with(kPrefix) ? name.substr(kPrefix.size()) : name;
}

/// Fills what the structures of both kinds have, and returns the bits of the texts that found no room.
template <typename Info>
int32_t CopyCommon(const ApiSerialPort& port, Info& info, std::string_view place, char* placeOut, uint32_t& placeSize) {
  info.use = port.use;
  info.profile = port.profile;
  info.maxLineLen = port.maxLineLen;
  info.timeout = port.timeout;
  TextFields texts;
  texts.Copy(port.name, info.name, info.nameSize);
  texts.Copy(place, placeOut, placeSize);
  texts.Copy(port.lineEnding, info.lineEnding, info.lineEndingSize);
  return texts.result();
}

}  // namespace

const char* ParityName(int32_t parity) { return NameOf(kParityNames, parity); }
const char* FlowName(int32_t flow) { return NameOf(kFlowNames, flow); }

bool ApiSerialPort::ReadCommon(XmlElement device, uint32_t profileIdBase) {
  name = device.Text("Name");
  use = ReadUpTo(device, "Use", HXAPI_SERIAL_USE_RESERVED);
  if (const auto written = device.Int64("Profile")) profile = ProfileIdOfNumber(profileIdBase, *written).value_or(0);
  lineEnding = device.Text("LineEnding");
  sent = device;
  ReadAttribute(device, "MaxLineLen", maxLineLen);
  ReadAttribute(device, "Timeout", timeout);
  ReadAttribute(device, "StreamID", streamId);
  ReadAttribute(device, "RawStreamID", rawStreamId);
  return ReadAttribute(device, "ID", number);
}

std::optional<UartSerialPort> UartSerialPort::Read(XmlElement device, uint32_t profileIdBase) {
  UartSerialPort uart;
  if (device.Has("Address") || !uart.ReadCommon(device, profileIdBase)) return std::nullopt;
  uart.port = device.Text("Port");
  uart.protocol = device.Text("Protocol");
  uart.baud = IntAttributeOrZero(device, "Baud");
  uart.dataBits = std::clamp(device.Int("DataBits").value_or(kMostDataBits), kLeastDataBits, kMostDataBits);
  uart.stopBits = device.Int("StopBits") == kTwoStopBits ? kTwoStopBits : 0;
  uart.parity = ValueOf(kParityNames, device.Text("Parity"));
  uart.flow = ValueOf(kFlowNames, device.Text("Flow"));
  return uart;
}

int32_t UartSerialPort::CopyOut(const SerialPtzProtocols& protocols, HXAPI_UartPortInfo& info) const {
  if (info.size != sizeof info) return HXAPI_PORT_BAD_INFO;
  const int32_t missing = CopyCommon(*this, info, WithoutDevicePrefix(port), info.port, info.portSize);
  info.baud = baud;
  info.dataBits = dataBits;
  info.stopBits = stopBits;
  info.parity = parity;
  info.flow = flow;
  if (use == HXAPI_SERIAL_USE_PTZ) {
    const auto named =
        std::ranges::find_if(protocols, [&](const auto& entry) { return entry.second.name == protocol; });
    if (named != protocols.end()) info.profile = named->first;
  }
  return missing;
}

std::optional<IpSerialPort> IpSerialPort::Read(XmlElement device, uint32_t profileIdBase) {
  IpSerialPort ip;
  ip.address = device.Text("Address");
  if (ip.address.empty() || !ip.ReadCommon(device, profileIdBase)) return std::nullopt;
  ip.ipPort = IntAttributeOrZero(device, "IpPort");
  ip.remotePort = IntAttributeOrZero(device, "RemotePort");
  ip.type = ReadUpTo(device, "Type", HXAPI_IP_PORT_TYPE_REMOTE);
  return ip;
}

int32_t IpSerialPort::CopyOut(HXAPI_IpPortInfo& info) const {
  if (info.size != sizeof info) return HXAPI_PORT_BAD_INFO;
  info.type = type;
  info.ipPort = ipPort;
  info.remotePort = remotePort;
  return CopyCommon(*this, info, address, info.address, info.addressSize);
}

SerialPortTable SerialPortTable::Read(XmlElement section, uint32_t profileIdBase) {
  SerialPortTable table;
  table.profileIdBase = profileIdBase;
  const auto module = section.Field("ID", kModuleField);
  if (!module) return table;
  const XmlElement input = section.Child("Input");
  ReadAttribute(section, "MaxIpType", table.maxIpType);
  ReadAttribute(section, "HasAdvanceLineEnding", table.hasAdvanceLineEnding);
  ReadAttribute(input, "MaxUse", table.maxUse);

  std::map<SourceId, UartSerialPort> uarts;
  std::map<SourceId, IpSerialPort> ips;
  for (const XmlElement device : input.Children("Device")) {
    if (device.Misfits("ID", kDeviceNumberField)) continue;
    const SourceId id = SourceId::Make(*module, device.UInt("ID").value_or(0));
    if (const auto uart = UartSerialPort::Read(device, profileIdBase)) uarts[id] = *uart;
    if (const auto ip = IpSerialPort::Read(device, profileIdBase)) ips[id] = *ip;
  }
  table.uartPorts = SortedTable(std::move(uarts));
  table.ipPorts = SortedTable(std::move(ips));
  return table;
}

int32_t SerialPortTable::GetOverview(HXAPI_SerialOverview& overview) const {
  if (overview.size != sizeof overview) return HXAPI_PORT_WRONG_OVERVIEW_SIZE;
  overview.maxUse = maxUse;
  overview.maxIpType = maxIpType;
  overview.hasAdvanceLineEnding = hasAdvanceLineEnding;
  overview.uartPortCount = static_cast<uint32_t>(uartPorts.size());
  overview.ipPortCount = static_cast<uint32_t>(ipPorts.size());
  return HXAPI_OK;
}

std::optional<uint32_t> SerialPortTable::NextPortNumber() const {
  int32_t highest = 0;
  for (const auto& [id, port] : uartPorts) highest = std::max(highest, port.number);
  for (const auto& [id, port] : ipPorts) highest = std::max(highest, port.number);
  const uint32_t next = static_cast<uint32_t>(highest) + 1;
  return next < SourceId::kDeviceNumbers ? std::optional(next) : std::nullopt;
}

uint32_t SerialPortTable::ProfileNumber(uint32_t profile) const {
  const SourceId id{profile};
  return profileIdBase != 0 && id.moduleId() == profileIdBase ? profile & ~profileIdBase : profile;
}

}  // namespace hx
