#pragma once

#include <hxapi/base.h>

#include <string>

#include "connection/heartbeat.h"
#include "connection/packet.h"
#include "connection/packet_queues.h"
#include "connection/sealer.h"
#include "core/event_sink.h"
#include "platform/socket.h"

namespace hx {

/// The transport of a handle: one TCP connection that carries sealed packets. It agrees on the first key and keeps the
/// connection alive; what the other packets mean is up to the derived class.
///
/// Any event may close or reopen the connection. Code that goes on after one compares epoch() with its earlier value.
class CConnection {
 public:
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;
  virtual ~CConnection() = default;

  /// Closes what is open and starts connecting.
  SocketError Open(const char* host, uint16_t port);
  /// Adopts a connected socket. Fails when one is open already.
  bool SetSocket(int socket);
  /// Waits for servers to connect in: Select accepts each and hands it to the host as a handle of its own. Returns 0,
  /// -1 when a socket is open already, or the error of the step that failed.
  SocketError Listen(uint16_t port);
  /// Closes the connection, or stops listening. Returns false when the system could not close the socket.
  bool Close();

  /// Queues a packet, sealed unless its payload is empty or it belongs to the key exchange. Returns false when the
  /// connection is closed, the packet does not fit, or a key has yet to be agreed for any but the key exchange and the
  /// bare hello.
  bool Send(PacketKind kind, ByteView payload = {});
  /// Collects a payload in pieces, for SealAndQueue to send.
  void AppendPayload(ByteView bytes);
  bool SealAndQueue(PacketKind kind);

  // These three close the connection when it fails.

  /// Writes once. Returns false when the connection is closed.
  bool Flush(bool* wouldBlock = nullptr);
  /// Reads once and handles every whole packet. Returns false when the connection is closed, or a packet is being
  /// handled already.
  bool Receive();
  /// Ticks, waits, then reads and writes. Returns the number of conditions served, or -1 where Receive fails. While
  /// listening it waits to accept a connection instead, and returns 1 when it has tried.
  int32_t Select(uint32_t timeoutMs);

  /// Ticks, and returns the bytes that wait to be written.
  size_t PendingBytes();

  /// Tells the transport that an accepting login result arrives under the send key of that moment.
  void SetPasswordExchangeOffered(bool offered) { passwordExchangeOffered_ = offered; }
  bool passwordExchangeOffered() const { return passwordExchangeOffered_; }

  bool IsOpen() const { return socket_.isOpen(); }
  bool isListening() const { return listener_.isOpen(); }
  /// The connection's socket, or the one that listens.
  int GetSocket() const { return isListening() ? listener_.descriptor() : socket_.descriptor(); }
  /// True for a socket that we did not connect ourselves.
  bool isExternal() const { return external_; }
  /// True while a packet is being handled, when nothing may wait for another.
  bool isReceiving() const { return receiving_; }
  /// Changes whenever the connection closes.
  uint64_t epoch() const { return epoch_; }
  /// True when something that the server sent has yet to be handled: it waits in the socket, or part of a packet
  /// waits for the rest. Such data may answer what the caller is waiting for.
  bool HasUnreadData() const;
  /// "a.b.c.d:port" after Open, else empty.
  const std::string& address() const { return address_; }
  /// Whether the connection stands: bytes have passed, or the socket is writable. False while it is being made.
  bool IsConnected() const { return connected_ || (IsOpen() && socket_.Wait(true, 0).writable); }

  EventSink& events() { return events_; }
  Heartbeat& heartbeat() { return heartbeat_; }
  Sealer& sealer() { return sealer_; }

 protected:
  CConnection() = default;

  /// Handles one packet. Returning false ends the connection.
  virtual bool Dispatch(const Packet& packet) = 0;
  /// Called when the first key is in force. Returning false ends the connection.
  virtual bool OnKeyAgreed() = 0;
  /// Called whenever the host gives an open connection time.
  virtual void OnTick() = 0;
  /// Called when the connection has closed, but not on destruction.
  virtual void OnClosed() = 0;

  /// Appends one packet to the send queue.
  virtual bool QueueMessage(PacketKind kind, bool sealed, ByteView payload);

  /// Makes a handle of its own for a connection that this one accepted, and gives it `socket`. Returns null when it
  /// cannot, and the socket is then still the caller's.
  virtual HXAPI_Handle AdoptAccepted(int socket) = 0;

 private:
  void Tick();
  void AcceptConnection();
  bool ReadAndHandle();
  bool Handle(const ReceiveBuffer::Entry& entry);
  bool HandleKeyExchange(const Packet& packet);

  Socket socket_;
  Socket listener_;
  std::string address_;
  bool external_ = false;
  /// Bytes have passed, so a failure is no longer one of making the connection.
  bool connected_ = false;
  bool receiving_ = false;
  bool passwordExchangeOffered_ = false;
  uint64_t epoch_ = 0;
  SendQueue sendQueue_;
  ReceiveBuffer receiveBuffer_;
  Bytes collectedPayload_;
  Sealer sealer_;
  Heartbeat heartbeat_;
  EventSink events_;
};

}  // namespace hx
