#pragma once

#include "decode/decore/code_table.h"

// The typical Huffman tables of ITU-T T.81, Annex K.

namespace hx::decore::jpeg {

/// Tables K.3 and K.4: the size of a DC difference.
inline constexpr CodeList kLumaDcCodes{
    {0, "00 010 011 100 101 110 1110 11110 111110 1111110 11111110 111111110"},
};
inline constexpr CodeList kChromaDcCodes{
    {0, "00 01 10 110 1110 11110 111110 1111110 11111110 111111110 1111111110 11111111110"},
};

// An AC symbol has the run in its upper four bits and the size in its lower four. Two symbols have no size.
inline constexpr int kEndOfBlockSymbol = 0x00;
inline constexpr int kZeroRunSymbol = 0xF0;

/// Assigns the codes as Annex C does, from the symbols of each length from 2 to 15 bits. All other symbols get codes of
/// 16 bits, in ascending order.
constexpr CodeList MakeAcCodes(std::initializer_list<std::initializer_list<uint8_t>> symbolsByLength) {
  constexpr int kMaxSize = 10;
  CodeList list;
  std::array<bool, 256> listed{};
  uint32_t bits = 0;
  int length = 2;
  for (const auto& symbols : symbolsByLength) {
    for (const uint8_t symbol : symbols) {
      list.Add({bits++, length, symbol});
      listed[symbol] = true;
    }
    bits <<= 1;
    ++length;
  }
  for (size_t symbol = 0; symbol < listed.size(); ++symbol) {
    const size_t size = symbol % 16;
    if (!listed[symbol] && size >= 1 && size <= kMaxSize) list.Add({bits++, length, static_cast<int>(symbol)});
  }
  return list;
}

/// Table K.5.
inline constexpr CodeList kLumaAcCodes = MakeAcCodes({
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

/// Table K.6.
inline constexpr CodeList kChromaAcCodes = MakeAcCodes({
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

}  // namespace hx::decore::jpeg
