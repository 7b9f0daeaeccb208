#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "connection/request_sender.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/rights.h"
#include "model/ownership/ownerships.h"
#include "model/records/event_records.h"

namespace hx {

/// The server's whole configuration as a settings blob: exported through the server, copied from the document being
/// processed, imported back, and taken over by a failover backup.
class ServerSettings {
 public:
  /// The event links of the mirror, which an import deletes on the server before it adds those of the settings.
  using KnownLinks = std::function<std::vector<EventLink>()>;

  /// All but `knownLinks` must outlive this object.
  ServerSettings(const hxPlugin& modules, const Rights& rights, const Ownerships& ownerships, RequestSender& requests,
                 const EventSink& events, const std::string& clientId, DocumentState& documents, KnownLinks knownLinks);

  /// Marks the processing of one configuration document, whose bytes must outlive the scope.
  class DocumentScope {
   public:
    DocumentScope(ServerSettings& settings, ByteView document);
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;
    ~DocumentScope();

   private:
    ServerSettings& settings_;
  };

  /// Before the sections of a configuration are applied: hands the host the settings that it asked for.
  void OnConfigDocument();
  /// The connection has closed: a request for its settings must not take the next server's.
  void OnClosed() { exportRequested_ = false; }

  // These return the results of the exports of the same names.
  int32_t ExportServerSettings();
  /// The blob lives until the document's scope ends.
  int32_t GetServerSettings(const void** blob, uint32_t* size);
  int32_t SetFailoverState(int32_t state, const void* settings, uint32_t size);

  /// Sends a document, or the one in a blob, as a change that replaces the server's configuration. Returns whether it
  /// was queued.
  bool ImportServerSettings(ByteView bytes, bool isBlob);

 private:
  const Bytes* CurrentBlob();

  const hxPlugin& modules_;
  const Rights& rights_;
  const Ownerships& ownerships_;
  RequestSender& requests_;
  const EventSink& events_;
  const std::string& clientId_;
  DocumentState& documents_;
  KnownLinks knownLinks_;

  bool exportRequested_ = false;
  /// An import went out while the document was being processed, so its end must not count the configuration as
  /// received: the server's answer is the first of the new settings.
  bool importedInDocument_ = false;
  std::optional<ByteView> document_;
  /// The document's blob, once it has been made.
  Bytes blob_;
};

}  // namespace hx
