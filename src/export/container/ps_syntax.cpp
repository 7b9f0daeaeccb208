/*
 * Encodes and decodes the fixed structures of the data file. PsFileStart builds everything before
 * the first packet, with a size that does not depend on the streams. PsPacketHeader::For fills a
 * packet's header from a frame, while slot(), fill() and timeOfDay() read the values back out for
 * the writer and the index. Numbers are broken up by marker bits, so encoder and decoder have to
 * change together.
 */
#include "export/container/ps_syntax.h"

#include <algorithm>

#include "core/hmac_sha256.h"

namespace hx {
namespace {

constexpr uint8_t kPackHeader[] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xFA, 0xFF, 0xFF};
/// The start code, the map's length, version 2 and current, the length of the file's own information, and its padding.
constexpr uint8_t kMapStart[] = {0,    0,    1,    0xBC, 0x07, 0xA4, 0xE2, 0xFF, 0,
                                 0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kDigestAlgorithm = 2;
constexpr size_t kNameSize = 32;
// Four bytes of picture or sound format, 18 of user data and 32 of name. With the four bytes
// before them an entry takes 58.
constexpr uint16_t kStreamInfoLength = 54;
constexpr uint16_t kStreamMapLength = kPsSlots * (4 + kStreamInfoLength);
constexpr uint16_t kAudioFlagBit = 0x08;

constexpr uint64_t kTicksPerMs = 90;
constexpr uint8_t kPresentationPrefix = 3;
constexpr uint8_t kDecodingPrefix = 1;
constexpr uint8_t kTwoMarkerBits = 0xC0;

constexpr uint8_t Low8(uint64_t value) { return static_cast<uint8_t>(value); }
// True for 0xD0 to 0xEF, false for 0xC0 to 0xCF. An empty slot has id 0 and so is laid out as
// audio.
constexpr bool IsVideoId(uint8_t streamId) { return (streamId & 0x30) != 0; }

void PutName(ByteWriter& out, std::string_view name) {
  // Cuts at 32 bytes, not characters; a name that fills the field has no zero behind it.
  name = name.substr(0, kNameSize);
  out.Put(AsBytes(name)).Zeros(kNameSize - name.size());
}

void PutMapEntry(ByteWriter& out, const PsStreamInfo& stream) {
  out.Be(stream.streamType).Be(stream.streamId).Be(kStreamInfoLength);
  if (IsVideoId(stream.streamId)) {
    out.Be(stream.widthIn16s).Be(stream.heightIn16s).Be<uint16_t>(0xFFFF);
  } else {
    out.Be(stream.samplesPerFrame).Be<uint16_t>(stream.sampleRate | (stream.audioFlag ? kAudioFlagBit : 0));
  }
  out.Put(stream.userData);
  PutName(out, stream.name);
}

PsPacketHeader::Timestamp EncodeTime(uint64_t prefix, uint64_t milliseconds) {
  const uint64_t ticks = milliseconds * kTicksPerMs;
  // Splits 33 bits into 3, 15 and 15, each group closed by a 1 bit. 1000 ms are 90000 ticks, which
  // with prefix 1 become 11 00 05 BF 21. The last millisecond of a day still fits.
  return {Low8(prefix << 4 | (ticks >> 30 & 7) << 1 | 1), Low8(ticks >> 22), Low8(ticks >> 14 | 1), Low8(ticks >> 7),
          Low8(ticks << 1 | 1)};
}

}  // namespace

Bytes PsFileStart(const PsFileHeaderInfo& header, const PsSlots& slots) {
  Bytes bytes;
  ByteWriter out(bytes);
  out.Put(kPackHeader).Put(kMapStart).Be(header.packetMode).Put(header.userData);
  PutName(out, header.title);
  // The fields before the digest add up to 88 bytes, which is kPsDigestOffset, and all of them to
  // 1978, which is kPsDataStart. A change in any field's size moves both.
  out.Be(kDigestAlgorithm).Be(header.keyLength).Zeros(HmacSha256::kSize).Be(kStreamMapLength);
  for (const PsStreamInfo& stream : slots) PutMapEntry(out, stream);
  return bytes;
}

PsPacketHeader::LengthCode PsPacketHeader::EncodeLength(uint32_t length) {
  // Seven, four, three and eight bits, with marker bits between: 1056 becomes 80 0C 20. kNoLength
  // would read as 4194303, which is no multiple of the block size and so is never a real length.
  return {Low8(0x80 | length >> 15), Low8((length >> 11 & 15) << 4 | 0x08 | (length >> 8 & 7)), Low8(length)};
}

PsPacketHeader PsPacketHeader::For(const PsFrameInfo& frame, uint32_t length, size_t extensionSize, size_t fill) {
  // Each length counts the bytes behind its own field.
  const auto behind = [](size_t offset, size_t end) { return end - offset - 1; };
  const size_t headerEnd = sizeof(PsPacketHeader) + extensionSize;
  const uint64_t time = PsTimeOfDay(frame.time);
  PsPacketHeader header{
      .headerDataLength = Low8(behind(offsetof(PsPacketHeader, headerDataLength), headerEnd)),
      .presentationTime = EncodeTime(kPresentationPrefix, time + frame.presentationOffsetMs),
      .decodingTime = EncodeTime(kDecodingPrefix, time),
      .extensionFieldLength = Low8(0x80 | behind(offsetof(PsPacketHeader, extensionFieldLength), headerEnd)),
      .length = EncodeLength(length),
      .flagsAndType = Low8((frame.info & kPsFlagBits) | 0x1Cu | (frame.frameType & 3u)),
      .fillCount = Low8(kTwoMarkerBits | fill),
      .date = PackPsDate(frame.time)};
  // Only 16 bits wide, so a packet of 100000 bytes states 99994 - 65536 = 34458. The full length
  // is in `length`.
  StoreBe(header.wrappedLength.data(),
          static_cast<uint16_t>(length - offsetof(PsPacketHeader, hasTimestampsAndExtension)));
  return header;
}

void PsPacketHeader::SetModeAndTag(uint8_t mode, uint8_t tag) {
  modeAndTag = Low8(kTwoMarkerBits | (mode & 3u) << 4 | (tag & 15u));
}

// 0xE2 gives slot 2, 0xC2 gives slot 18.
uint8_t PsPacketHeader::slot() const { return Low8((IsVideoId(streamId) ? 0 : kPsSlotsPerKind) + (streamId & 15u)); }

// A ready packet may carry anything here; without the expected top bits it counts as having no
// fill. 0xD0 means 16 bytes.
size_t PsPacketHeader::fill() const { return (fillCount & 0xE0) == kTwoMarkerBits ? fillCount % kPsBlockSize : 0; }

uint32_t PsPacketHeader::timeOfDay() const {
  // Undoes EncodeTime; each halving drops a marker bit. The decoding time is used because it lacks
  // the presentation offset.
  const uint64_t top = decodingTime[0] >> 1 & 7u;
  const uint64_t middle = LoadBe<uint16_t>(&decodingTime[1]) / 2u;
  const uint64_t bottom = LoadBe<uint16_t>(&decodingTime[3]) / 2u;
  return static_cast<uint32_t>((top << 30 | middle << 15 | bottom) / kTicksPerMs);
}

Bytes ExpandPsExtension(ByteView extension) {
  Bytes expanded(extension.size() * 4 / 3);
  for (size_t group = 0; group < extension.size() / 3; ++group) {
    const ByteView in = extension.subspan(3 * group, 3);
    // The marker takes the lowest bit of the second byte, which moves to the top of the third: 0,
    // 1, 0 becomes 0, 1, 0x80, 1. As every second byte is odd, two zeros never meet.
    const std::array<uint8_t, 4> out{in[0], Low8(in[1] | 1u), Low8(in[2] / 2u | (in[1] & 1u) << 7), 1};
    std::copy(out.begin(), out.end(), &expanded[4 * group]);
  }
  return expanded;
}

}  // namespace hx
