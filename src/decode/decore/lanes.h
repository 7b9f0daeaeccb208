/*
 * Loads bytes or 16-bit words from any alignment into a vector of eight lanes, and stores results
 * as words or as bytes clipped to 0..255. In between, `MultiplyAddPairs` widens products to four
 * 32-bit sums, and `PackSaturated` narrows two such vectors back to one. Callers use the same
 * functions whichever branch is compiled.
 */
#pragma once

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Arithmetic on eight samples at a time. The compiler's vector types bring the operators; what they lack is here, once
// for SSE2 and once for any processor, with the same results.

namespace hx::decore {

inline constexpr int kLanes = 8;
using Words [[gnu::vector_size(16)]] = int16_t;
using Longs [[gnu::vector_size(16)]] = int32_t;

// Adding the scalar to a zero vector spreads it over all lanes; the cast keeps only its low 16
// bits.
inline Words Splat(int value) { return Words{} + static_cast<int16_t>(value); }
// The comparison yields a mask for each lane, so the choice is made lane by lane.
inline Words Min(Words a, Words b) { return a < b ? a : b; }
inline Words Max(Words a, Words b) { return a > b ? a : b; }
inline Words Abs(Words a) { return Max(a, -a); }
inline Words ClipToByte(Words a) { return Min(Max(a, Words{}), Splat(255)); }

inline Words LoadWords(const int16_t* from) {
  Words words;
  std::memcpy(&words, from, sizeof words);
  return words;
}
inline void StoreWords(void* to, Words words) { std::memcpy(to, &words, sizeof words); }

#ifdef __SSE2__

inline Words AddSaturated(Words a, Words b) { return Words(_mm_adds_epi16(__m128i(a), __m128i(b))); }
inline Words SubtractSaturated(Words a, Words b) { return Words(_mm_subs_epi16(__m128i(a), __m128i(b))); }
/// The upper halves of the 32-bit products.
inline Words MultiplyHigh(Words a, Words b) { return Words(_mm_mulhi_epi16(__m128i(a), __m128i(b))); }
/// The sums of neighbouring products.
inline Longs MultiplyAddPairs(Words a, Words b) { return Longs(_mm_madd_epi16(__m128i(a), __m128i(b))); }
inline Words PackSaturated(Longs low, Longs high) { return Words(_mm_packs_epi32(__m128i(low), __m128i(high))); }

// Reads just eight bytes; interleaving them with zeros widens each to a word in 0..255.
inline Words LoadSamples(const uint8_t* from) { return Words(_mm_unpacklo_epi8(_mm_loadu_si64(from), __m128i{})); }
/// Clips to 0..255.
inline void StoreSamples(uint8_t* to, Words a) { _mm_storeu_si64(to, _mm_packus_epi16(__m128i(a), __m128i(a))); }

#else

template <typename Function>
Words ForEachLane(Function lane) {
  Words result{};
  for (int i = 0; i < kLanes; ++i) {
    const int value = lane(i);
    // `lane` computes in `int`, so 30000 + 10000 arrives as 40000 and is clipped here to 32767.
    result[i] = static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
  }
  return result;
}

inline Words AddSaturated(Words a, Words b) {
  return ForEachLane([&](int i) { return a[i] + b[i]; });
}
inline Words SubtractSaturated(Words a, Words b) {
  return ForEachLane([&](int i) { return a[i] - b[i]; });
}
inline Words MultiplyHigh(Words a, Words b) {
  // The shift rounds towards minus infinity, as `_mm_mulhi_epi16` does: -1 * 1 gives -1, not 0.
  return ForEachLane([&](int i) { return a[i] * b[i] >> 16; });
}
inline Longs MultiplyAddPairs(Words a, Words b) {
  Longs sums{};
  // Lanes 0 and 1 add up in sum 0, lanes 6 and 7 in sum 3.
  for (int i = 0; i < kLanes; ++i) sums[i / 2] += a[i] * b[i];
  return sums;
}
inline Words PackSaturated(Longs low, Longs high) {
  return ForEachLane([&](int i) { return i < kLanes / 2 ? low[i] : high[i - kLanes / 2]; });
}

inline Words LoadSamples(const uint8_t* from) {
  return ForEachLane([&](int i) { return from[i]; });
}
inline void StoreSamples(uint8_t* to, Words a) {
  const Words clipped = ClipToByte(a);
  for (int i = 0; i < kLanes; ++i) to[i] = static_cast<uint8_t>(clipped[i]);
}

#endif

}  // namespace hx::decore
