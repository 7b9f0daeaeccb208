#pragma once

#include <hxapi/auto_connections.h>

#include <map>
#include <memory>

#include "connection/connection.h"
#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/sorted_table.h"
#include "core/xml_document.h"
#include "model/records/auto_connection_record.h"
#include "model/sources/sources.h"

namespace hx {

/// The connections that the server opens by itself to hosts that listen, keyed by their ids: the stream module's id
/// with the server's number. Only a configuration changes the list; a status reports on its entries.
class AutoConnections {
 public:
  /// All must outlive this object, which answers for its kind in `sources`.
  AutoConnections(Sources& sources, RequestSender& requests, const EventSink& events, const CConnection& connection);
  AutoConnections(const AutoConnections&) = delete;
  AutoConnections& operator=(const AutoConnections&) = delete;

  /// Without a section nothing changes.
  void ParseAutoConnections(DocumentKind kind, XmlElement section);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer() {
    received_ = false;
    connections_ = {};
    sent_.clear();
    section_.reset();
  }

  bool HasAutoConnection(uint32_t id) const { return connections_.Contains(id); }

  // These return the results of the exports of the same names.
  int32_t NumAutoConnections() const;
  uint32_t GetAutoConnectionId(uint32_t index) const;
  int32_t GetAutoConnectionInfo(HXAPI_AutoConnectionInfo* info) const;
  int32_t UpdateAutoConnection(const HXAPI_AutoConnectionInfo* info);
  int32_t CloneAutoConnection();

 private:
  uint32_t IdOf(const AutoConnectionRecord& record) const;

  const hxPlugin& modules_;
  RequestSender& requests_;
  const EventSink& events_;
  const CConnection& connection_;

  /// Whether any document has had the section.
  bool received_ = false;
  SortedTable<uint32_t, AutoConnectionRecord> connections_;
  /// The elements that the connections were read from, by id, which a change goes back over, and the copy that holds
  /// them.
  std::map<uint32_t, XmlElement> sent_;
  std::shared_ptr<const XmlDocument> section_;
};

}  // namespace hx
