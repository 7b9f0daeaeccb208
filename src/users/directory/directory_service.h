#pragma once

#include <hxapi/users.h>

#include <vector>

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "model/server/server_info.h"

namespace hx {

/// What a directory query found. The texts point into the reply, and live as long as it does.
struct DirectoryResults {
  bool sizeLimitReached = false;
  bool timeLimitReached = false;
  std::vector<HXAPI_DirectoryEntry> entries;
};

/// Reads the `LDAP` element of a reply. An entry without its `Name` or `ID` is left out; a null element found nothing.
DirectoryResults ParseLdapQueryResult(XmlElement ldap);

/// The server's directory service: its settings, the queries that it answers, and what a status says of it and of
/// the clients that are connected.
class DirectoryService {
 public:
  /// All must outlive this object.
  DirectoryService(const ServerInfo& server, const Rights& rights, const DocumentState& documents,
                   RequestSender& requests, const EventSink& events)
      : server_(server), rights_(rights), documents_(documents), requests_(requests), events_(events) {}

  /// Takes a status's `Users` section, which may be absent, and reports it: it is not kept.
  void ReadDirectoryStatus(XmlElement section) const;
  /// Takes the `LDAP` element of the answer to a query, which may be absent, and reports it.
  void OnLdapQueryResult(XmlElement result) const;
  /// Reports that the server refused a query, which it says with an empty result.
  void OnQueryRefused() const;

  // These return the results of the exports of the same names.
  int32_t GetDirectoryServiceInfo(HXAPI_DirectoryServiceInfo& info) const;
  int32_t SetDirectoryServiceInfo(const HXAPI_DirectoryServiceInfo& info);
  int32_t QueryDirectoryService(const char* filter);

 private:
  const ServerInfo& server_;
  const Rights& rights_;
  const DocumentState& documents_;
  RequestSender& requests_;
  const EventSink& events_;
};

}  // namespace hx
