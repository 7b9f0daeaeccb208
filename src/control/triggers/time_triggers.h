#pragma once

#include "connection/request_sender.h"
#include "control/triggers/pending_triggers.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/sorted_table.h"
#include "core/xml_document.h"
#include "model/records/trigger_records.h"
#include "model/sources/sources.h"

namespace hx {

/// The triggers that the server fires by its clock.
class TimeTriggers {
 public:
  /// All must outlive this object, which answers for its kind in `sources`.
  TimeTriggers(Sources& sources, const DocumentState& documents, RequestSender& requests, const EventSink& events);
  TimeTriggers(const TimeTriggers&) = delete;
  TimeTriggers& operator=(const TimeTriggers&) = delete;

  /// Without a section nothing changes.
  void ParseTimeTriggers(DocumentKind kind, XmlElement section);

  const SortedTable<SourceId, TimeTrigger>& triggers() const { return triggers_; }
  bool GetTimeTriggerInfo(HXAPI_TimeTriggerInfo& info) const;

  /// Returns whether the request was queued.
  bool UpdateTimeTrigger(const HXAPI_TimeTriggerInfo& info);

  /// Forgets the creations that the closed connection's server has not confirmed.
  void OnClosed() { pending_.Clear(); }

 private:
  void ParseConfig(XmlElement section);
  /// Nothing when its number lies outside the field.
  std::optional<SourceId> IdOf(XmlElement input) const;

  const hxPlugin& modules_;
  const DocumentState& documents_;
  RequestSender& requests_;
  const EventSink& events_;

  SortedTable<SourceId, TimeTrigger> triggers_;
  /// The elements that the triggers were read from, which a change goes back over, and the copy that holds them.
  std::map<SourceId, XmlElement> sent_;
  std::shared_ptr<const XmlDocument> section_;
  PendingTriggers pending_;
};

}  // namespace hx
