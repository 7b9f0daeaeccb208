#pragma once

#include <optional>

#include "connection/packet.h"
#include "core/buffer.h"

namespace hx {

/// Whole packets on their way to the socket, kMaxPacketSize bytes at most.
class SendQueue {
 public:
  /// Returns false, with nothing queued, when the packet does not fit.
  bool Push(PacketKind kind, bool sealed, ByteView payload);
  void Drop(size_t count);
  void Clear() { bytes_.clear(); }

  ByteView pending() const { return bytes_; }

 private:
  Bytes bytes_;
};

/// Cuts the received byte stream into packets. It grows to the largest packet seen, and then allocates no more.
class ReceiveBuffer {
 public:
  struct Entry {
    PacketHeader header;
    ByteSpan payload;
  };

  /// Where to read to next; never empty. Invalidates the payloads handed out so far.
  ByteSpan Room();
  void Commit(size_t count) { end_ += count; }

  /// The next whole packet. Nothing when more bytes are needed, or the stream is broken.
  std::optional<Entry> Pop();

  /// True when the next packet announces an impossible length.
  bool IsBroken() const;
  /// The length that the next packet announces, once its header is held.
  size_t announcedLength() const { return Needed(); }
  /// True while part of a packet waits for the rest.
  bool HoldsPart() const { return end_ > begin_; }

  /// Forgets what is held. Payloads handed out stay valid.
  void Clear() { begin_ = end_ = 0; }

 private:
  /// The bytes that must be held before anything can happen: a header, or the packet that it announces.
  size_t Needed() const;

  Buffer buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace hx
