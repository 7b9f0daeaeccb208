#include "connection/binary_data.h"

#include <algorithm>

#include "connection/connection.h"

namespace hx {
namespace {

/// Hosts may count on the first piece of an answer being no larger.
constexpr size_t kFirstPieceSize = (size_t{2} << 20) - HXAPI_BINARY_KEY_SIZE;

}  // namespace

bool BinaryData::GetBinaryData(Key key) { return connection_.Send(packet::kBinaryFetch, key); }

bool BinaryData::PutBinaryData(Key key, ByteView data) {
  if (data.empty()) return GetBinaryData(key);
  connection_.AppendPayload(key);
  connection_.AppendPayload(data);
  return connection_.SealAndQueue(packet::kBinaryStore);
}

bool BinaryData::DeleteBinaryData(Key key) { return connection_.Send(packet::kBinaryDelete, key); }

void BinaryData::OnBinaryData(const Packet& packet) const {
  if (packet.payload.size() < HXAPI_BINARY_KEY_SIZE) return;
  const auto key = reinterpret_cast<intptr_t>(packet.payload.data());
  if (packet.kind == packet::kBinaryStored) {
    events_.NotifyCode(HXAPI_EVENT_BINARY_DATA_STORED, key);
  } else if (packet.kind == packet::kBinaryDeleted) {
    events_.NotifyCode(HXAPI_EVENT_BINARY_DATA_DELETED, key);
  } else if (packet.kind == packet::kBinaryFetched) {
    const ByteView data = packet.payload.subspan(HXAPI_BINARY_KEY_SIZE);
    const size_t split = std::min(data.size(), kFirstPieceSize);
    for (const ByteView piece : {data.first(split), data.subspan(split)}) {
      if (!piece.empty()) events_.Notify(HXAPI_EVENT_BINARY_DATA, key, piece.data(), piece.size());
    }
    events_.NotifyCode(HXAPI_EVENT_BINARY_DATA, key);
  }
}

}  // namespace hx
