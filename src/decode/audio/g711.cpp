#include <hxapi/audio_codecs.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

// Before its inversion a code is a sign bit (set for positive), three bits of segment and four of mantissa.
constexpr unsigned kPositive = 0x80;
constexpr unsigned kMagnitude = 0x7F;
constexpr unsigned kALawInversion = 0x55;
constexpr unsigned kULawInversion = 0x7F;
constexpr unsigned kULawBias = 132;

constexpr uint8_t CompressALaw(int sample) {
  const auto magnitude = static_cast<unsigned>(sample < 0 ? ~sample : sample);
  const unsigned segment = std::bit_width(magnitude >> 8);
  const unsigned mantissa = magnitude >> (std::max(segment, 1u) + 3) & 15;
  return static_cast<uint8_t>(((sample < 0 ? 0 : kPositive) | segment << 4 | mantissa) ^ kALawInversion);
}

constexpr uint8_t CompressULaw(int sample) {
  const unsigned biased = std::min(static_cast<unsigned>(sample < 0 ? -sample : sample) + kULawBias, 0x7FFFu);
  const unsigned segment = std::bit_width(biased >> 8);
  const unsigned mantissa = biased >> (segment + 3) & 15;
  return static_cast<uint8_t>(((sample < 0 ? 0 : kPositive) | segment << 4 | mantissa) ^ kULawInversion);
}

constexpr unsigned ALawLevel(unsigned step) {
  const unsigned segment = step >> 4;
  const unsigned mantissa = step & 15;
  return segment == 0 ? mantissa * 16 + 8 : (mantissa * 16 + 264) << (segment - 1);
}

constexpr unsigned ULawLevel(unsigned step) { return (((step & 15) * 8 + kULawBias) << (step >> 4)) - kULawBias; }

constexpr unsigned ULawStepOf(unsigned aLawStep) {
  if (aLawStep < 8) return 2 * aLawStep + 1;
  if (aLawStep < 24) return aLawStep + 8;
  if (aLawStep < 32) return aLawStep / 2 + 20;
  if (aLawStep < 45) return aLawStep + 4;
  if (aLawStep < 47) return aLawStep + 3;
  if (aLawStep < 63) return aLawStep + 2;
  return aLawStep < 80 ? aLawStep + 1 : aLawStep;
}

constexpr unsigned ALawStepOf(unsigned uLawStep) {
  if (uLawStep < 16) return uLawStep / 2;
  if (uLawStep < 33) return uLawStep - 8;
  if (uLawStep < 36) return 2 * uLawStep - 40;
  if (uLawStep < 48) return uLawStep - 4;
  if (uLawStep == 48) return 45;
  if (uLawStep < 64) return uLawStep - 2;
  return uLawStep < 81 ? uLawStep - 1 : uLawStep;
}

constexpr std::array<int16_t, 256> ExpansionTable(unsigned inversion, unsigned (*level)(unsigned)) {
  std::array<int16_t, 256> table{};
  for (unsigned code = 0; code < table.size(); ++code) {
    const auto magnitude = static_cast<int>(level((code ^ inversion) & kMagnitude));
    table[code] = static_cast<int16_t>(code & kPositive ? magnitude : -magnitude);
  }
  return table;
}

constexpr std::array<uint8_t, 256> ConversionTable(unsigned fromInversion, unsigned (*convert)(unsigned),
                                                   unsigned toInversion) {
  std::array<uint8_t, 256> table{};
  for (unsigned code = 0; code < table.size(); ++code) {
    table[code] = static_cast<uint8_t>((code & kPositive) ^ convert((code ^ fromInversion) & kMagnitude) ^ toInversion);
  }
  return table;
}

constexpr auto kALawSamples = ExpansionTable(kALawInversion, ALawLevel);
constexpr auto kULawSamples = ExpansionTable(kULawInversion, ULawLevel);
constexpr auto kALawToULaw = ConversionTable(kALawInversion, ULawStepOf, kULawInversion);
constexpr auto kULawToALaw = ConversionTable(kULawInversion, ALawStepOf, kALawInversion);

/// Returns the bytes written.
template <typename To, typename From, typename Convert>
unsigned Transform(To* dst, const From* src, unsigned srcBytes, Convert convert) {
  if (!dst || !src) return 0;
  const size_t count = srcBytes / sizeof(From);
  std::transform(src, src + count, dst, convert);
  return static_cast<unsigned>(count * sizeof(To));
}

template <typename To>
unsigned LookUp(To* dst, const uint8_t* src, unsigned count, const std::array<To, 256>& table) {
  return Transform(dst, src, count, [&](uint8_t code) { return table[code]; });
}

}  // namespace

unsigned char G711::ALawEncode(short sample) { return CompressALaw(sample); }
int G711::ALawDecode(unsigned char code) { return kALawSamples[code]; }
unsigned char G711::ULawEncode(short sample) { return CompressULaw(sample); }
int G711::ULawDecode(unsigned char code) { return kULawSamples[code]; }
unsigned char G711::ALawToULaw(unsigned char code) { return kALawToULaw[code]; }
unsigned char G711::ULawToALaw(unsigned char code) { return kULawToALaw[code]; }

unsigned G711::ALawEncode(unsigned char* dst, short* src, unsigned srcBytes) {
  return Transform(dst, src, srcBytes, [](short sample) { return CompressALaw(sample); });
}

unsigned G711::ULawEncode(unsigned char* dst, short* src, unsigned srcBytes) {
  return Transform(dst, src, srcBytes, [](short sample) { return CompressULaw(sample); });
}

unsigned G711::ALawDecode(short* dst, const unsigned char* src, unsigned srcBytes) {
  return LookUp(dst, src, srcBytes, kALawSamples);
}

unsigned G711::ULawDecode(short* dst, const unsigned char* src, unsigned srcBytes) {
  return LookUp(dst, src, srcBytes, kULawSamples);
}

unsigned G711::ALawToULaw(unsigned char* dst, const unsigned char* src, unsigned size) {
  return LookUp(dst, src, size, kALawToULaw);
}

unsigned G711::ULawToALaw(unsigned char* dst, const unsigned char* src, unsigned size) {
  return LookUp(dst, src, size, kULawToALaw);
}
