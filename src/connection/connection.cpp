#include "connection/connection.h"

#include <hxapi/connection.h>

#include <utility>

#include "connection/security/key_agreement.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

constexpr int kSocketReceiveBufferSize = 65535;

bool IsFatal(SocketError error) {
  return error != 0 && error != HXAPI_SOCKET_WOULD_BLOCK && error != HXAPI_SOCKET_INTERRUPTED;
}

/// Names the server in debug lines. An adopted socket has no address of ours.
const char* PeerName(const std::string& address) { return address.empty() ? "the server" : address.c_str(); }

}  // namespace

SocketError CConnection::Open(const char* host, uint16_t port) {
  Close();
  const SocketError error = socket_.Connect(host, port, kSocketReceiveBufferSize, address_);
  connected_ = false;
  heartbeat_.Restart();
  return error;
}

bool CConnection::SetSocket(int socket) {
  if (IsOpen() || isListening() || socket <= 0 || !socket_.Adopt(socket)) return false;
  external_ = true;
  connected_ = true;
  heartbeat_.Restart();
  return true;
}

SocketError CConnection::Listen(uint16_t port) {
  if (IsOpen() || isListening()) return HXAPI_FAILED;
  return listener_.Listen(port);
}

bool CConnection::Close() {
  const bool stoppedListening = listener_.Close();
  const bool closed = socket_.Close() && stoppedListening;
  ++epoch_;
  address_.clear();
  external_ = false;
  sendQueue_.Clear();
  receiveBuffer_.Clear();
  sealer_.ForgetKeys();
  OnClosed();
  // Closed from a callback, the packet in hand raises nothing more: its events would speak for a closed connection.
  if (receiving_) events_.Mute(true);
  return closed;
}

bool CConnection::Send(PacketKind kind, ByteView payload) {
  if (!IsOpen()) return false;
  if (kind.type == PacketType::kKeyExchange) return QueueMessage(kind, false, payload);
  // A request would leave ahead of the key exchange, under the all-zero key, which is as good as plain. Only the bare
  // hello, which keeps the connection alive and answers the server's probe, asks nothing of the session.
  const bool bareHello = payload.empty() && kind.type == PacketType::kHello;
  if (!sealer_.HasSendKey() && !bareHello) {
    DebugLog("packet %u/%u is refused: no key has been agreed yet", static_cast<uint32_t>(kind.type), kind.subtype);
    return false;
  }
  if (payload.empty()) return QueueMessage(kind, false, payload);
  const auto sealed = sealer_.Seal(payload);
  return sealed && QueueMessage(kind, true, *sealed);
}

void CConnection::AppendPayload(ByteView bytes) {
  // Taken out first, so that a shortage of memory leaves no piece behind for the next packet.
  Bytes payload = std::exchange(collectedPayload_, {});
  ByteWriter(payload).Put(bytes);
  collectedPayload_ = std::move(payload);
}

bool CConnection::SealAndQueue(PacketKind kind) {
  const Bytes payload = std::exchange(collectedPayload_, {});
  return !payload.empty() && Send(kind, payload);
}

bool CConnection::QueueMessage(PacketKind kind, bool sealed, ByteView payload) {
  return sendQueue_.Push(kind, sealed, payload);
}

bool CConnection::Flush(bool* wouldBlock) {
  if (wouldBlock) *wouldBlock = false;
  if (sendQueue_.pending().empty()) return IsOpen();
  const Transfer written = socket_.Write(sendQueue_.pending());
  if (IsFatal(written.error)) {
    DebugLog("%s %s failed: %s", connected_ ? "writing to" : "connecting to", PeerName(address_),
             SystemErrorText(written.cause).c_str());
    Close();
    return false;
  }
  if (written.count > 0) connected_ = true;
  if (wouldBlock) *wouldBlock = written.error == HXAPI_SOCKET_WOULD_BLOCK;
  sendQueue_.Drop(written.count);
  return true;
}

bool CConnection::Receive() {
  if (receiving_ || !IsOpen()) return false;

  // Whatever ends the read badly, an exception included, ends this connection, but not one that the callback opened.
  struct Scope {
    CConnection& connection;
    uint64_t epoch;
    bool healthy = false;
    ~Scope() {
      connection.receiving_ = false;
      connection.events_.Mute(false);
      connection.sealer_.Trim();
      if (!healthy && connection.epoch_ == epoch) connection.Close();
    }
  };
  {
    Scope scope{*this, epoch_};
    receiving_ = true;
    scope.healthy = ReadAndHandle();
  }
  return IsOpen();
}

bool CConnection::ReadAndHandle() {
  const Transfer read = socket_.Read(receiveBuffer_.Room());
  // A connection that is being made fails at its first read, since the server speaks first.
  if (IsFatal(read.error)) {
    DebugLog("%s %s failed: %s", connected_ ? "reading from" : "connecting to", PeerName(address_),
             SystemErrorText(read.cause).c_str());
  } else if (read.count == 0 && read.error == 0) {
    DebugLog("%s closed the connection", PeerName(address_));
  }
  if (read.count == 0) return read.error != 0 && !IsFatal(read.error);
  connected_ = true;

  receiveBuffer_.Commit(read.count);
  if (heartbeat_.OnData()) events_.NotifyCode(HXAPI_EVENT_SERVER_SILENT, 0);
  // Closing from the callback empties the buffer, which ends this loop.
  while (const auto entry = receiveBuffer_.Pop()) {
    if (Handle(*entry)) continue;
    const PacketKind kind = entry->header.kind;
    DebugLog("packet %u/%u ends the connection", static_cast<uint32_t>(kind.type), kind.subtype);
    return false;
  }
  if (!receiveBuffer_.IsBroken()) return true;
  // What a web server or any other kind of server at the address sends first is no packet of ours.
  DebugLog("%s sent what is no packet (its header announces %zu bytes): it may be another kind of server",
           PeerName(address_), receiveBuffer_.announcedLength());
  return false;
}

bool CConnection::Handle(const ReceiveBuffer::Entry& entry) {
  const PacketHeader& header = entry.header;
  if (header.kind == packet::kLoginResult && header.status == 0 && passwordExchangeOffered_) {
    sealer_.ReceiveUnderSendKey();
  }
  const auto payload = sealer_.Unseal(header, entry.payload);
  if (!payload) return false;
  const Packet packet{header.kind, header.status, *payload};
  return header.kind.type == PacketType::kKeyExchange ? HandleKeyExchange(packet) : Dispatch(packet);
}

bool CConnection::HandleKeyExchange(const Packet& packet) {
  // After the password exchange, a key that anyone on the path could agree with us would undo what it proved.
  if (packet.status != 0 || sealer_.keyedByPassword()) return false;
  if (packet.kind == packet::kKeyOffer) {
    const auto agreement = AgreeOnKey(packet.payload);
    if (!agreement) return false;
    sealer_.SetSendKey(agreement->key);
    return Send(packet::kKeyAnswer, agreement->answer);
  }
  if (packet.kind == packet::kKeyInForce) {
    const bool isFirst = !sealer_.HasReceiveKey();
    sealer_.ReceiveUnderSendKey();
    return !isFirst || OnKeyAgreed();
  }
  return true;
}

int32_t CConnection::Select(uint32_t timeoutMs) {
  if (receiving_) return -1;
  if (isListening()) {
    const Readiness ready = listener_.Wait(false, timeoutMs);
    if (ready.failed) return -1;
    if (!ready.readable) return 0;
    AcceptConnection();
    return 1;
  }
  Tick();
  if (!IsOpen()) return -1;

  const Readiness ready = socket_.Wait(!sendQueue_.pending().empty(), timeoutMs);
  if (ready.failed) return -1;
  const uint64_t epoch = epoch_;
  if (ready.readable) Receive();
  if (ready.writable && epoch_ == epoch) Flush();
  if (ready.urgent && epoch_ == epoch) Close();
  return IsOpen() ? ready.readable + ready.writable + ready.urgent : -1;
}

void CConnection::AcceptConnection() {
  Socket accepted;
  std::string address;
  uint16_t port = 0;
  SocketError error = listener_.Accept(accepted, address, port);
  // A handle that no host hears of would never be freed: without a callback the connection is closed at once.
  if (!events_.HasCallback()) return;
  HXAPI_AcceptedConnection record{};
  if (error == 0) {
    record.handle = AdoptAccepted(accepted.descriptor());
    if (record.handle) {
      accepted.Release();
      record.address = address.empty() ? nullptr : address.c_str();
      record.port = port;
    } else {
      error = HXAPI_FAILED;
    }
  }
  events_.NotifyRecord(HXAPI_EVENT_ACCEPTED, error, record);
}

bool CConnection::HasUnreadData() const {
  return IsOpen() && (receiveBuffer_.HoldsPart() || socket_.Wait(false, 0).readable);
}

size_t CConnection::PendingBytes() {
  Tick();
  return sendQueue_.pending().size();
}

void CConnection::Tick() {
  if (!IsOpen()) return;
  const Heartbeat::Due due = heartbeat_.Check();
  if (due != Heartbeat::Due::kNothing) Send(packet::kHello);
  if (due == Heartbeat::Due::kKeepAliveAndReport) events_.NotifyCode(HXAPI_EVENT_SERVER_SILENT, 1);
  if (IsOpen()) OnTick();
}

}  // namespace hx
