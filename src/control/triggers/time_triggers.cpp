#include "control/triggers/time_triggers.h"

#include <utility>
#include <vector>

#include "core/copy_out.h"
#include "core/source_id.h"
#include "core/text.h"

namespace hx {

TimeTriggers::TimeTriggers(Sources& sources, const DocumentState& documents, RequestSender& requests,
                           const EventSink& events)
    : modules_(sources.modules()), documents_(documents), requests_(requests), events_(events) {
  sources.Register(SourceKind::kTimeTrigger, [this](SourceId id) { return triggers_.Contains(id); });
}

std::optional<SourceId> TimeTriggers::IdOf(XmlElement input) const {
  if (input.Misfits("Number", kTriggerNumberField)) return std::nullopt;
  return MakeTimeTriggerId(input.UInt("Number").value_or(0), modules_);
}

void TimeTriggers::ParseTimeTriggers(DocumentKind kind, XmlElement section) {
  if (!section) return;
  if (kind == DocumentKind::kConfig) return ParseConfig(section);
  for (const XmlElement input : section.Children("Input")) {
    const auto id = IdOf(input);
    if (id && triggers_.Contains(*id)) events_.NotifyTimedAlarm(HXAPI_EVENT_TIME_TRIGGER, input, {.extra = id->value});
  }
}

void TimeTriggers::ParseConfig(XmlElement section) {
  struct Change {
    SourceId id;
    /// Nothing when it has kept its name.
    std::optional<HXAPI_TriggerNameNotice> notice;
  };
  std::vector<Change> changes;
  std::map<SourceId, TimeTrigger> triggers;
  section_ = std::make_shared<const XmlDocument>(XmlDocument::Copy(section));
  sent_.clear();
  for (const XmlElement input : section_->root().Children("Input")) {
    const auto found = IdOf(input);
    // Hosts get the days as a signed byte and send it back so, where -1 deletes the trigger.
    constexpr NumberField kDaysField{"days", INT8_MIN, INT8_MAX};
    if (!found || input.Misfits("Days", kDaysField)) continue;
    const SourceId id = *found;
    TimeTrigger& trigger = triggers[id] = RecordRead<TimeTrigger>(input);
    sent_[id] = input;
    if (!input.Has("Days")) {
      trigger.days = 0;
      trigger.hasDays = false;
    }
    // Times are read at full width, as the server wrote them, so that the getter gives them as they stand.
    if (const auto start = input.Int64("Start")) trigger.start = *start;
    if (const auto end = input.Int64("End")) trigger.end = *end;
    const TimeTrigger* old = triggers_.Find(id);
    if (old && *old == trigger) continue;
    changes.push_back({id, pending_.Notice(id, input.Text("Name").data(), old ? &old->name : nullptr)});
  }
  const auto previous = std::exchange(triggers_, SortedTable(std::move(triggers)));

  if (!documents_.configReceived) changes.clear();
  for (const Change& change : changes) {
    if (change.notice) {
      events_.NotifyRecord(HXAPI_EVENT_TIME_TRIGGER_NAMED, 0, *change.notice);
    } else {
      events_.NotifyCode(HXAPI_EVENT_TIME_TRIGGER_CHANGED, change.id.value);
    }
  }
  for (const auto& [id, trigger] : previous) {
    if (!triggers_.Contains(id)) events_.NotifyCode(HXAPI_EVENT_TIME_TRIGGER_REMOVED, id.value);
  }
}

bool TimeTriggers::GetTimeTriggerInfo(HXAPI_TimeTriggerInfo& info) const {
  const TimeTrigger* trigger = info.size >= sizeof info ? triggers_.Find({info.id}) : nullptr;
  if (!trigger) return false;
  CopyTextCutAndMeasure(trigger->name, info.name, info.nameSize);
  info.days = static_cast<int8_t>(trigger->days);
  info.start = trigger->start;
  info.end = trigger->end;
  return true;
}

bool TimeTriggers::UpdateTimeTrigger(const HXAPI_TimeTriggerInfo& info) {
  if (info.size < sizeof info) return false;
  const bool isNew = info.id == 0;
  const TimeTrigger* stored = triggers_.Find({info.id});
  const auto id = isNew ? pending_.FirstFreeId(MakeTimeTriggerId(0, modules_), triggers_) : SourceId{info.id};
  if (isNew ? !id : !stored) return false;

  const std::string_view name = info.name || isNew ? TextOrEmpty(info.name) : stored->name;
  const TimeTrigger trigger{TriggerNumber(*id), std::string(name), info.start, info.end, info.days};
  // The server keeps a time in 32 bits, signed or not: a time that it does not hold would stand for another one, so
  // it is refused, unless it is the one that the server sent, which goes back as it came.
  const auto holds = [&](int64_t TimeTrigger::*time) {
    return kWordField.Holds(trigger.*time) || (stored && trigger.*time == stored->*time);
  };
  if (!holds(&TimeTrigger::start) || !holds(&TimeTrigger::end)) return false;
  const Request request = requests_.BuildRequestEnvelope("TimeTriggers", kSoftTriggerModule);
  // A change goes back over what the server sent, so what the host left alone keeps the server's text; days that it
  // never stated stay unstated while the host leaves them at 0.
  const XmlNode input =
      stored ? RecordWriteOver(trigger, *stored, sent_.at(*id), request.body) : RecordWrite(trigger, request.body);
  // The form writes 32 bits of a number; a time goes out as the host gave it.
  for (const auto& [attribute, time] : {std::pair{"Start", &TimeTrigger::start}, std::pair{"End", &TimeTrigger::end}}) {
    if (!stored || trigger.*time != stored->*time) input.Set(attribute, trigger.*time);
  }
  if (info.days == HXAPI_TIME_TRIGGER_DELETE) input.Set("Delete", 1);
  if (!requests_.SendRequest(packet::kConfigChange, request, "tt-new")) return false;
  if (isNew) pending_.Add(*id, trigger.name);
  return true;
}

}  // namespace hx
