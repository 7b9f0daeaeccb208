#pragma once

#include <string>

#include "connection/request_sender.h"
#include "control/triggers/pending_triggers.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "core/sorted_table.h"
#include "model/sources/sources.h"

namespace hx {

/// The server's soft triggers: mirrored from its documents, fired, created and deleted by request.
class SoftTriggers {
 public:
  /// All must outlive this object, which answers for its kind in `sources`.
  SoftTriggers(Sources& sources, const Rights& rights, const DocumentState& documents, RequestSender& requests,
               const EventSink& events);
  SoftTriggers(const SoftTriggers&) = delete;
  SoftTriggers& operator=(const SoftTriggers&) = delete;

  /// Without a section nothing changes.
  void ParseSoftTriggers(DocumentKind kind, XmlElement section);

  const SortedTable<SourceId, std::string>& names() const { return names_; }
  bool IsSoftTriggerKnown(SourceId id) const { return names_.Contains(id); }
  bool GetSoftTriggerName(SourceId id, char* buffer, uint32_t size) const;
  int32_t GetSoftTriggerGuid(SourceId id, char* buffer, uint32_t size) const;

  // Each returns whether its request was queued.
  bool SetSoftTrigger(SourceId id, bool on);
  /// `guid` may be null.
  bool CreateSoftTrigger(const char* name, const char* guid);
  bool DeleteSoftTrigger(SourceId id);

  /// Forgets the creations that the closed connection's server has not confirmed.
  void OnClosed() { pending_.Clear(); }

 private:
  void ParseConfig(XmlElement section);
  /// A null name deletes.
  bool SendSoftTriggerConfig(SourceId id, const char* name, const char* guid);

  const hxPlugin& modules_;
  const Rights& rights_;
  const DocumentState& documents_;
  RequestSender& requests_;
  const EventSink& events_;

  SortedTable<SourceId, std::string> names_;
  SortedTable<SourceId, std::string> associationGuids_;
  PendingTriggers pending_;
};

}  // namespace hx
