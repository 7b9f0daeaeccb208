#include "support/container_reader.h"

#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "support/environment.h"

namespace hx::test {
namespace {

constexpr size_t kDataStart = 1978;
constexpr size_t kFirstMapEntry = 122;
constexpr size_t kFirstDescriptor = 64;
constexpr size_t kFirstEntry = 1088;
constexpr uint64_t kNoEntry = 0xFFFFFFFF;

void Check(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(std::string("container: wrong ") + what);
}

/// A piece of a file, whose fields are read by offset.
struct Fields {
  std::string_view bytes;

  Fields Part(size_t offset, size_t size) const {
    Check(offset <= bytes.size() && size <= bytes.size() - offset, "size");
    return {bytes.substr(offset, size)};
  }
  int operator[](size_t offset) const { return static_cast<uint8_t>(bytes.at(offset)); }
  uint64_t Le(size_t offset, size_t size) const {
    return size == 0 ? 0 : (*this)[offset] | Le(offset + 1, size - 1) << 8;
  }
  int Be16(size_t offset) const { return (*this)[offset] << 8 | (*this)[offset + 1]; }
  uint64_t LengthCode(size_t at) const {
    return ((*this)[at] & 0x7F) << 15 | ((*this)[at + 1] >> 4) << 11 | ((*this)[at + 1] & 7) << 8 | (*this)[at + 2];
  }
  uint64_t Timestamp(size_t at) const {
    return (Le(at, 1) >> 1 & 7) << 30 | (Be16(at + 1) >> 1) << 15 | Be16(at + 3) >> 1;
  }
  int64_t Time(size_t dateAt, size_t timeAt) const {
    const int date = Le(dateAt, 2);
    tm day{.tm_mday = date & 31, .tm_mon = (date >> 5 & 15) - 1, .tm_year = 100 + (date >> 9)};
    return 1000 * timegm(&day) + Le(timeAt, 4);
  }
  RecordedRun Period(size_t at) const { return {Time(at, at + 4), Time(at + 2, at + 8)}; }
};

Fields Entry(Fields index, uint64_t number) { return index.Part(kFirstEntry + 32 * number, 32); }

Fields Packet(Fields data, Fields entry) {
  return data.Part(kDataStart + 32 * entry.Le(12, 4), 32 * (entry.Le(4, 2) | entry[26] << 16));
}

void CheckPacketsFollowEachOther(Fields data, Fields index) {
  size_t end = kDataStart;
  uint64_t previousLength = 0x3FFFFF;
  for (uint64_t number = 0; number < index.Le(20, 4); ++number) {
    const Fields packet = Packet(data, Entry(index, number));
    Check(packet.bytes.data() == data.bytes.data() + end, "packet position");
    Check(packet.LengthCode(21) == previousLength, "previous length");
    previousLength = packet.bytes.size();
    Check(packet.LengthCode(24) == previousLength, "packet length");
    Check(packet.Be16(4) == static_cast<uint16_t>(previousLength - 6), "wrapped length");
    end += previousLength;
  }
  Check(end == data.bytes.size(), "data file size");
}

RecordedStream ReadMapEntry(Fields entry, bool video) {
  const std::string_view name = entry.bytes.substr(26);
  RecordedStream stream{entry[0], entry[1], std::string(name.substr(0, name.find('\0')))};
  if (video) {
    stream.width = 16 * entry[4];
    stream.height = 16 * entry[5];
  } else {
    stream.samplesPerFrame = entry.Be16(4);
    stream.sampleRate = entry.Be16(6);
  }
  return stream;
}

void ReadFrames(Fields data, Fields index, int slot, RecordedStream& stream) {
  const Fields descriptor = index.Part(kFirstDescriptor + 32 * slot, 32);
  if (descriptor.Le(0, 4) == 0) return;
  uint64_t previous = kNoEntry;
  int flags = 0;
  for (uint64_t number = descriptor.Le(4, 4); number != kNoEntry; number = Entry(index, number).Le(20, 4)) {
    const Fields entry = Entry(index, number);
    const Fields packet = Packet(data, entry);
    Check(entry[0] == slot && entry.Le(16, 4) == previous, "link");
    Check(packet.Le(0, 3) == 0x010000 && packet[3] == stream.streamId, "start code");
    Check(entry.Le(2, 2) == packet.Le(27, 2), "flags");
    Check(entry.Le(6, 2) == packet.Le(30, 2) && entry.Le(8, 4) * 90 == packet.Timestamp(14), "time");
    const size_t headerSize = 9 + packet[8];
    const Fields payload = packet.Part(headerSize, packet.bytes.size() - headerSize - (packet[29] & 31));
    stream.frames.push_back({entry.Time(6, 8), entry[2] & 3, entry[2] & 0xE0, static_cast<int>(entry.Le(24, 2)),
                             std::string(payload.bytes)});
    flags |= stream.frames.back().flags;
    previous = number;
  }
  Check(descriptor.Le(0, 4) == stream.frames.size() && descriptor.Le(8, 4) == previous && descriptor[25] == flags &&
            descriptor.Period(12) == RecordedRun{stream.frames.front().timeMs, stream.frames.back().timeMs},
        "descriptor");
}

}  // namespace

ContainerFiles LoadContainer(const std::string& path) { return {ReadWholeFile(path), ReadWholeFile(path + "i")}; }

ContainerFiles SplitPackage(std::string_view package) {
  const Fields file{package};
  for (size_t i = 0; i < 6; ++i) {
    Check(file.Le(4 * i, 4) == std::min<uint64_t>(file.Le(32 + 8 * i, 8), 0xFFFFFFFF), "short field");
  }
  const auto part = [&](size_t at) { return std::string(file.Part(file.Le(at, 8), file.Le(at + 8, 8)).bytes); };
  ContainerFiles files{part(48), part(32), part(64)};
  Check(package.substr(80) == files.index + files.sideFile + files.data, "order of parts");
  return files;
}

std::array<RecordedStream, 32> ReadContainer(const ContainerFiles& files) {
  const Fields data{files.data};
  const Fields index{files.index};
  CheckPacketsFollowEachOther(data, index);

  std::array<RecordedStream, 32> streams;
  uint64_t frames = 0;
  for (int slot = 0; slot < 32; ++slot) {
    streams[slot] = ReadMapEntry(data.Part(kFirstMapEntry + 58 * slot, 58), slot < 16);
    ReadFrames(data, index, slot, streams[slot]);
    frames += streams[slot].frames.size();
  }
  Check(frames == index.Le(20, 4), "entry count");
  Check(frames == 0 || index.Period(24) == RecordedRun{Entry(index, 0).Time(6, 8), Entry(index, frames - 1).Time(6, 8)},
        "period");

  const size_t firstRun = kFirstEntry + 32 * frames;
  Check(files.index.size() == firstRun + 16 * index.Le(40, 4), "index file size");
  for (size_t at = firstRun; at < files.index.size(); at += 16)
    streams.at(index[at]).runs.push_back(index.Period(at + 4));
  return streams;
}

bool DigestMatches(const ContainerFiles& files, std::string_view key) {
  const auto bytes = [](std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); };
  constexpr std::string_view kDefaultKeyText = "hxAPI container key 0";
  char defaultKey[SHA256_DIGEST_LENGTH];
  SHA256(bytes(kDefaultKeyText), kDefaultKeyText.size(), reinterpret_cast<uint8_t*>(defaultKey));
  if (key.empty()) key = {defaultKey, sizeof defaultKey};

  const std::string_view packets = std::string_view(files.data).substr(kDataStart);
  uint8_t digest[SHA256_DIGEST_LENGTH];
  return HMAC(EVP_sha256(), key.data(), key.size(), bytes(packets), packets.size(), digest, nullptr) &&
         std::equal(digest, digest + sizeof digest, bytes(files.data) + 88);
}

}  // namespace hx::test
