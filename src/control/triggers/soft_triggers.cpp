#include "control/triggers/soft_triggers.h"

#include <vector>

#include "core/copy_out.h"

namespace hx {

SoftTriggers::SoftTriggers(Sources& sources, const Rights& rights, const DocumentState& documents,
                           RequestSender& requests, const EventSink& events)
    : modules_(sources.modules()), rights_(rights), documents_(documents), requests_(requests), events_(events) {
  sources.Register(SourceKind::kSoftTrigger, [this](SourceId id) { return IsSoftTriggerKnown(id); });
}

void SoftTriggers::ParseSoftTriggers(DocumentKind kind, XmlElement section) {
  if (!section) return;
  if (kind == DocumentKind::kConfig) return ParseConfig(section);
  for (const XmlElement input : section.Children("Input")) {
    if (const auto number = input.Field("Number", kTriggerNumberField)) {
      events_.NotifyTimedAlarm(HXAPI_EVENT_SOFT_TRIGGER, input, {.extra = MakeSoftTriggerId(*number, modules_).value});
    }
  }
}

void SoftTriggers::ParseConfig(XmlElement section) {
  std::map<SourceId, std::string> names;
  std::map<SourceId, std::string> guids;
  // The notices point into the document, since the callback may delete from the table.
  std::vector<HXAPI_TriggerNameNotice> notices;
  for (const XmlElement input : section.Children("Input")) {
    const auto number = input.Field("Number", kTriggerNumberField);
    const char* name = input.Find("Name");
    if (!number || !name) continue;
    const SourceId id = MakeSoftTriggerId(*number, modules_);
    names[id] = name;
    if (const std::string_view guid = input.Text("AssociationGUID"); !guid.empty()) guids[id] = guid;
    if (const auto notice = pending_.Notice(id, name, names_.Find(id))) notices.push_back(*notice);
  }
  names_ = SortedTable(std::move(names));
  associationGuids_ = SortedTable(std::move(guids));

  if (!documents_.configReceived) return;
  for (const auto& notice : notices) events_.NotifyRecord(HXAPI_EVENT_SOFT_TRIGGER_NAMED, 0, notice);
}

bool SoftTriggers::GetSoftTriggerName(SourceId id, char* buffer, uint32_t size) const {
  const std::string* name = names_.Find(id);
  if (name) CopyTextCut(*name, buffer, size);
  return name != nullptr;
}

int32_t SoftTriggers::GetSoftTriggerGuid(SourceId id, char* buffer, uint32_t size) const {
  if (!IsSoftTriggerKnown(id)) return HXAPI_FAILED;
  const std::string* guid = associationGuids_.Find(id);
  if (!guid) return HXAPI_SOFT_TRIGGER_NO_GUID;
  return CopyTextWhole(*guid, buffer, size) ? HXAPI_OK : static_cast<int32_t>(size);
}

bool SoftTriggers::SetSoftTrigger(SourceId id, bool on) {
  XmlDocument document(kRootElement);
  const XmlNode section = XmlAppendChild(document.root(), "SoftTriggers");
  section.Set("ID", static_cast<int32_t>(modules_.GetPluginId(kSoftTriggerModule)));
  XmlAppendChild(section, "Input").Set("Number", TriggerNumber(id)).Set("Alarm", on);
  return requests_.SendRequest(packet::kImmediateAction, document, "soft-set");
}

bool SoftTriggers::CreateSoftTrigger(const char* name, const char* guid) {
  const auto id = pending_.FirstFreeId(MakeSoftTriggerId(0, modules_), names_);
  if (!name || !id || !SendSoftTriggerConfig(*id, name, guid)) return false;
  pending_.Add(*id, name);
  return true;
}

bool SoftTriggers::DeleteSoftTrigger(SourceId id) {
  const std::string* guid = associationGuids_.Find(id);
  if (!SendSoftTriggerConfig(id, nullptr, guid ? guid->c_str() : nullptr)) return false;
  names_.Erase(id);
  return true;
}

bool SoftTriggers::SendSoftTriggerConfig(SourceId id, const char* name, const char* guid) {
  if (!rights_.MayConfigure()) return false;
  const Request request = requests_.BuildRequestEnvelope("SoftTriggers", kSoftTriggerModule);
  const XmlNode input = XmlAppendChild(request.body, "Input").Set("Number", TriggerNumber(id));
  if (name) {
    input.Set("Name", name);
  } else {
    input.Set("Delete", 1);
  }
  if (guid) input.Set("AssociationGUID", guid);
  return requests_.SendRequest(packet::kConfigChange, request, "soft-config");
}

}  // namespace hx
