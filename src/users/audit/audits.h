#pragma once

#include <cstdint>
#include <optional>

#include "connection/request_sender.h"
#include "core/event_sink.h"
#include "users/audit/audit_record.h"

namespace hx {

class Cameras;
class Sources;

/// The host's audit record, which it fills between a begin and an end, and the server's audit trail.
class Audits {
 public:
  /// All four must outlive this object.
  Audits(const Sources& sources, const Cameras& cameras, RequestSender& requests, const EventSink& events)
      : sources_(sources), cameras_(cameras), requests_(requests), events_(events) {}

  /// Drops what was pending.
  void BeginAuditRecord() {
    pending_.emplace(sources_);
    unsent_ = false;
  }
  /// HXAPI_Audit's result for one of its actions: -1 before the first record was begun.
  int32_t Audit(SourceId source, int64_t time, uint32_t milliseconds, int32_t action);
  /// Sends the pending record when it has entries, and begins another. Returns false when entries collected since the
  /// last begin or end were not sent: a packet could not be queued, or a close forgot them.
  bool EndAuditRecord();
  /// The entries name this server's sources and times: the next server must not get them, nor an end without a begin.
  void OnClosed();

  /// A record of its own, such as that of an export; its entries are not the host's. Returns whether it was queued,
  /// which a record without entries never is.
  bool SendAuditDocument(const AuditRecord& record);
  /// A record to fill and send.
  AuditRecord NewRecord() const { return AuditRecord(sources_); }

  /// Returns whether the query was queued.
  bool GetAuditTrail(int64_t start, int64_t end);
  /// Takes the `Audit` element of a reply, which may be absent.
  void OnAuditEntries(XmlElement audit) const;

 private:
  /// Sends what was collected ahead of an entry that the packet cannot hold beside it.
  void SendEarly();

  const Sources& sources_;
  const Cameras& cameras_;
  RequestSender& requests_;
  const EventSink& events_;
  std::optional<AuditRecord> pending_;
  /// Entries of the host's were lost since the last begin or end.
  bool unsent_ = false;
};

}  // namespace hx
