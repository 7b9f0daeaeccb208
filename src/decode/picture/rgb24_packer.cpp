// Every bitmap that the host takes passes through here, so it is written for speed: 32 pixels at a time in 16-bit
// fixed point, each chroma term worked out once for the two pixels that share it, and the colours interleaved with
// one byte shuffle of each colour for every 16 bytes written.
//
// The fixed point: a sample goes into the high byte of a lane, less 128, so that it spans the whole signed range. A
// coefficient c is held in 13 fraction bits, so the rounding high multiply yields (sample - 128) x c with 6 fraction
// bits. The sums stay within 16 bits, except where a colour lies far above 255, and the saturating additions clamp
// those before the packing clamps the rest.
#include "decode/picture/rgb24_packer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hx {
namespace {

#if defined(__x86_64__)

constexpr int kFractionBits = 6;
constexpr double kCoefficientScale = 1 << 13;
constexpr int kMiddle = 128;

/// With 13 fraction bits, but for the bias, which has the 6 of the sums.
struct Coefficients {
  int16_t luma;
  int16_t blueFromCb;
  int16_t greenFromCb;
  int16_t greenFromCr;
  int16_t redFromCr;
  int16_t bias;  ///< What turns the centred luma term into the colour, with a half for rounding.
};

constexpr int16_t Rounded(double value) { return static_cast<int16_t>(value < 0 ? value - 0.5 : value + 0.5); }

/// From the weights of red and blue in luma.
constexpr Coefficients Derive(double kr, double kb, bool fullRange) {
  const double kg = 1 - kr - kb;
  const double lumaGain = fullRange ? 1 : 255.0 / 219;
  const double chromaGain = fullRange ? 1 : 255.0 / 224;
  const double black = fullRange ? 0 : 16;
  return {Rounded(lumaGain * kCoefficientScale),
          Rounded(2 * (1 - kb) * chromaGain * kCoefficientScale),
          Rounded(-2 * kb * (1 - kb) / kg * chromaGain * kCoefficientScale),
          Rounded(-2 * kr * (1 - kr) / kg * chromaGain * kCoefficientScale),
          Rounded(2 * (1 - kr) * chromaGain * kCoefficientScale),
          Rounded((kMiddle - black) * lumaGain * (1 << kFractionBits) + (1 << (kFractionBits - 1)))};
}

/// By BT.709, then by full range.
constexpr Coefficients kCoefficients[2][2] = {
    {Derive(0.299, 0.114, false), Derive(0.299, 0.114, true)},
    {Derive(0.2126, 0.0722, false), Derive(0.2126, 0.0722, true)},
};

constexpr int32_t kBlock = 32;
constexpr int kChunk = 16;
constexpr int kColours = 3;

/// For one 16-byte chunk of the 48 bytes of 16 pixels, where each byte of one colour goes, in both halves of a vector.
struct alignas(32) ByteScatter {
  int8_t from[2 * kChunk];
};

constexpr ByteScatter Scatter(int chunk, int colour) {
  constexpr int8_t kNone = -1;
  ByteScatter scatter{};
  for (int i = 0; i < 2 * kChunk; ++i) {
    const int byte = chunk * kChunk + i % kChunk;
    scatter.from[i] = byte % kColours == colour ? static_cast<int8_t>(byte / kColours) : kNone;
  }
  return scatter;
}

constexpr ByteScatter kScatters[kColours][kColours] = {
    {Scatter(0, 0), Scatter(0, 1), Scatter(0, 2)},
    {Scatter(1, 0), Scatter(1, 1), Scatter(1, 2)},
    {Scatter(2, 0), Scatter(2, 1), Scatter(2, 2)},
};

[[gnu::target("avx2")]] __m256i LoadScatter(int chunk, int colour) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kScatters[chunk][colour].from));
}

/// Sixteen chroma samples, centred.
[[gnu::target("avx2")]] __m256i LoadChroma(const uint8_t* samples) {
  const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
  return _mm256_slli_epi16(_mm256_sub_epi16(wide, _mm256_set1_epi16(kMiddle)), 8);
}

[[gnu::target("avx2")]] __m256i Term(__m256i centred, int16_t coefficient) {
  return _mm256_mulhrs_epi16(centred, _mm256_set1_epi16(coefficient));
}

/// One colour of 32 pixels as bytes, from their luma terms and the chroma terms of their pairs.
[[gnu::target("avx2")]] __m256i Colour(__m256i lumaLow, __m256i lumaHigh, __m256i chroma) {
  const __m256i low = _mm256_adds_epi16(lumaLow, _mm256_unpacklo_epi16(chroma, chroma));
  const __m256i high = _mm256_adds_epi16(lumaHigh, _mm256_unpackhi_epi16(chroma, chroma));
  return _mm256_packus_epi16(_mm256_srai_epi16(low, kFractionBits), _mm256_srai_epi16(high, kFractionBits));
}

/// Packs 32 pixels into 96 bytes.
[[gnu::target("avx2")]] void PackBlock(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out,
                                       const Coefficients& k, Rgb24Order order) {
  const __m256i centredCb = LoadChroma(cb);
  const __m256i centredCr = LoadChroma(cr);
  const __m256i blue = Term(centredCb, k.blueFromCb);
  const __m256i green = _mm256_add_epi16(Term(centredCb, k.greenFromCb), Term(centredCr, k.greenFromCr));
  const __m256i red = Term(centredCr, k.redFromCr);

  // The low half of each 128-bit lane holds pixels 0 to 7 and 16 to 23, the high half 8 to 15 and 24 to 31; the
  // chroma terms, pixel pairs 0 to 7 and 8 to 15, spread in the same pattern when each is doubled.
  const __m256i lumaBytes = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(y)),
                                             _mm256_set1_epi8(static_cast<char>(kMiddle)));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bias = _mm256_set1_epi16(k.bias);
  const __m256i lumaLow = _mm256_adds_epi16(Term(_mm256_unpacklo_epi8(zero, lumaBytes), k.luma), bias);
  const __m256i lumaHigh = _mm256_adds_epi16(Term(_mm256_unpackhi_epi8(zero, lumaBytes), k.luma), bias);
  // Pixels 0 to 15 in the first 128-bit lane, 16 to 31 in the second.
  __m256i colours[kColours] = {Colour(lumaLow, lumaHigh, blue), Colour(lumaLow, lumaHigh, green),
                               Colour(lumaLow, lumaHigh, red)};
  if (order == Rgb24Order::kRgb) std::swap(colours[0], colours[2]);

  __m256i chunks[kColours];
  for (int chunk = 0; chunk < kColours; ++chunk) {
    chunks[chunk] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(colours[0], LoadScatter(chunk, 0)),
                                                    _mm256_shuffle_epi8(colours[1], LoadScatter(chunk, 1))),
                                    _mm256_shuffle_epi8(colours[2], LoadScatter(chunk, 2)));
  }
  // Each holds one chunk of the first 16 pixels and the same chunk of the next 16.
  auto* to = reinterpret_cast<__m256i*>(out);
  _mm256_storeu_si256(to, _mm256_permute2x128_si256(chunks[0], chunks[1], 0x20));
  _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(chunks[2], chunks[0], 0x30));
  _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(chunks[1], chunks[2], 0x31));
}

[[gnu::target("avx2")]] void PackRows(const std::array<Plane, 3>& yuv, const Coefficients& k, Rgb24Order order,
                                      uint8_t* target, int32_t pitch) {
  const auto [width, height] = yuv[0].size;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* y = yuv[0].Row(row);
    const uint8_t* cb = yuv[1].Row(row / 2);
    const uint8_t* cr = yuv[2].Row(row / 2);
    uint8_t* out = target + ptrdiff_t{row} * pitch;
    int32_t x = 0;
    for (; x + kBlock <= width; x += kBlock)
      PackBlock(y + x, cb + x / 2, cr + x / 2, out + ptrdiff_t{kColours} * x, k, order);
    if (x == width) continue;

    // The last pixels go through a block of their own, so that nothing past the planes is read or past the row written.
    const auto pixels = static_cast<size_t>(width - x);
    const auto pairs = static_cast<size_t>(std::min(width - x + 1, 2 * yuv[1].size.width - x) / 2);
    uint8_t lastY[kBlock] = {};
    uint8_t lastCb[kBlock / 2] = {};
    uint8_t lastCr[kBlock / 2] = {};
    uint8_t lastOut[kColours * kBlock];
    std::memcpy(lastY, y + x, pixels);
    std::memcpy(lastCb, cb + x / 2, pairs);
    std::memcpy(lastCr, cr + x / 2, pairs);
    PackBlock(lastY, lastCb, lastCr, lastOut, k, order);
    std::memcpy(out + ptrdiff_t{kColours} * x, lastOut, kColours * pixels);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

#endif

}  // namespace

bool PackI420ToRgb24([[maybe_unused]] const std::array<Plane, 3>& yuv, [[maybe_unused]] bool bt709,
                     [[maybe_unused]] bool fullRange, [[maybe_unused]] Rgb24Order order,
                     [[maybe_unused]] uint8_t* target, [[maybe_unused]] int32_t pitch) {
#if defined(__x86_64__)
  if (!HasAvx2()) return false;
  PackRows(yuv, kCoefficients[bt709][fullRange], order, target, pitch);
  return true;
#else
  return false;
#endif
}

}  // namespace hx
