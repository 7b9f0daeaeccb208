#include "control/serial/serial_ports.h"

#include "control/serial/serial_profiles.h"
#include "core/copy_out.h"
#include "model/sources/sources.h"

namespace hx {
namespace {

/// Any status may give a port a new stream, and only a configuration forgets the old ones.
constexpr size_t kMaxStreamsMapped = 65536;

}  // namespace

bool SerialInput::CopyOut(HXAPI_SerialInfo& info) const {
  if (info.size < HX_END_OF(HXAPI_SerialInfo, nameSize)) return false;
  CopyTextCutAndMeasure(name, info.name, info.nameSize);
  if (info.size >= HX_END_OF(HXAPI_SerialInfo, profile)) info.profile = profile;
  return true;
}

SerialPorts::SerialPorts(Sources& sources, Cameras& cameras, const SerialProfiles& profiles, const SerialPtz& ptz,
                         const Rights& rights, const EventSink& events)
    : modules_(sources.modules()), cameras_(cameras), profiles_(profiles), ptz_(ptz), rights_(rights), events_(events) {
  sources.Register(SourceKind::kSerialPort, [this](SourceId id) { return inputs_.Contains(id); });
}

template <typename Visit>
void SerialPorts::ForEachPort(XmlElement input, Visit visit) const {
  for (const XmlElement device : input.Children("Device")) {
    if (const auto number = device.Field("ID", kDeviceNumberField)) visit(MakeSerialPortId(*number, modules_), device);
  }
}

void SerialPorts::ParseSerial(DocumentKind kind, XmlElement section) {
  const bool isConfig = kind == DocumentKind::kConfig;
  if (isConfig) streamsMapped_ = 0;
  const XmlElement input = section.Child("Input");
  if (!input) return;
  if (isConfig) {
    inputs_ = {};
    if (!section.Has("ID")) return;
    section_ = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
    table_ = SerialPortTable::Read(section_->root(), profiles_.idBase());
    CreateInputs(input);
  }
  // The events come last, so that the host finds every port up to date.
  ForEachPort(input, [&](SourceId id, XmlElement device) { UpdateInput(id, device); });
  ForEachPort(input, [&](SourceId id, XmlElement device) { ReportStatus(kind, id, device); });
}

void SerialPorts::CreateInputs(XmlElement input) {
  std::map<SourceId, SerialInput> inputs;
  ForEachPort(input, [&](SourceId id, XmlElement) { inputs.try_emplace(id); });
  inputs_ = SortedTable(std::move(inputs));
}

void SerialPorts::UpdateInput(SourceId id, XmlElement device) {
  SerialInput* input = inputs_.Find(id);
  if (!input) return;
  ReadAttribute(device, "Name", input->name);
  if (const auto number = device.UInt("Profile")) {
    input->profile = static_cast<int32_t>(profiles_.FindIdByNumber(*number).value_or(*number));
  }
  if (!ReadAttribute(device, "StreamID", input->streamId)) return;
  if (cameras_.GetSourceIdForStream(input->streamId) != id && streamsMapped_++ < kMaxStreamsMapped) {
    cameras_.MapStream(input->streamId, id);
  }
}

void SerialPorts::ReportStatus(DocumentKind kind, SourceId id, XmlElement device) const {
  if (!inputs_.Contains(id)) return;
  const auto status = device.Int("Status");
  if (table_.ipPorts.Contains(id)) {
    if (kind == DocumentKind::kConfig || !status) return;
    events_.NotifyRecord(HXAPI_EVENT_SERIAL_STATUS, *status,
                         HXAPI_EventRecord{.sourceId = id.value, .kind = HXAPI_SERIAL_KIND_IP});
  } else if (table_.uartPorts.Contains(id)) {
    events_.NotifyRecord(HXAPI_EVENT_SERIAL_STATUS, status.value_or(HXAPI_SERIAL_STATUS_DEFAULT),
                         HXAPI_EventRecord{.sourceId = id.value, .kind = HXAPI_SERIAL_KIND_UART});
  }
}

uint32_t SerialPorts::StreamOf(SourceId id) const {
  const SerialInput* input = FindSerialPort(id);
  return input ? input->streamId : kNoStream;
}

int32_t SerialPorts::GetSerialOverview(HXAPI_SerialOverview& overview) const {
  return rights_.MayConfigure() ? table_.GetOverview(overview) : HXAPI_PORT_NO_RIGHTS;
}

int32_t SerialPorts::GetUartPortInfo(SourceId id, HXAPI_UartPortInfo& info) const {
  if (!rights_.MayConfigure()) return HXAPI_PORT_NO_RIGHTS;
  const UartSerialPort* port = table_.uartPorts.Find(id);
  return port ? port->CopyOut(ptz_.protocols(), info) : HXAPI_PORT_UNKNOWN;
}

int32_t SerialPorts::GetIPPortInfo(SourceId id, HXAPI_IpPortInfo& info) const {
  if (!rights_.MayConfigure()) return HXAPI_PORT_NO_RIGHTS;
  const IpSerialPort* port = table_.ipPorts.Find(id);
  return port ? port->CopyOut(info) : HXAPI_PORT_UNKNOWN;
}

}  // namespace hx
