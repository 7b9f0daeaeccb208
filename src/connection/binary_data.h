#pragma once

#include <hxapi/binary_data.h>

#include "connection/packet.h"

namespace hx {

class CConnection;
class EventSink;

/// The server's store for a host's own data. Requests return whether they were queued; answers arrive as events.
class BinaryData {
 public:
  using Key = std::span<const uint8_t, HXAPI_BINARY_KEY_SIZE>;

  BinaryData(CConnection& connection, const EventSink& events) : connection_(connection), events_(events) {}

  bool GetBinaryData(Key key);
  /// Without data it fetches.
  bool PutBinaryData(Key key, ByteView data);
  bool DeleteBinaryData(Key key);

  void OnBinaryData(const Packet& packet) const;

 private:
  CConnection& connection_;
  const EventSink& events_;
};

}  // namespace hx
