/*
 * Turns the server's configuration document into an encrypted blob for the host, and turns such a
 * blob or a plain document back into a change request. While a DocumentScope is open, `document_`
 * is what exports read, and CurrentBlob encodes it at first need for OnConfigDocument and
 * GetServerSettings alike. ImportServerSettings rewrites the parsed document before sending it,
 * and SetFailoverState uses the same import when settings come with the state. A sent import
 * clears `configReceived` at once, and again at the end of the scope if a document was open.
 */
#include "model/settings/server_settings.h"

#include <hxapi/failover.h>
#include <hxapi/server.h>

#include <utility>

#include "core/text.h"
#include "model/settings/failover_check.h"
#include "model/settings/settings_blob.h"

namespace hx {
namespace {

/// Of a server's settings only its network reaches another server.
void KeepOnlyNetworks(XmlNode server) {
  // The next sibling is fetched before RemoveChild, since a removed node no longer leads to the
  // rest of the list.
  for (XmlNode child = server.Child(); child;) {
    const XmlNode next = child.NextSibling();
    if (!EqualsIgnoringCase(child.Name(), "Network")) server.RemoveChild(child);
    child = next;
  }
}

}  // namespace

ServerSettings::ServerSettings(const hxPlugin& modules, const Rights& rights, const Ownerships& ownerships,
                               RequestSender& requests, const EventSink& events, const std::string& clientId,
                               DocumentState& documents, KnownLinks knownLinks)
    : modules_(modules),
      rights_(rights),
      ownerships_(ownerships),
      requests_(requests),
      events_(events),
      clientId_(clientId),
      documents_(documents),
      knownLinks_(std::move(knownLinks)) {}

// Stores a view and copies nothing. Scopes must not nest: the end of the inner one would clear the
// document of the outer one.
ServerSettings::DocumentScope::DocumentScope(ServerSettings& settings, ByteView document) : settings_(settings) {
  settings_.document_ = document;
}

ServerSettings::DocumentScope::~DocumentScope() {
  settings_.document_.reset();
  settings_.blob_ = Bytes();
  if (std::exchange(settings_.importedInDocument_, false)) settings_.documents_.configReceived = false;
}

const Bytes* ServerSettings::CurrentBlob() {
  if (!document_) return nullptr;
  if (blob_.empty()) {
    if (const auto codec = SettingsBlobCodec::FromSettings()) blob_ = codec->Encode(*document_);
  }
  return &blob_;
}

void ServerSettings::OnConfigDocument() {
  if (!exportRequested_ || !document_) return;
  // Cleared before the host is notified, so a new request made from its handler stays pending for
  // the next document.
  exportRequested_ = false;
  // Not null here, because `document_` is set. If encoding failed the blob is empty, and the host
  // is notified with size 0.
  const Bytes& blob = *CurrentBlob();
  events_.Notify(HXAPI_EVENT_SERVER_SETTINGS, 0, blob.data(), blob.size());
}

int32_t ServerSettings::ExportServerSettings() {
  // Without a key the blob could not be made, so nothing is asked for.
  if (!rights_.MayConfigure() || !SettingsBlobCodec::FromSettings()) return HXAPI_FAILED;
  // The flag is no counter: two exports requested before the next document give one event.
  exportRequested_ = true;
  return requests_.Send(packet::kConfigRequest) ? HXAPI_OK : HXAPI_FAILED;
}

int32_t ServerSettings::GetServerSettings(const void** blob, uint32_t* size) {
  if (!rights_.MayConfigure() || !blob || !size) return HXAPI_FAILED;
  const Bytes* current = CurrentBlob();
  // No open document and a failed encoding have separate results; in both cases the output
  // parameters stay untouched.
  if (!current) return HXAPI_SETTINGS_NO_DOCUMENT;
  if (current->empty()) return HXAPI_SETTINGS_NOT_ENCODED;
  *blob = current->data();
  *size = static_cast<uint32_t>(current->size());
  return HXAPI_OK;
}

bool ServerSettings::ImportServerSettings(ByteView bytes, bool isBlob) {
  if (!rights_.MayConfigure()) return false;
  std::optional<SecretBytes> text;
  if (!isBlob) {
    text.emplace(bytes.begin(), bytes.end());
  } else if (const auto codec = SettingsBlobCodec::FromSettings()) {
    text = codec->Decode(bytes);
  }
  if (!text) return false;
  XmlDocument document = XmlDocument::ParseSecret(AsText(*text));
  const XmlNode root = document.root();
  if (!root) return false;

  root.Set("Delta", 1).Set("IsImport", 1);
  if (!clientId_.empty()) root.Set("ClientID", clientId_);

  // The server makes the links of the settings anew, after it has deleted those that this client knows.
  for (XmlNode events = root.Child("Events"); events; events = events.NextSibling("Events")) {
    // This must precede the deletions added below, which need their IDs. A known link 7 becomes an
    // `Event` with ID 7 and Delete 1, and this loop would strip that ID too.
    for (XmlNode event = events.Child("Event"); event; event = event.NextSibling("Event")) event.Unset("ID");
  }
  XmlNode events = root.Child("Events");
  if (!events)
    events = XmlAppendChild(root, "Events").Set("ID", static_cast<int32_t>(modules_.GetPluginId(kEventModule)));
  for (const EventLink& link : knownLinks_()) {
    const XmlNode event = XmlAppendChild(events, "Event").Set("ID", static_cast<uint32_t>(link.id)).Set("Delete", 1);
    if (!link.associationGuid.empty()) event.Set("AssociationGUID", link.associationGuid);
  }

  for (XmlNode servers = root.Child("Servers"); servers;) {
    const XmlNode nextServers = servers.NextSibling("Servers");
    for (XmlNode server = servers.Rename("Systems").Child("Server"); server;) {
      const XmlNode next = server.NextSibling("Server");
      KeepOnlyNetworks(server.Rename("System"));
      server = next;
    }
    servers = nextServers;
  }

  if (!requests_.SendRequest(packet::kConfigChange, document, "import")) return false;
  // The configuration that the server sends in answer is the first of the new settings.
  documents_.configReceived = false;
  importedInDocument_ = document_.has_value();
  return true;
}

int32_t ServerSettings::SetFailoverState(int32_t state, const void* settings, uint32_t size) {
  if (ownerships_.IsOwnedByOther(HXAPI_OWNS_UPDATE)) return HXAPI_FAILOVER_OWNED_BY_OTHER;
  // Missing settings are reported before missing rights.
  if (state == HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED && !settings) return HXAPI_FAILOVER_SETTINGS_MISSING;
  if (!rights_.MayConfigure()) return HXAPI_FAILED;
  const bool takesSettings =
      state == HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL || state == HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED;
  // An optional state without settings passes this by and is sent below as a bare state change.
  if (takesSettings && settings) {
    const auto prepared = PrepareFailoverSettings(AsBytes(settings, size), state);
    // The prepared settings are already decoded, hence `false` for `isBlob`.
    return prepared && ImportServerSettings(*prepared, false) ? HXAPI_OK : HXAPI_FAILED;
  }
  const Request request = requests_.BuildRequestEnvelope("Update", kUpdateModule);
  request.body.Set("FailoverState", state);
  return requests_.SendRequest(packet::kConfigChange, request, "failover-state") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
