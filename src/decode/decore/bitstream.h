#pragma once

#include <algorithm>
#include <cstdint>

#include "core/bytes.h"
#include "decode/decore/block.h"

namespace hx::decore {

/// Reads bits, the most significant first, and carries the decode-error flag. Bits past the end read as zero.
/// Looking at them is harmless; consuming them sets the flag.
class BitReader {
 public:
  /// Begins at the first bit, with the flag clear. `data` must outlive the reading and needs no padding.
  void Init(ByteView data) {
    data_ = data;
    position_ = 0;
    failed_ = false;
  }

  /// The next `count` bits, 0 to 32.
  uint32_t ShowBits(int count) const { return BitsAt(position_, count); }
  void FlushBits(int count) { position_ += static_cast<size_t>(count); }

  /// Consumes `count` bits, 0 to 31.
  int GetBits(int count) {
    const auto bits = static_cast<int>(ShowBits(count));
    FlushBits(count);
    return bits;
  }
  bool GetBit() { return GetBits(1) != 0; }

  /// Consumes a sign bit and applies it.
  int GetSigned(int magnitude) {
    const int negative = GetBits(1);
    return (magnitude ^ -negative) + negative;
  }

  /// Consumes a difference of `size` bits, negative when its top bit is 0, as JPEG and MPEG both write them.
  int GetDifferential(int size) {
    const int value = GetBits(size);
    return 2 * value >= 1 << size ? value : value - (1 << size) + 1;
  }

  /// Consumes the next `count` bits if they are `value`.
  bool Accept(uint32_t value, int count) {
    if (ShowBits(count) != value) return false;
    FlushBits(count);
    return true;
  }

  bool IsByteAligned(int ahead = 0) const { return (position_ + static_cast<size_t>(ahead)) % 8 == 0; }
  void AlignToByte() { position_ = (position_ + 7) / 8 * 8; }

  /// The `count` bits at the place where `NextStartCode` would go.
  uint32_t ShowBitsByteAligned(int count) const { return BitsAt(AfterStuffing(), count); }
  /// Skips MPEG-4 stuffing: the rest of the current byte, or a whole stuffing byte.
  void NextStartCode() { position_ = AfterStuffing(); }
  /// Whether the current byte ends in MPEG-4 stuffing from here: a 0, then only 1s.
  bool AtStuffing() const {
    const int offset = static_cast<int>(position_ % 8);
    return ShowBits(8 - offset) == kStuffingByte >> offset;
  }

  /// Stops at the end of the data.
  void SkipBytes(size_t count) { position_ += 8 * std::min(count, rest().size()); }

  /// Aligns, then skips bytes until `found()` holds. False when it does not within the data or `limit` positions.
  template <typename Predicate>
  bool Seek(Predicate found, size_t limit = SIZE_MAX) {
    AlignToByte();
    for (size_t left = std::min(limit, rest().size()); left > 0; --left, position_ += 8) {
      if (found()) return true;
    }
    return false;
  }

  size_t bytePosition() const { return position_ / 8; }
  /// From the byte that holds the next bit.
  ByteView rest() const { return data_.subspan(std::min(bytePosition(), data_.size())); }

  void Fail() { failed_ = true; }
  bool failed() const { return failed_ || position_ > 8 * data_.size(); }

 private:
  static constexpr uint32_t kStuffingByte = 0x7F;

  size_t AfterStuffing() const { return IsByteAligned() && !AtStuffing() ? position_ : (position_ | 7) + 1; }

  uint32_t BitsAt(size_t position, int count) const {
    const size_t byte = position / 8;
    const uint64_t word =
        byte + 8 <= data_.size() ? __builtin_bswap64(LoadLe<uint64_t>(data_.data() + byte)) : PaddedWordAt(data_, byte);
    return static_cast<uint32_t>(word << position % 8 >> 32 >> (32 - count));
  }

  [[gnu::cold, gnu::noinline]] static uint64_t PaddedWordAt(ByteView data, size_t byte) {
    uint64_t word = 0;
    for (size_t i = byte; i < byte + 8; ++i) word = word << 8 | (i < data.size() ? data[i] : 0u);
    return word;
  }

  ByteView data_;
  size_t position_ = 0;  // In bits.
  bool failed_ = false;
};

/// The reader of a decoder, with what it has read of the current block and macroblock.
struct DecoreBitstream : BitReader {
  /// Notes for the watermark check how far block `index`, which began at byte `start`, has advanced the reader.
  void CaptureByteCount(size_t index, size_t start) {
    capture.byteCounts[index] = static_cast<uint16_t>(bytePosition() - start);
  }

  alignas(16) Block block{};
  MacroblockCapture capture{};
};

}  // namespace hx::decore
