#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace hx {

/// The codec byte of an audio input: its configured `Standard` plus 144. A server may name others.
enum class AudioCodec : uint8_t {
  kULaw = 144,      ///< One G.711 code for each sample.
  kImaAdpcm = 145,  ///< An ImaFrameHeader, then two codes to a byte, the earlier one in the low nibble.
  kAac = 148,       ///< One AAC-LC access unit behind the header section of RFC 3640.
  kG726 = 149,      ///< Code words of 2 to 5 bits, packed from the least significant bit up.
};

/// The bits of a G.726 code word at a bit rate: 2 from 16000, 3 from 24000, 4 from 32000, 5 from 40000, and 4 below
/// 16000, where no rate of the standard lies.
constexpr unsigned G726CodeSize(uint32_t bitRate) {
  constexpr uint32_t kCodeWordsPerSecond = 8000;
  constexpr uint32_t kFewestBits = 2;
  constexpr uint32_t kMostBits = 5;
  constexpr uint32_t kUsualBits = 4;
  const uint32_t bits = bitRate / kCodeWordsPerSecond;
  return bits < kFewestBits ? kUsualBits : bits < kMostBits ? bits : kMostBits;
}

/// The state that a frame's codes start from, so that each frame decodes alone.
struct ImaFrameHeader {
  std::array<uint8_t, 28> reserved{};
  int16_t predictor = 0;
  uint8_t stepIndex = 0;
  uint8_t padding = 0;
};
static_assert(sizeof(ImaFrameHeader) == 32);

/// The length of the AU headers in bits, and the one AU header.
inline constexpr size_t kAacHeaderSectionSize = 4;
/// The samples of one access unit of AAC-LC as AacStreamConfig describes it, whatever frame size an input states.
inline constexpr uint16_t kAacFrameSamples = 1024;

/// The AudioSpecificConfig of ISO/IEC 14496-3. A rate without an index of its own is taken for 8000.
constexpr uint16_t AacStreamConfig(uint32_t sampleRate) {
  // The rate sets the decoder's tables of scale factor bands, so a stream must be described at its own.
  constexpr std::pair<uint32_t, unsigned> kRateIndices[] = {{96000, 0},  {88200, 1}, {64000, 2}, {48000, 3}, {44100, 4},
                                                            {32000, 5},  {24000, 6}, {22050, 7}, {16000, 8}, {12000, 9},
                                                            {11025, 10}, {8000, 11}, {7350, 12}};
  constexpr unsigned kIndexOf8000 = 11;
  constexpr unsigned kLowComplexity = 2;
  constexpr unsigned kMono = 1;
  unsigned rateIndex = kIndexOf8000;
  for (const auto& [rate, index] : kRateIndices) {
    if (rate == sampleRate) rateIndex = index;
  }
  return static_cast<uint16_t>(kLowComplexity << 11 | rateIndex << 7 | kMono << 3);
}

}  // namespace hx
