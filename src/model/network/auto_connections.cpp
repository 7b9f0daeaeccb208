#include "model/network/auto_connections.h"

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

/// The server numbers its connections in the low 16 bits of their ids.
constexpr NumberField kConnectionNumberField{"automatic connection number", 0, 0xFFFF};
constexpr uint32_t kNumberMask = kConnectionNumberField.last;

}  // namespace

AutoConnections::AutoConnections(Sources& sources, RequestSender& requests, const EventSink& events,
                                 const CConnection& connection)
    : modules_(sources.modules()), requests_(requests), events_(events), connection_(connection) {
  sources.Register(SourceKind::kAutoConnection, [this](SourceId id) { return HasAutoConnection(id.value); });
}

uint32_t AutoConnections::IdOf(const AutoConnectionRecord& record) const {
  return MakeStreamSourceId(record.number, modules_).value;
}

void AutoConnections::ParseAutoConnections(DocumentKind kind, XmlElement section) {
  if (!section) return;
  received_ = true;
  if (kind == DocumentKind::kConfig) {
    std::map<uint32_t, AutoConnectionRecord> connections;
    section_ = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
    sent_.clear();
    for (const XmlElement element : section_->root().Children(AutoConnectionRecord::kForm.name())) {
      if (element.Misfits("Number", kConnectionNumberField)) continue;
      AutoConnectionRecord record = RecordRead<AutoConnectionRecord>(element);
      record.number = IdOf(record);
      sent_.insert_or_assign(record.number, element);
      connections.insert_or_assign(record.number, std::move(record));
    }
    connections_ = SortedTable(std::move(connections));
    return;
  }
  if (!events_.HasCallback()) return;
  for (const XmlElement element : section.Children(AutoConnectionRecord::kForm.name())) {
    if (element.Misfits("Number", kConnectionNumberField)) continue;
    const uint32_t id = IdOf(RecordRead<AutoConnectionRecord>(element));
    if (!HasAutoConnection(id)) continue;
    HXAPI_EventRecord record{
        .sourceId = id, .time = element.UInt("Time").value_or(0), .extra = element.UInt("Pending").value_or(0)};
    ReadAttribute(element, "Milliseconds", record.milliseconds);
    events_.NotifyRecord(HXAPI_EVENT_AUTO_CONNECTION, element.Int("Status").value_or(0), record);
  }
}

int32_t AutoConnections::NumAutoConnections() const {
  return received_ ? static_cast<int32_t>(connections_.size()) : HXAPI_FAILED;
}

uint32_t AutoConnections::GetAutoConnectionId(uint32_t index) const { return connections_.KeyAt(index).value_or(0); }

int32_t AutoConnections::GetAutoConnectionInfo(HXAPI_AutoConnectionInfo* info) const {
  if (!info || info->size < HX_END_OF(HXAPI_AutoConnectionInfo, id)) return HXAPI_FAILED;
  const AutoConnectionRecord* connection = connections_.Find(info->id);
  if (!connection) return HXAPI_AUTO_CONNECTION_UNKNOWN;
  if (info->size < sizeof *info) return HXAPI_FAILED;
  info->port = connection->port;
  info->enabled = connection->enabled;
  const bool copied = CopyTextWhole(connection->address, info->address, info->addressSize);
  return copied ? HXAPI_OK : static_cast<int32_t>(info->addressSize);
}

int32_t AutoConnections::UpdateAutoConnection(const HXAPI_AutoConnectionInfo* info) {
  if (!info || info->size < sizeof *info) return HXAPI_AUTO_CONNECTION_BAD_SIZE;
  if (!received_) return HXAPI_AUTO_CONNECTIONS_UNREPORTED;
  const bool isNew = info->id == 0;
  const bool deletes = info->enabled < 0;
  const AutoConnectionRecord* stored = connections_.Find(info->id);
  // Id 0 adds a connection, so it deletes none.
  if (isNew ? deletes : !stored) return HXAPI_AUTO_CONNECTION_NO_SUCH_ID;

  const Request request = requests_.BuildRequestEnvelope("AutoConnections", kStreamModule);
  const uint32_t number = info->id & kNumberMask;
  if (deletes) {
    XmlAppendChild(request.body, AutoConnectionRecord::kForm.name()).Set("Number", number).Set("Delete", 1);
  } else {
    const std::string_view address = TextOrEmpty(info->address);
    const AutoConnectionRecord record{.number = number,
                                      .address = std::string(address.empty() && stored ? stored->address : address),
                                      .port = info->port,
                                      .enabled = info->enabled != 0};
    if (stored) {
      // A change goes back over what the server sent, so what the host left alone keeps the server's text.
      AutoConnectionRecord read = *stored;
      read.number = number;
      RecordWriteOver(record, read, sent_.at(info->id), request.body);
    } else {
      // The server numbers a new connection itself.
      RecordWrite(record, request.body).Unset("Number");
    }
  }
  return requests_.SendRequest(packet::kConfigChange, request, "ac") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t AutoConnections::CloneAutoConnection() {
  if (!received_) return HXAPI_AUTO_CONNECTIONS_UNREPORTED;
  if (!connection_.isExternal()) return HXAPI_AUTO_CONNECTION_NOT_INCOMING;
  const Request request = requests_.BuildRequestEnvelope("AutoConnections", kStreamModule);
  XmlAppendChild(request.body, "Clone");
  return requests_.SendRequest(packet::kImmediateAction, request, "ac-clone") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
