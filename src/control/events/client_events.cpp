#include "control/events/client_events.h"

#include "core/copy_out.h"
#include "core/text.h"

namespace hx {
namespace {

constexpr char kFolderEnd = '\n';

/// The server's numbers for "any source of a kind".
struct AnyType {
  uint32_t type;
  uint32_t kind;
  /// For an access-control input: its alarm and not its alert.
  bool alarm = false;
};

constexpr AnyType kAnyTypes[] = {
    {1, HXAPI_SOURCE_VIDEO_MOTION},     {2, HXAPI_SOURCE_VIDEO_LOSS},
    {3, HXAPI_SOURCE_INPUT_TRIGGER},    {4, HXAPI_SOURCE_POS_PORT},
    {5, HXAPI_SOURCE_POS_PROFILE},      {6, HXAPI_SOURCE_BUTTON},
    {7, HXAPI_SOURCE_HEALTH},           {8, HXAPI_SOURCE_DEVICE_CONNECTION},
    {9, HXAPI_SOURCE_SOFT_TRIGGER},     {10, HXAPI_SOURCE_TIME_TRIGGER},
    {11, HXAPI_SOURCE_ANALYTICS},       {12, HXAPI_SOURCE_GROUP},
    {13, HXAPI_SOURCE_AUTO_CONNECTION}, {14, HXAPI_SOURCE_ACCESS_CONNECTION},
    {15, HXAPI_SOURCE_ACCESS_INPUT},    {16, HXAPI_SOURCE_ACCESS_INPUT, true},
};

void SourceToApi(const EventSourceInfo& source, HXAPI_ClientEventInfo& info) {
  info.sourceKind = source.kind;
  info.sourceId = source.id;
  info.sourceSubValue = source.subValue;
  for (const AnyType& any : kAnyTypes) {
    if (any.type != source.anyType) continue;
    info.sourceKind = any.kind;
    info.sourceSubValue = any.alarm;
  }
}

EventSourceInfo SourceFromApi(const HXAPI_ClientEventInfo& info) {
  EventSourceInfo source{info.sourceKind, info.sourceId, info.sourceSubValue};
  const bool alarm = source.kind == HXAPI_SOURCE_ACCESS_INPUT && source.subValue == 1;
  for (const AnyType& any : kAnyTypes) {
    if (source.id == HXAPI_ANY_SOURCE && any.kind == source.kind && any.alarm == alarm) source.anyType = any.type;
  }
  return source;
}

std::string JoinPath(const EventTargetInfo& action) {
  std::string text;
  for (const std::string& folder : action.folderPath) (text += folder) += kFolderEnd;
  return text + action.name;
}

void SplitPath(std::string_view text, EventTargetInfo& action) {
  while (text.ends_with(kFolderEnd)) text.remove_suffix(1);
  for (size_t end; (end = text.find(kFolderEnd)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    action.folderPath.emplace_back(text.substr(0, end));
  }
  action.name = text;
}

bool ShowsCamera(uint32_t action) { return action == HXAPI_ACTION_CAMERA || action == HXAPI_ACTION_CAMERA_PRESET; }

}  // namespace

std::optional<Guid> GuidOf(const HXAPI_ClientEventInfo& info) {
  const std::string_view field(info.guid, HXAPI_GUID_TEXT_SIZE - 1);
  Guid guid;
  return StringToGuid(field.substr(0, field.find('\0')), guid) ? std::optional(guid) : std::nullopt;
}

int32_t ClientEventToApi(const ClientEventEntry& entry, HXAPI_ClientEventInfo& info) {
  info.timeout = entry.event.timeout;
  info.priority = entry.event.priority;
  info.noTimeout = entry.event.timeout < 0;
  GuidToString(entry.event.id, info.guid);
  SourceToApi(entry.source, info);
  info.actionKind = entry.action.monitoringKind;
  info.actionId = ShowsViews(info.actionKind) ? 0 : entry.action.id;
  info.actionExtra = entry.action.extra;

  TextFields texts;
  texts.Copy(entry.event.message, info.message, info.messageSize);
  if (entry.action.name.empty()) {
    info.actionText = nullptr;
    info.actionTextSize = 0;
  } else {
    texts.Copy(JoinPath(entry.action), info.actionText, info.actionTextSize);
  }
  return texts.result();
}

ClientEventEntry ClientEventFromApi(const HXAPI_ClientEventInfo& info, const Guid& id) {
  ClientEventEntry entry{
      {id, info.noTimeout ? -1 : info.timeout, info.priority, std::string(TextOrEmpty(info.message))},
      SourceFromApi(info),
      {.monitoringKind = info.actionKind, .id = info.actionId, .extra = info.actionExtra}};
  if (info.actionTextSize > 0) SplitPath(TextInBuffer(info.actionText, info.actionTextSize), entry.action);
  return entry;
}

bool IsActionAllowed(const HXAPI_ClientEventInfo& info, int32_t profileType) {
  const uint32_t action = info.actionKind;
  if (action > HXAPI_ACTION_CAMERA_PRESET || info.sourceKind > HXAPI_SOURCE_SERIAL_STATUS) return false;
  // What a client does while idle has to be something to look at.
  if (info.sourceKind == HXAPI_SOURCE_DEFAULT && (action == HXAPI_ACTION_NOTHING || action == HXAPI_ACTION_SOUND)) {
    return false;
  }
  if (profileType == HXAPI_MONITORING_VIEW) return !ShowsCamera(action);
  return profileType != HXAPI_MONITORING_VIDEO || !ShowsViews(action);
}

}  // namespace hx
