/*
 * Turns frames into packets of 32-byte blocks, appends them to the data file and enters each in
 * the index. Open takes the key and writes both file beginnings; WriteFrame then builds a packet
 * header or adapts that of a ready packet, and both ways end in WritePacket. There the digest and
 * the previous length advance only once data and index hold the packet. Close finishes the index
 * and puts the digest into the space the file start left for it.
 */
#include "export/container/ps_file_writer.h"

#include <algorithm>
#include <cerrno>

#include "core/secret.h"
#include "platform/settings.h"

namespace hx {
namespace {

constexpr size_t kMaxKeyLength = 64;
constexpr size_t kSettingKeyLength = 32;
constexpr std::array<uint8_t, kPsBlockSize> kFill{};

}  // namespace

PsResult PsFileWriter::Open(const std::string& path, const PsFileHeaderInfo& header, const PsSlots& slots) {
  Close();
  SecretArray<kMaxKeyLength> key;
  if (header.keyLength > key.size() || !settings::ContainerKey(std::span(key).first<kSettingKeyLength>())) {
    return PsResult::kRefused;
  }
  header_ = header;
  slots_ = slots;
  previousLength_ = PsPacketHeader::kNoLength;
  digest_ = {};
  digest_.AddKey(std::span(key).first(header.keyLength));

  const PsResult result = WriteHeaders(path);
  if (result != PsResult::kOk) {
    // Drops whatever was created, so that isOpen() is false and a later Close does not seal half a
    // container.
    data_ = {};
    index_ = {};
  }
  return result;
}

PsResult PsFileWriter::WriteHeaders(const std::string& path) {
  if (!data_.Create(path) || !index_.Create(PsIndexPath(path))) return PsResult::kCannotOpen;
  return index_.Begin(slots_) && data_.Append({PsFileStart(header_, slots_)}) ? PsResult::kOk : PsResult::kWriteFailed;
}

PsResult PsFileWriter::WriteFrame(const PsFrameInfo& frame) {
  if (!isOpen() || frame.slot >= kPsSlots) return PsResult::kRefused;
  if (!frame.readyPacket.empty()) return WriteReadyPacket(frame);

  const Bytes extension = ExpandPsExtension(frame.extension);
  if (extension.size() > kPsMaxExpandedExtension) return PsResult::kRefused;
  const size_t used = sizeof(PsPacketHeader) + extension.size() + frame.payload.size();
  // A header of 32 bytes, an extension of 8 and a payload of 1000 make 1040 bytes, so 16 of fill
  // lead to 1056. The outer remainder turns a fill of 32 into 0 when the size already fits.
  const size_t fill = (kPsBlockSize - used % kPsBlockSize) % kPsBlockSize;

  // The cast may cut the length of a huge payload, but WritePacket adds the sizes up again in
  // size_t and refuses it.
  PsPacketHeader header = PsPacketHeader::For(frame, static_cast<uint32_t>(used + fill), extension.size(), fill);
  header.streamId = slots_[frame.slot].streamId;
  const bool ownMode = (header_.packetMode & PsFileHeaderInfo::kModePerFrame) != 0;
  header.SetModeAndTag(ownMode ? frame.packetMode : header_.packetMode, frame.packetTag);
  return WritePacket(header, extension, frame.payload);
}

PsResult PsFileWriter::WriteReadyPacket(const PsFrameInfo& frame) {
  ByteReader packet(frame.readyPacket);
  auto header = packet.Le<PsPacketHeader>();
  if (!packet.ok()) return PsResult::kRefused;
  const PsStreamInfo& stream = slots_[frame.slot];
  header.streamId = stream.streamId;
  // Flags are only added here; those the packet brought along stay set.
  header.flagsAndType |= frame.info & kPsFlagBits;
  header.SetModeAndTag(stream.packetMode, stream.packetTag);
  // An extension of the ready packet is still part of the rest, so none is passed separately. The
  // fill that its header states must complete the last block, or WritePacket refuses the packet.
  return WritePacket(header, {}, packet.rest());
}

PsResult PsFileWriter::WritePacket(PsPacketHeader header, ByteView extension, ByteView payload) {
  const ByteView fill = std::span(kFill).first(header.fill());
  const size_t length = sizeof header + extension.size() + payload.size() + fill.size();
  const uint64_t start = data_.size();
  // The length code has 22 bits, and the index counts lengths and positions in whole blocks, so a
  // packet outside these limits could not be stated.
  if (length >= kPsPacketLimit || length % kPsBlockSize != 0 || start - kPsDataStart >= PsIndex::kPositionLimit) {
    errno = EFBIG;
    return PsResult::kRefused;
  }

  header.previousLength = previousLength_;
  const std::initializer_list<ByteView> pieces = {BytesOf(header), extension, payload, fill};
  if (!data_.Append(pieces)) return PsResult::kWriteFailed;
  // The packet counts only once it is indexed, also when indexing throws.
  data_.SetEnd(start);
  if (!index_.AddIndexEntry(header, static_cast<uint32_t>(length), start - kPsDataStart)) return PsResult::kWriteFailed;
  data_.SetEnd(start + length);

  // The digest takes the packet in file order, fill included. The pieces view `header`, which
  // therefore must not change after the write.
  for (const ByteView piece : pieces) digest_.Update(piece);
  previousLength_ = PsPacketHeader::EncodeLength(static_cast<uint32_t>(length));
  return PsResult::kOk;
}

bool PsFileWriter::Close() {
  if (!isOpen()) return false;
  const bool indexed = index_.Close();
  std::array<uint8_t, HmacSha256::kSize> digest{};
  digest_.Final(digest);
  const bool sealed = data_.Overwrite(kPsDigestOffset, digest);
  // The data file is closed even when the index or the digest failed; the earlier results only
  // enter the return value.
  return data_.Close() && indexed && sealed;
}

}  // namespace hx
