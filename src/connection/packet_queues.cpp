#include "connection/packet_queues.h"

#include <algorithm>

namespace hx {

bool SendQueue::Push(PacketKind kind, bool sealed, ByteView payload) {
  const size_t length = sizeof(PacketHeader) + payload.size();
  const size_t total = bytes_.size() + length;
  if (total > kMaxPacketSize) return false;
  // Growing first means that a shortage of memory cannot leave half a packet queued.
  if (total > bytes_.capacity()) bytes_.reserve(std::max(total, 2 * bytes_.size()));
  const PacketHeader header{
      .length = static_cast<uint32_t>(length), .kind = kind, .compressed = sealed, .encrypted = sealed};
  ByteWriter(bytes_).Le(header).Put(payload);
  return true;
}

void SendQueue::Drop(size_t count) { bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(count)); }

size_t ReceiveBuffer::Needed() const {
  return end_ - begin_ < sizeof(PacketHeader) ? sizeof(PacketHeader) : LoadLe<uint32_t>(buffer_.data() + begin_);
}

bool ReceiveBuffer::IsBroken() const { return Needed() < sizeof(PacketHeader) || Needed() > kMaxPacketSize; }

ByteSpan ReceiveBuffer::Room() {
  constexpr size_t kLeastSize = size_t{16} << 10;
  if (begin_ > 0) {
    std::copy(buffer_.data() + begin_, buffer_.data() + end_, buffer_.data());
    end_ -= begin_;
    begin_ = 0;
  }
  if (const size_t needed = Needed(); needed > buffer_.size()) {
    buffer_.Reserve(std::clamp<size_t>(2 * needed, kLeastSize, kMaxPacketSize), end_);
  }
  return buffer_.bytes().subspan(end_);
}

std::optional<ReceiveBuffer::Entry> ReceiveBuffer::Pop() {
  const size_t length = Needed();
  if (IsBroken() || end_ - begin_ < length) return std::nullopt;
  const ByteSpan bytes = buffer_.bytes().subspan(begin_, length);
  begin_ += length;
  return Entry{LoadLe<PacketHeader>(bytes.data()), bytes.subspan(sizeof(PacketHeader))};
}

}  // namespace hx
