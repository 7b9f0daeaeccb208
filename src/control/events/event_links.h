#pragma once

#include <hxapi/event_links.h>

#include <memory>
#include <optional>
#include <span>

#include "connection/request_sender.h"
#include "control/events/event_translation.h"
#include "control/events/supported_events.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "core/sorted_table.h"
#include "core/xml_document.h"
#include "model/records/event_records.h"
#include "model/schedules/week_schedule.h"

namespace hx {

struct EventLinkEntry {
  EventLink link;
  EventSourceInfo source;
  EventTargetInfo target;
  Schedule schedule;
  /// Nothing until a status has told.
  std::optional<bool> triggered = {};
  /// The element that the server sent, which a write-back starts from, and the copy of the section that holds it.
  /// None for a link that the host makes.
  XmlElement sent = {};
  std::shared_ptr<const XmlDocument> sentSection = {};

  /// A soft trigger records a camera.
  bool isRecording() const {
    return source.kind == HXAPI_SOURCE_SOFT_TRIGGER && target.linkKind == HXAPI_LINK_RECORD_VIDEO;
  }
};

/// What the server does when a source raises an event.
class EventLinks {
 public:
  using Table = SortedTable<int32_t, EventLinkEntry>;

  /// All must outlive this object.
  EventLinks(const SupportedEvents& supported, const hxPlugin& modules, const Rights& rights,
             const DocumentState& documents, RequestSender& requests, const EventSink& events)
      : supported_(supported),
        modules_(modules),
        rights_(rights),
        documents_(documents),
        requests_(requests),
        events_(events) {}

  /// Reports the links that a configuration lacks, while the host can still read them; then takes the new links and
  /// returns the old, for ReportChanges.
  [[nodiscard]] Table ReplaceLinks(XmlElement section);
  /// Reports the links that are new or have changed.
  void ReportChanges(const Table& previous) const;
  void ParseStatus(XmlElement section);

  const Table& links() const { return links_; }
  bool HasEventLink(int32_t id) const { return links_.Contains(id); }
  int32_t GetEventLinkInfo(HXAPI_EventLinkInfo& info) const;

  int32_t NumLinkRecordings() const;
  /// Null for an index out of range.
  const EventLinkEntry* GetLinkRecording(int32_t index) const;

  // Each returns whether its request was queued.
  bool UpdateEventLink(const HXAPI_EventLinkInfo& info);
  bool LinkRecording(SourceId trigger, SourceId camera, int32_t preAlarm, int32_t postAlarm, bool log);
  bool DeleteLinkRecording(int32_t id);

 private:
  /// `stored` is the link as read, when the host writes one back.
  bool Send(const EventLinkEntry& entry, const EventLinkEntry* stored);
  void Report(int32_t code, int32_t value, int32_t id) const { events_.Notify(code, value, &id, sizeof id); }

  const SupportedEvents& supported_;
  const hxPlugin& modules_;
  const Rights& rights_;
  const DocumentState& documents_;
  RequestSender& requests_;
  const EventSink& events_;

  Table links_;
};

/// Names links in a request: one `Event` for each id, under the `Events` child of `parent`. Nothing for no ids.
void WriteEventIdList(XmlNode parent, std::span<const int32_t> ids, const hxPlugin& modules);

}  // namespace hx
