#pragma once

#include <array>
#include <cstdint>
#include <numeric>
#include <span>

#include "decode/decore/bitstream.h"
#include "decode/decore/code_table.h"

namespace hx::decore {

/// A Huffman table of a JPEG image for reading, built from the code counts and symbols of a DHT segment as ITU-T T.81
/// assigns codes (Annex C), and read as its decoding procedure does (F.2.2.3).
class HuffmanTable {
 public:
  enum class Kind { kDc, kAc };
  static constexpr int kLongest = 16;
  static constexpr size_t kMaxSymbols = 256;
  /// How many codes there are of each length from 1 to 16 bits.
  using Counts = std::array<uint8_t, kLongest>;

  /// How many symbols the counts stand for.
  static constexpr size_t SymbolCount(const Counts& counts) {
    return std::accumulate(counts.begin(), counts.end(), 0u);
  }

  /// Builds the table from `counts` and the first of `symbols`. False, with nothing changed, when the codes of some
  /// length do not fit in it or there are fewer symbols than codes.
  constexpr bool Build(Kind kind, const Counts& counts, std::span<const uint8_t> symbols) {
    if (SymbolCount(counts) > std::min(symbols.size(), kMaxSymbols)) return false;
    HuffmanTable table;
    int32_t code = 0;
    int16_t index = 0;
    for (int length = 1; length <= kLongest; ++length) {
      const int count = counts[static_cast<size_t>(length - 1)];
      if (count > (1 << length) - code) return false;
      table.offsets_[static_cast<size_t>(length)] = index - code;
      for (int i = 0; i < count; ++i, ++code, ++index) {
        const auto at = static_cast<size_t>(index);
        table.symbols_[at] = HasMeaning(kind, symbols[at]) ? symbols[at] : kInvalidCode;
        if (length <= kFastBits && table.symbols_[at] != kInvalidCode) {
          const int spare = kFastBits - length;
          for (int fill = 0; fill < 1 << spare; ++fill) {
            table.fast_[static_cast<size_t>(code << spare | fill)] = {table.symbols_[at], static_cast<int16_t>(length)};
          }
        }
      }
      table.lastCodes_[static_cast<size_t>(length)] = count == 0 ? -1 : code - 1;
      code <<= 1;
    }
    *this = table;
    return true;
  }

  /// Consumes a code and gives its symbol. For a code that the table lacks, or a symbol that has no meaning for 8-bit
  /// samples, it consumes nothing and gives `kInvalidCode`.
  int Read(BitReader& bits) const {
    const Entry entry = fast_[bits.ShowBits(kFastBits)];
    if (entry.length == 0) [[unlikely]]
      return ReadLong(bits);
    bits.FlushBits(entry.length);
    return entry.symbol;
  }

 private:
  struct Entry {
    int16_t symbol = kInvalidCode;
    int16_t length = 0;  ///< 0 for a longer code, or none.
  };
  /// Codes of up to this length are found at one look.
  static constexpr int kFastBits = 9;

  /// A DC symbol is the size of a difference, up to 11 bits. An AC symbol holds a run of zeros above the size of a
  /// level, up to 10 bits; without a size it ends the block or stands for sixteen zeros.
  static constexpr bool HasMeaning(Kind kind, uint8_t symbol) {
    constexpr int kLargestDcSize = 11;
    constexpr int kLargestAcSize = 10;
    constexpr uint8_t kSixteenZeros = 0xF0;
    if (kind == Kind::kDc) return symbol <= kLargestDcSize;
    const int size = symbol & 15;
    return size == 0 ? symbol == 0 || symbol == kSixteenZeros : size <= kLargestAcSize;
  }

  int ReadLong(BitReader& bits) const;

  std::array<Entry, size_t{1} << kFastBits> fast_{};
  /// By length: the last code of that length, or -1 for none, and what turns a code into an index of `symbols_`.
  std::array<int32_t, kLongest + 1> lastCodes_{};
  std::array<int32_t, kLongest + 1> offsets_{};
  std::array<int16_t, kMaxSymbols> symbols_{};
};

}  // namespace hx::decore
