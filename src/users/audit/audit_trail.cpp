#include "users/audit/audit_trail.h"

#include <hxapi/audit.h>
#include <hxapi/server_log.h>

#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "connection/packet.h"
#include "core/numbers.h"
#include "core/text.h"
#include "model/devices/cameras.h"
#include "model/server/server_log.h"

namespace hx {
namespace {

/// The text of an entry: time;type;flag;milliseconds;text 1;text 2;...
struct EntryFields {
  int64_t time = 0;
  PacketType type{};
  uint8_t flag = 0;
  int16_t milliseconds = 0;
  std::string text1;
  std::string text2;
};

/// A field that lacks its ';' is the whole rest of the text, and so are all those after it.
EntryFields SplitEntry(std::string_view text) {
  constexpr size_t kUsedFields = 6;
  std::array<std::string_view, kUsedFields> fields;
  for (std::string_view& field : fields) {
    const size_t end = text.find(';');
    field = text.substr(0, end);
    if (end != std::string_view::npos) text.remove_prefix(end + 1);
  }
  const auto number = [](std::string_view field) { return ParseInteger(field).value_or(0); };
  // A type that a byte does not hold is none that the library knows, not the one in its low bits.
  constexpr NumberField kTypeField{"packet type", 0, 0xFF};
  const int64_t type = number(fields[1]);
  // Milliseconds past their field are none, not their low bits; the flag byte keeps its low bits.
  constexpr NumberField kMillisecondsField{"milliseconds", std::numeric_limits<int16_t>::min(),
                                           std::numeric_limits<int16_t>::max()};
  const int64_t milliseconds = number(fields[3]);
  return {.time = number(fields[0]),
          .type = PacketType{kTypeField.Holds(type) ? static_cast<uint32_t>(type) : 0},
          .flag = static_cast<uint8_t>(number(fields[2])),
          .milliseconds = static_cast<int16_t>(kMillisecondsField.Holds(milliseconds) ? milliseconds : 0),
          .text1 = std::string(fields[4]),
          .text2 = std::string(fields[5])};
}

/// The first child that is there of those named, with the action that it stands for.
struct ActionChild {
  const char* name;
  uint32_t action;
};

constexpr ActionChild kImmediateActions[] = {{"Export", HXAPI_AUDIT_SERVER_EXPORT},
                                             {"Notify", HXAPI_AUDIT_NOTIFY},
                                             {"IPCamDetect", HXAPI_AUDIT_CAMERA_DETECTION},
                                             {"Update", HXAPI_AUDIT_SOFTWARE_UPDATE},
                                             {"SoftTriggers", HXAPI_AUDIT_SOFT_TRIGGER}};

constexpr ActionChild kClientActions[] = {{"Export", HXAPI_AUDIT_EXPORT},
                                          {"PrintImage", HXAPI_AUDIT_PRINT_IMAGE},
                                          {"SaveImage", HXAPI_AUDIT_SAVE_IMAGE},
                                          {"CopyClipboard", HXAPI_AUDIT_COPY_CLIPBOARD}};

/// Turns one entry into its records.
class EntryReader {
 public:
  EntryReader(const EntryFields& fields, const Cameras& cameras, const EventSink& events)
      : cameras_(cameras), events_(events) {
    record_.time = fields.time;
    record_.milliseconds = fields.milliseconds;
    record_.text1 = fields.text1.c_str();
    record_.text2 = fields.text2.c_str();
  }

  /// `request` is the audited request's root, which may be absent.
  void ReadAuditEntries(PacketType type, uint8_t flag, XmlElement request) {
    switch (type) {
      case PacketType::kHello: Post(HXAPI_AUDIT_HELLO); break;
      case PacketType::kLogin: Post(flag != 0 ? HXAPI_AUDIT_LOGIN_FLAGGED : HXAPI_AUDIT_LOGIN); break;
      case PacketType::kConfig: Post(HXAPI_AUDIT_CONFIG_CHANGE); break;
      case PacketType::kServerIdentity: Post(HXAPI_AUDIT_SERVER_IDENTITY); break;
      case PacketType::kBinaryData: Post(HXAPI_AUDIT_BINARY_DATA); break;
      case PacketType::kStatus: ReadImmediateAction(request); break;
      case PacketType::kLive: ReadStreamControl(request); break;
      case PacketType::kPlayback: ReadQuery(request); break;
      case PacketType::kPtz:
        record_.action = HXAPI_AUDIT_PTZ;
        PostEach(ReadAuditSourceList(request.Child("PTZ")), false);
        break;
      case PacketType::kAudit: ReadClientAudit(request); break;
      default: Post(HXAPI_AUDIT_OTHER); break;
    }
  }

 private:
  void ReadImmediateAction(XmlElement request) {
    if (!request) return Post(HXAPI_AUDIT_STATUS_REQUEST);
    for (const auto& [name, action] : kImmediateActions) {
      const XmlElement child = request.Child(name);
      if (!child) continue;
      // A trigger's entry says which and how through its input; without one the entry's own fields stand.
      if (const XmlElement input = child.Child("Input"); input && action == HXAPI_AUDIT_SOFT_TRIGGER) {
        record_.sourceId = static_cast<uint32_t>(IntAttributeOrZero(input, "Number"));
        record_.milliseconds = IntAttributeOrZero(input, "Alarm");
      }
      return Post(action);
    }
    Post(HXAPI_AUDIT_OTHER);
  }

  void ReadStreamControl(XmlElement request) {
    if (const auto stream = request.Child("Stream").UInt("id")) {
      record_.sourceId = cameras_.GetSourceIdForStream(*stream).value;
    }
    Post(request.Name() == "Add" ? HXAPI_AUDIT_STREAM_ADDED : HXAPI_AUDIT_STREAM_DROPPED);
  }

  void ReadQuery(XmlElement request) {
    const auto type = request.Int("Type");
    const auto start = request.Int64("Start");
    const auto end = request.Int64("End");
    if (!type || !start || !end) return Post(HXAPI_AUDIT_OTHER);
    record_.start = *start;
    record_.end = *end;
    if (*type != 1) return Post(HXAPI_AUDIT_QUERY);
    record_.action = HXAPI_AUDIT_SEARCH;
    PostEach(ReadAuditSourceList(request), false);
  }

  void ReadClientAudit(XmlElement request) {
    if (!request) return Post(HXAPI_AUDIT_SELF_AUDITING);
    const XmlElement devices = request.Child("Devices");
    if (!devices) {
      return Post(request.Child().Name() == "ExportSettings" ? HXAPI_AUDIT_EXPORT_SETTINGS : HXAPI_AUDIT_OTHER);
    }
    const XmlElement input = devices.Child("Device").Child().Child("Input");
    for (const auto& [name, action] : kClientActions) {
      if (input.Int(name).value_or(0) != 0) {
        record_.action = action;
        break;
      }
    }
    PostEach(ReadAuditSourceList(request), true);
  }

  /// One record for each source, or one without a source when there is none.
  void PostEach(const std::vector<AuditedSource>& sources, bool withTimes) {
    if (sources.empty()) return Post(record_.action);
    for (const AuditedSource& source : sources) {
      record_.sourceId = source.source.value;
      if (withTimes) {
        record_.start = source.start;
        record_.end = source.end;
      }
      Post(record_.action);
    }
  }

  void Post(uint32_t action) {
    record_.action = action;
    events_.NotifyRecord(HXAPI_EVENT_AUDIT_RECORD, 0, record_);
    // The same in the order of the server log's records.
    events_.NotifyRecord(HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_AUDIT, CopyLogRecord(record_));
  }

  const Cameras& cameras_;
  const EventSink& events_;
  HXAPI_AuditRecord record_{};
};

}  // namespace

std::vector<AuditedSource> ReadAuditSourceList(XmlElement request) {
  constexpr std::pair<const char*, uint32_t> kMedia[] = {{"Video", 0}, {"Audio", SourceId::kAudioBit}};
  std::vector<AuditedSource> sources;
  for (const XmlElement devices : request.Children("Devices")) {
    const auto module = devices.Field("ID", kModuleField);
    if (!module) continue;
    for (const XmlElement device : devices.Children("Device")) {
      const auto number = device.Field("Number", kDeviceNumberField);
      if (!number) continue;
      for (const auto& [name, audioBit] : kMedia) {
        for (const XmlElement media : device.Children(name)) {
          for (const XmlElement input : media.Children("Input")) {
            const auto inputNumber = input.Field("Number", kInputField);
            if (!inputNumber) continue;
            const auto start = input.Int64("StartTime");
            sources.push_back({{*module | *number << SourceId::kDeviceShift | *inputNumber | audioBit},
                               start ? *start : input.Int64("Time").value_or(0),
                               input.Int64("EndTime").value_or(0)});
          }
        }
      }
    }
  }
  return sources;
}

void OnAuditEntries(XmlElement audit, const Cameras& cameras, const EventSink& events) {
  for (const XmlElement entry : audit.Children("AuditEntry")) {
    const EntryFields fields = SplitEntry(TextOrEmpty(entry.Content()));
    EntryReader(fields, cameras, events).ReadAuditEntries(fields.type, fields.flag, entry.Child());
  }
  events.NotifyCode(HXAPI_EVENT_SEARCH_END, 1);
  events.NotifyCode(HXAPI_EVENT_LOG, HXAPI_LOG_RECORD_NONE);
}

}  // namespace hx
