#include "protocol/connection_impl.h"

#include <hxapi/users.h>

#include "protocol/document_dispatcher.h"
#include "protocol/result_dispatcher.h"

namespace hx {
namespace {

/// The status of an empty result with which the server refuses a directory query.
constexpr int16_t kDirectoryQueryRefused = HXAPI_DIRECTORY_REFUSED;

}  // namespace

CConnectionImpl::CConnectionImpl() = default;

CConnectionImpl::~CConnectionImpl() = default;

void CConnectionImpl::OnClosed() {
  login_.OnClosed();
  DocumentState& documents = services_.documents;
  // The next server's first configuration reports no changes against this one's.
  documents.configReceived = false;
  documents.newConnection = true;
  data_.settings.OnClosed();
  data_.videoPushClients.OnClosed();
  data_.secondReviewer.OnClosed();
  data_.cases.OnClosed();
  data_.audits.OnClosed();
  data_.softTriggers.OnClosed();
  data_.timeTriggers.OnClosed();
}

bool CConnectionImpl::Dispatch(const Packet& packet) {
  switch (packet.kind.type) {
    case PacketType::kHello:
      return packet.kind == packet::kHello ? Send(packet::kProbeAnswer) : login_.OnServerHello(packet);
    case PacketType::kLogin: return DispatchLogin(packet);
    case PacketType::kStatus:
    case PacketType::kConfig: return DispatchDocument(packet);
    case PacketType::kLive:
    case PacketType::kPlayback: return DispatchMedia(packet);
    case PacketType::kBinaryData: binaryData_.OnBinaryData(packet); return true;
    case PacketType::kVideoPush:
      return data_.videoPushReceiver.OnRemoteClientMessage(packet.kind.subtype, AsText(packet.payload));
    default: return true;
  }
}

bool CConnectionImpl::DispatchLogin(const Packet& packet) {
  if (packet.kind == packet::kPasswordExchange) return login_.OnPasswordExchange(packet);
  if (packet.kind != packet::kSecondReviewerResult) return login_.OnLoginResult(packet);
  data_.secondReviewer.OnResult(packet.status);
  return true;
}

bool CConnectionImpl::DispatchDocument(const Packet& packet) {
  const bool isConfig = packet.kind.type == PacketType::kConfig;
  const uint64_t epochBefore = epoch();
  int32_t value = static_cast<uint16_t>(packet.status);
  // A configuration is the host's to copy while it is being applied and reported.
  std::optional<ServerSettings::DocumentScope> configuration;
  if (packet.kind == packet::kConfigReply) {
    value += HXAPI_CONFIG_NO_DOCUMENT;
  } else {
    if (isConfig && !packet.payload.empty()) configuration.emplace(data_.settings, packet.payload);
    // A close leaves what a search found to be played; the next server's sources end it.
    if (isConfig && !packet.payload.empty() && services_.documents.newConnection) searchListener().OnNewServer();
    if (!ParseStatusDocument(data_, isConfig ? DocumentKind::kConfig : DocumentKind::kStatus, AsText(packet.payload))) {
      return false;
    }
  }
  // The event can complete a login, so it must not speak for a connection that the callback has closed meanwhile.
  if (epoch() == epochBefore) login_.OnConnectionEvent(isConfig ? HXAPI_EVENT_CONFIG : HXAPI_EVENT_STATUS, value);
  return true;
}

bool CConnectionImpl::DispatchMedia(const Packet& packet) {
  const bool isLive = packet.kind.type == PacketType::kLive;
  if (packet.kind == packet::kLiveFrame || packet.kind == packet::kPlaybackFrame) {
    const auto headerSize = ClearPartSize(packet.kind, packet.payload);
    return headerSize && OnMediaPacket(isLive, packet.payload.first(*headerSize), packet.payload.subspan(*headerSize));
  }
  if (packet.kind != packet::kLiveResult && packet.kind != packet::kQueryResult) return true;
  if (!packet.payload.empty()) return ParseResultDocument(data_, searchListener(), isLive, AsText(packet.payload));
  if (packet.status == kDirectoryQueryRefused) data_.directory.OnQueryRefused();
  return true;
}

bool CConnectionImpl::OnMediaPacket(bool /*isLive*/, ByteView /*header*/, ByteView /*frame*/) { return true; }

}  // namespace hx
