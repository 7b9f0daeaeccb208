#pragma once

#include <initializer_list>
#include <stdexcept>

#include "decode/decore/jpeg_huffman.h"

// The typical Huffman tables of ITU-T T.81, Annex K, which hold until an image brings its own.

namespace hx::decore::jpeg {

/// The counts and symbols of a DHT segment.
struct HuffmanCodes {
  HuffmanTable::Counts counts{};
  std::array<uint8_t, HuffmanTable::kMaxSymbols> symbols{};
};

/// The symbols of each length from 2 to 15 bits. Codes of 16 bits take all other symbols that have a size from 1 to
/// 10, in ascending order.
constexpr HuffmanCodes MakeAcCodes(std::initializer_list<std::initializer_list<uint8_t>> symbolsByLength) {
  constexpr int kMaxSize = 10;
  HuffmanCodes codes;
  std::array<bool, HuffmanTable::kMaxSymbols> listed{};
  size_t count = 0;
  size_t length = 1;
  for (const auto& symbols : symbolsByLength) {
    for (const uint8_t symbol : symbols) {
      codes.symbols[count++] = symbol;
      listed[symbol] = true;
    }
    codes.counts[length++] = static_cast<uint8_t>(symbols.size());
  }
  const size_t before = count;
  for (size_t symbol = 0; symbol < listed.size(); ++symbol) {
    const size_t size = symbol % 16;
    if (!listed[symbol] && size >= 1 && size <= kMaxSize) codes.symbols[count++] = static_cast<uint8_t>(symbol);
  }
  codes.counts.back() = static_cast<uint8_t>(count - before);
  return codes;
}

/// Sizes 0 to 11, by the counts of codes of each length.
constexpr HuffmanCodes MakeDcCodes(HuffmanTable::Counts counts) {
  HuffmanCodes codes{counts};
  for (size_t symbol = 0; symbol < HuffmanTable::SymbolCount(counts); ++symbol) {
    codes.symbols[symbol] = static_cast<uint8_t>(symbol);
  }
  return codes;
}

constexpr HuffmanTable MakeTable(HuffmanTable::Kind kind, const HuffmanCodes& codes) {
  HuffmanTable table;
  if (!table.Build(kind, codes.counts, codes.symbols)) throw std::logic_error("codes that do not fit");
  return table;
}

/// Table K.3.
inline constexpr HuffmanTable kLumaDc = MakeTable(HuffmanTable::Kind::kDc, MakeDcCodes({0, 1, 5, 1, 1, 1, 1, 1, 1}));
/// Table K.4.
inline constexpr HuffmanTable kChromaDc =
    MakeTable(HuffmanTable::Kind::kDc, MakeDcCodes({0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

/// Table K.5, by length.
inline constexpr HuffmanCodes kLumaAcCodes = MakeAcCodes({
    {0x01, 0x02},
    {0x03},
    {0x00, 0x04, 0x11},
    {0x05, 0x12, 0x21},
    {0x31, 0x41},
    {0x06, 0x13, 0x51, 0x61},
    {0x07, 0x22, 0x71},
    {0x14, 0x32, 0x81, 0x91, 0xA1},
    {0x08, 0x23, 0x42, 0xB1, 0xC1},
    {0x15, 0x52, 0xD1, 0xF0},
    {0x24, 0x33, 0x62, 0x72},
    {},
    {},
    {0x82},
});
inline constexpr HuffmanTable kLumaAc = MakeTable(HuffmanTable::Kind::kAc, kLumaAcCodes);

/// Table K.6, by length.
inline constexpr HuffmanCodes kChromaAcCodes = MakeAcCodes({
    {0x00, 0x01},
    {0x02},
    {0x03, 0x11},
    {0x04, 0x05, 0x21, 0x31},
    {0x06, 0x12, 0x41, 0x51},
    {0x07, 0x61, 0x71},
    {0x13, 0x22, 0x32, 0x81},
    {0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1},
    {0x09, 0x23, 0x33, 0x52, 0xF0},
    {0x15, 0x62, 0x72, 0xD1},
    {0x0A, 0x16, 0x24, 0x34},
    {},
    {0xE1},
    {0x25, 0xF1},
});
inline constexpr HuffmanTable kChromaAc = MakeTable(HuffmanTable::Kind::kAc, kChromaAcCodes);

}  // namespace hx::decore::jpeg
