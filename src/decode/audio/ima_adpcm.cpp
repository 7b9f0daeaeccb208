/*
 * Converts between 16-bit samples and four-bit IMA ADPCM codes, singly or in buffers. Encoding a
 * sample ends with decoding the new code, so the encoder's predictor and step index move just as a
 * decoder's do, provided that both start from the same state. The buffer forms loop over the
 * single ones and put the earlier code of a byte in its low nibble.
 */
#include <hxapi/audio_codecs.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array<int16_t, IMA_ADPCM::kMaxStepIndex + 1> kStepSizes = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int8_t, 8> kIndexChanges = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr unsigned kNegative = 8;
constexpr unsigned kCodeBits = 4;

size_t ValidIndex(const IMA_ADPCM& state) { return std::min(state.stepIndex, IMA_ADPCM::kMaxStepIndex); }

}  // namespace

void IMA_ADPCM::EncodeInit(short first, short second) {
  // The cap at the largest step makes sure that the search below finds an entry. A difference of
  // 100 selects step 107, index 28.
  const int difference = std::min<int>(std::abs(second - first), kStepSizes.back());
  predictor = first;
  stepIndex =
      static_cast<uint8_t>(std::lower_bound(kStepSizes.begin(), kStepSizes.end(), difference) - kStepSizes.begin());
}

unsigned IMA_ADPCM::Encode(short sample) {
  unsigned code = sample < predictor ? kNegative : 0;
  int rest = std::abs(sample - predictor);
  int step = kStepSizes[ValidIndex(*this)];
  // With a step of 16 and a difference of 30, the rest goes 30, 14, 6 against steps 16, 8, 4. All
  // three bits are set, and Decode turns code 7 into 2 + 16 + 8 + 4 = 30.
  for (unsigned bit = 4; bit != 0; bit /= 2, step /= 2) {
    // A rest that equals the step leaves the bit clear. Any IMA decoder follows either choice.
    if (rest <= step) continue;
    code |= bit;
    rest -= step;
  }
  Decode(code);
  return code;
}

int IMA_ADPCM::Decode(unsigned code) {
  const size_t index = ValidIndex(*this);
  const int step = kStepSizes[index];
  // Each share is rounded down on its own. The eighth is added whatever the code, so even code 0
  // moves the predictor once the step is 8 or more.
  const int change = step / 8 + (code & 4 ? step : 0) + (code & 2 ? step / 2 : 0) + (code & 1 ? step / 4 : 0);
  predictor = static_cast<short>(std::clamp(predictor + (code & kNegative ? -change : change), INT16_MIN, INT16_MAX));
  stepIndex =
      static_cast<uint8_t>(std::clamp<int>(static_cast<int>(index) + kIndexChanges[code & 7], 0, kMaxStepIndex));
  return predictor;
}

unsigned IMA_ADPCM::Encode(unsigned char* dst, int dstBitOffset, const short* src, unsigned srcBytes) {
  if (!dst || !src) return 0;
  const unsigned count = srcBytes / 2;
  ptrdiff_t nibble = dstBitOffset >> 2;
  for (unsigned i = 0; i < count; ++i, ++nibble) {
    const unsigned code = Encode(src[i]);
    unsigned char& byte = dst[nibble >> 1];
    // A low nibble overwrites the whole byte and a high one keeps its neighbour, so codes must be
    // written in ascending order.
    byte = static_cast<uint8_t>(nibble & 1 ? (byte & 15u) | code << kCodeBits : code);
  }
  return count * kCodeBits;
}

unsigned IMA_ADPCM::Decode(short* dst, const unsigned char* src, int srcBitOffset, unsigned srcBits) {
  if (!dst || !src) return 0;
  const unsigned count = srcBits / kCodeBits;
  ptrdiff_t nibble = srcBitOffset >> 2;
  for (unsigned i = 0; i < count; ++i, ++nibble) {
    const unsigned byte = src[nibble >> 1];
    // The upper bits of `byte` need no mask, because Decode looks at the low four alone.
    dst[i] = static_cast<short>(Decode(nibble & 1 ? byte >> kCodeBits : byte));
  }
  return count * 2;
}
