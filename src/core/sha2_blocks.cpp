/*
 * Runs the SHA-2 compression function over whole blocks, updating the state in place. One template
 * serves both word sizes, with the rotations and round constants supplied by a specialization for
 * each. For 32-bit words on x86-64, Compress asks the processor once whether it has SHA
 * instructions and, if so, takes a separate path that must give the same result as the portable
 * one. Either path expects a length that is a multiple of the block size: the loops end only when
 * the input is exactly used up.
 */
#include "core/sha2_blocks.h"

#include <bit>
#include <utility>

#include "platform/wipe.h"

#ifdef __x86_64__
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace hx::sha2 {
namespace {

using Rotations = std::array<int, 3>;

/// FIPS 180-4, sections 4.1 and 4.2. The last number of a small sigma is a shift.
template <typename Word>
struct Constants;

template <>
struct Constants<uint64_t> {
  static constexpr Rotations kBigSigma0 = {28, 34, 39};
  static constexpr Rotations kBigSigma1 = {14, 18, 41};
  static constexpr Rotations kSmallSigma0 = {1, 8, 7};
  static constexpr Rotations kSmallSigma1 = {19, 61, 6};
  static constexpr std::array<uint64_t, 80> kRounds = {
      0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
      0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
      0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
      0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
      0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
      0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
      0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
      0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
      0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
      0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
      0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
      0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
      0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
      0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
      0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
      0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};
};

template <>
struct Constants<uint32_t> {
  static constexpr Rotations kBigSigma0 = {2, 13, 22};
  static constexpr Rotations kBigSigma1 = {6, 11, 25};
  static constexpr Rotations kSmallSigma0 = {7, 18, 3};
  static constexpr Rotations kSmallSigma1 = {17, 19, 10};
  // The same cube roots, to half the precision.
  static constexpr auto kRounds = [] {
    std::array<uint32_t, 64> rounds{};
    // Saves a second table: the first constant, 0x428a2f98d728ae22, becomes 0x428a2f98.
    for (size_t i = 0; i < rounds.size(); ++i) rounds[i] = static_cast<uint32_t>(Constants<uint64_t>::kRounds[i] >> 32);
    return rounds;
  }();
};

constexpr size_t kBlockWords = 16;

template <typename Word>
using Schedule = std::array<Word, kBlockWords>;

template <Rotations By, typename Word>
Word BigSigma(Word x) {
  return std::rotr(x, By[0]) ^ std::rotr(x, By[1]) ^ std::rotr(x, By[2]);
}

template <Rotations By, typename Word>
Word SmallSigma(Word x) {
  return std::rotr(x, By[0]) ^ std::rotr(x, By[1]) ^ (x >> By[2]);
}

/// Round `first + I`. The working variables stay in place and their names move on by one each round.
template <size_t I, typename Word>
[[gnu::always_inline]] inline void Round(State<Word>& v, Schedule<Word>& w, size_t first, const uint8_t* block) {
  using C = Constants<Word>;
  // The first 16 rounds read the message, as big-endian words. Later groups of 16 extend it.
  if (first == 0) {
    w[I] = LoadBe<Word>(block + I * sizeof(Word));
  } else {
    // `w` is a ring of 16 words, so before the addition w[I] still holds the word from 16 rounds
    // ago. The offsets 1, 9 and 14 reach the words 15, 7 and 2 rounds back.
    w[I] += SmallSigma<C::kSmallSigma0>(w[(I + 1) % kBlockWords]) + w[(I + 9) % kBlockWords] +
            SmallSigma<C::kSmallSigma1>(w[(I + 14) % kBlockWords]);
  }
  // Renaming replaces moving eight variables each round. In round 1, `a` is v[(0 + 16 - 1) % 8] =
  // v[7], the slot that round 0 knew as `h` and filled with the new `a`. Adding 16 keeps the
  // unsigned index from going below zero, and after 16 rounds the names are back where they began.
  const auto at = [&v](size_t name) -> Word& { return v[(name + kBlockWords - I) % v.size()]; };
  Word &a = at(0), &b = at(1), &c = at(2), &d = at(3), &e = at(4), &f = at(5), &g = at(6), &h = at(7);
  // `g ^ (e & (f ^ g))` picks the bits of `f` where `e` is 1 and those of `g` where it is 0.
  h += C::kRounds[first + I] + w[I] + (g ^ (e & (f ^ g))) + BigSigma<C::kBigSigma1>(e);
  // Has to come between the two additions to `h`: the new `e` takes only the first sum, the new
  // `a` takes both.
  d += h;
  // The last term is the bitwise majority of `a`, `b` and `c`: it keeps `b` unless both others
  // differ from it.
  h += BigSigma<C::kBigSigma0>(a) + (b ^ ((a ^ b) & (b ^ c)));
}

// The index pack unrolls 16 rounds at compile time, and the loop over `first` repeats them 4 times
// for 32-bit words and 5 times for 64-bit ones.
template <typename Word, size_t... I>
void CompressWords(State<Word>& state, ByteView blocks, std::index_sequence<I...>) {
  Schedule<Word> w{};
  for (; !blocks.empty(); blocks = blocks.subspan(sizeof w)) {
    // The rounds work on a copy, because the old state is added back at the end of each block.
    State<Word> v = state;
    for (size_t first = 0; first < Constants<Word>::kRounds.size(); first += kBlockWords) {
      (Round<I>(v, w, first, blocks.data()), ...);
    }
    for (size_t i = 0; i < state.size(); ++i) state[i] += v[i];
  }
  Wipe(w.data(), sizeof w);  // The schedule can be run backwards to the message, which may be a password.
}

#ifdef __x86_64__

// SSSE3 is tested too, since the accelerated path also shuffles and aligns bytes with it. Leaf 7
// reuses the registers, so the leaf 1 bit is checked before they are overwritten.
bool HasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) &&
         __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_SHA);
}

__m128i Load(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }

// The target attribute lets this one function use the instructions whatever the build's baseline
// is, so it may be called only after HasShaInstructions has returned true.
[[gnu::target("sha,ssse3")]] void CompressWithShaInstructions(State<uint32_t>& state, ByteView blocks) {
  constexpr int kReverseLanes = 0x1B;
  // Reverses the bytes within each 32-bit lane, because message words are big-endian and the lanes
  // little-endian.
  const __m128i swapBytes = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);

  // The instructions want the variables as ABEF and CDGH, from the highest lane down.
  const __m128i abcd = _mm_shuffle_epi32(Load(&state[0]), kReverseLanes);
  const __m128i efgh = _mm_shuffle_epi32(Load(&state[4]), kReverseLanes);
  // After the reversal `a` and `e` are in the highest lanes, so the upper halves join to ABEF and
  // the lower ones to CDGH.
  __m128i abef = _mm_unpackhi_epi64(efgh, abcd);
  __m128i cdgh = _mm_unpacklo_epi64(efgh, abcd);

  for (; !blocks.empty(); blocks = blocks.subspan(sizeof(Schedule<uint32_t>))) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i w[4];
#pragma GCC unroll 16
    for (size_t i = 0; i < 16; ++i) {  // Four rounds each.
      // `w` is a ring of four vectors. From i = 4 on, this one holds the words from 16 to 13
      // rounds back and is overwritten with the next four.
      __m128i& words = w[i % 4];
      if (i < 4) {
        words = _mm_shuffle_epi8(Load(&blocks[i * sizeof words]), swapBytes);
      } else {
        const __m128i last = w[(i + 3) % 4];
        // Shifts the last eight words by one lane, which gives the words 7 to 4 places back.
        const __m128i sevenBack = _mm_alignr_epi8(last, w[(i + 2) % 4], 4);
        // msg1 adds the small sigma 0 terms. msg2 adds small sigma 1, and needs `last` for that
        // because the first two new words depend on the two before them.
        words = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(words, w[(i + 1) % 4]), sevenBack), last);
      }
      const __m128i input = _mm_add_epi32(words, Load(&Constants<uint32_t>::kRounds[4 * i]));
      // Each instruction does two rounds with the low two lanes of `input` and returns the new
      // ABEF, while the old ABEF serves as the new CDGH. The variables thus trade roles here, and
      // the second call, fed the upper two lanes, trades them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(input, input));
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  auto* out = reinterpret_cast<__m128i*>(state.data());
  // Undoes the regrouping from the start, so that the state is again stored from `a` to `h`.
  _mm_storeu_si128(out, _mm_shuffle_epi32(_mm_unpackhi_epi64(cdgh, abef), kReverseLanes));
  _mm_storeu_si128(out + 1, _mm_shuffle_epi32(_mm_unpacklo_epi64(cdgh, abef), kReverseLanes));
}

#endif

}  // namespace

void Compress(State<uint32_t>& state, ByteView blocks) {
#ifdef __x86_64__
  // Being static, the processor is queried on the first call only.
  static const bool kHasShaInstructions = HasShaInstructions();
  if (kHasShaInstructions) return CompressWithShaInstructions(state, blocks);
#endif
  CompressPortably(state, blocks);
}

void Compress(State<uint64_t>& state, ByteView blocks) {
  CompressWords(state, blocks, std::make_index_sequence<kBlockWords>());
}

// Also callable directly, which bypasses the processor check and gives the portable result on any
// machine.
void CompressPortably(State<uint32_t>& state, ByteView blocks) {
  CompressWords(state, blocks, std::make_index_sequence<kBlockWords>());
}

}  // namespace hx::sha2
