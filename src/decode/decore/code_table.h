#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

#include "decode/decore/bitstream.h"

// Variable-length codes are listed as the standards print them. The compiler turns a list into a lookup table.

namespace hx::decore {

// The values of codes that stand for no number.
inline constexpr int kInvalidCode = -1;
inline constexpr int kEscape = -2;
inline constexpr int kEndOfBlock = -3;
inline constexpr int kStuffing = -4;

// The value of a coefficient code: its level in six bits, above them its run of zeros, then whether it ends the block.
constexpr int Run(int run) { return run << 6 | 1; }
constexpr int LastRun(int run) { return 1 << 12 | Run(run); }
constexpr int LevelOf(int value) { return value & 63; }
constexpr int RunOf(int value) { return value >> 6 & 63; }
constexpr bool IsLast(int value) { return value >> 12 != 0; }

struct Code {
  uint32_t bits = 0;
  int length = 0;
  int value = 0;
};

class CodeList {
 public:
  /// Codes in binary, separated by spaces, that stand for `firstValue` and the values after it.
  struct Row {
    int firstValue;
    std::string_view codes;
  };

  constexpr CodeList() = default;
  constexpr CodeList(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
      Code code{.value = row.firstValue};
      for (const char digit : row.codes) {
        if (digit == ' ') {
          Add(code);
          code = {.value = code.value + 1};
        } else {
          code = {code.bits << 1 | (digit == '1'), code.length + 1, code.value};
        }
      }
      Add(code);
    }
  }

  constexpr void Add(Code code) {
    codes_[count_++] = code;
    longest_ = std::max(longest_, code.length);
  }

  constexpr std::span<const Code> codes() const { return {codes_.data(), count_}; }
  constexpr int longest() const { return longest_; }

 private:
  static constexpr size_t kCapacity = 162;  // Room for the longest list, with some to spare.

  std::array<Code, kCapacity> codes_{};
  size_t count_ = 0;
  int longest_ = 0;
};

/// The lookup table of a list. The first bits of a code index the root; a longer code goes on in a subtable.
template <const CodeList& kCodes>
class CodeTable {
 public:
  /// Consumes a code and gives its value. For `kInvalidCode` it consumes nothing and leaves the error flag alone.
  static int Read(BitReader& bits) {
    const uint32_t ahead = bits.ShowBits(kCodes.longest());
    Entry entry = kEntries[ahead >> kTailBits];
    if (kTailBits > 0 && entry.length == kLink) [[unlikely]] {
      entry = kEntries[static_cast<size_t>(entry.value) + ahead % kSubtableSize];
    }
    bits.FlushBits(entry.length);
    return entry.value;
  }

 private:
  struct Entry {
    int16_t value;
    int16_t length;
  };
  /// The length of a root entry whose value is the start of a subtable.
  static constexpr int16_t kLink = -1;

  static constexpr int kRootBits = std::min(kCodes.longest(), 9);
  static constexpr int kTailBits = kCodes.longest() - kRootBits;
  static constexpr size_t kRootSize = size_t{1} << kRootBits;
  static constexpr size_t kSubtableSize = size_t{1} << kTailBits;

  static constexpr size_t kSize = [] {
    std::array<bool, kRootSize> linked{};
    for (const Code& code : kCodes.codes()) {
      if (code.length > kRootBits) linked[code.bits >> (code.length - kRootBits)] = true;
    }
    return kRootSize + kSubtableSize * static_cast<size_t>(std::count(linked.begin(), linked.end(), true));
  }();

  static constexpr std::array<Entry, kSize> kEntries = [] {
    std::array<Entry, kSize> entries{};
    entries.fill({kInvalidCode, 0});
    size_t used = kRootSize;
    const auto claim = [&entries](size_t index, int value, int length) {
      if (entries[index].length != 0) throw std::logic_error("one code begins with another");
      entries[index] = {static_cast<int16_t>(value), static_cast<int16_t>(length)};
    };
    for (const Code& code : kCodes.codes()) {
      const uint32_t padded = code.bits << (kCodes.longest() - code.length);
      size_t first = padded >> kTailBits;
      int freeBits = kRootBits - code.length;
      if (freeBits < 0) {
        if (entries[first].length != kLink) {
          claim(first, static_cast<int>(used), kLink);
          used += kSubtableSize;
        }
        first = static_cast<size_t>(entries[first].value) + padded % kSubtableSize;
        freeBits += kTailBits;
      }
      for (size_t i = 0; i < size_t{1} << freeBits; ++i) claim(first + i, code.value, code.length);
    }
    return entries;
  }();
};

/// Consumes a code of `kCodes`. An invalid one sets the error flag and gives `fallback`.
template <const CodeList& kCodes>
int ReadCode(BitReader& bits, int fallback) {
  const int value = CodeTable<kCodes>::Read(bits);
  if (value != kInvalidCode) [[likely]]
    return value;
  bits.Fail();
  return fallback;
}

}  // namespace hx::decore
