// Capitals in the comments name the blocks of ITU-T G.726, section 4.
#include "decode/audio/g726_codec.h"

#include <hxapi/audio_codecs.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <span>

namespace hx {
namespace {

/// One magnitude of a code word.
struct Level {
  int16_t threshold;  ///< The least normalised logarithm of a difference that is given this level.
  int16_t output;     ///< The normalised logarithm that it stands for.
  int16_t weight;     ///< W: its pull on the scale factor.
  int16_t speed;      ///< F: its pull on the speed control.
};

constexpr int16_t kMinusInfinity = -2048;

constexpr Level kLevels16[] = {{kMinusInfinity, 116, -22, 0}, {261, 365, 439, 7}};
constexpr Level kLevels24[] = {
    {kMinusInfinity, kMinusInfinity, -4, 0}, {8, 135, 30, 1}, {218, 273, 137, 2}, {331, 373, 582, 7}};
constexpr Level kLevels32[] = {{kMinusInfinity, kMinusInfinity, -12, 0},
                               {-124, 4, 18, 0},
                               {80, 135, 41, 0},
                               {178, 213, 64, 1},
                               {246, 273, 112, 1},
                               {300, 323, 198, 1},
                               {349, 373, 355, 3},
                               {400, 425, 1122, 7}};
constexpr Level kLevels40[] = {{kMinusInfinity, kMinusInfinity, 14, 0},
                               {-122, -66, 14, 0},
                               {-16, 28, 24, 0},
                               {68, 104, 39, 0},
                               {139, 169, 40, 0},
                               {198, 224, 41, 1},
                               {250, 274, 58, 1},
                               {298, 318, 100, 1},
                               {339, 358, 141, 1},
                               {378, 395, 179, 1},
                               {413, 429, 219, 2},
                               {445, 459, 280, 3},
                               {475, 488, 358, 4},
                               {502, 514, 440, 5},
                               {528, 539, 529, 6},
                               {553, 566, 696, 6}};

std::span<const Level> LevelsOf(unsigned codeSize) {
  static constexpr std::span<const Level> kByCodeSize[] = {kLevels16, kLevels24, kLevels32, kLevels40};
  return kByCodeSize[codeSize - G726Codec::kMinCodeSize];
}

constexpr unsigned MaskOf(unsigned codeSize) { return (1u << codeSize) - 1; }

/// The standard's sums are 16 bits wide and wrap.
constexpr int Wrap(int value) { return static_cast<int16_t>(value); }

constexpr int BitWidth(int magnitude) { return static_cast<int>(std::bit_width(static_cast<unsigned>(magnitude))); }

/// From the coder's 14 bits to 16.
short ToSample(int signal) { return static_cast<short>(std::clamp(signal, -8192, 8191) * 4); }

template <typename T, size_t kSize>
void PushFront(std::array<T, kSize>& history, T latest) {
  std::copy_backward(history.begin(), history.end() - 1, history.end());
  history[0] = latest;
}

/// The G.711 code of the next level up or down, or the same code at the end of the scale.
uint8_t NeighbourCode(uint8_t code, bool isALaw, bool up) {
  constexpr unsigned kPositive = 0x80;
  constexpr unsigned kTopStep = 0x7F;
  const unsigned inversion = isALaw ? 0x55 : 0x7F;
  unsigned sign = code & kPositive;
  unsigned step = (code ^ inversion) & kTopStep;
  if ((sign != 0) == up) {
    step = std::min(step + 1, kTopStep);
  } else if (step > 0) {
    --step;
  } else {
    // Mu-law has a zero of either sign, which are one level.
    sign ^= kPositive;
    step = isALaw ? 0 : 1;
  }
  return static_cast<uint8_t>(sign | (step ^ inversion));
}

}  // namespace

// FLOATA, FLOATB
G726Codec::Float G726Codec::Float::From(bool negative, int magnitude) {
  const int exponent = BitWidth(magnitude);
  const int mantissa = magnitude == 0 ? 32 : (magnitude << 6) >> exponent;
  return {negative, static_cast<uint8_t>(exponent), static_cast<uint8_t>(mantissa)};
}

// FMULT
int G726Codec::Float::Times(int coefficient) const {
  const Float factor = From(coefficient < 0, std::abs(coefficient >> 2) & 0x1FFF);
  const int64_t product = (mantissa * factor.mantissa + 48) >> 4;
  const auto magnitude = static_cast<int>((product << (exponent + factor.exponent) >> 19) & 0x7FFF);
  return negative == factor.negative ? magnitude : -magnitude;
}

void G726Codec::SetCodeSize(unsigned bits) { codeSize_ = std::clamp(bits, kMinCodeSize, kMaxCodeSize); }

unsigned G726Codec::EncodeSample(int value) {
  const Estimate estimate = Predict();
  const unsigned code = Quantize(value, estimate);
  Process(code, estimate);
  return code;
}

int G726Codec::DecodeCode(unsigned code) {
  code &= MaskOf(codeSize_);
  const Estimate estimate = Predict();
  const int signal = Process(code, estimate);
  return law_ == Law::kLinear ? ToSample(signal) : Synchronize(signal, code, estimate);
}

size_t G726Codec::Encode(ByteSpan out, size_t outBitOffset, ByteView in) {
  size_t position = outBitOffset;
  for (; in.size() >= valueSize(); in = in.subspan(valueSize()), position += codeSize_) {
    const unsigned shift = position % 8;
    const unsigned bits = EncodeSample(law_ == Law::kLinear ? LoadLe<int16_t>(in.data()) : in[0]) << shift;
    uint8_t& first = out[position / 8];
    first = static_cast<uint8_t>((first & ~(MaskOf(codeSize_) << shift)) | bits);
    if (shift + codeSize_ > 8) out[position / 8 + 1] = static_cast<uint8_t>(bits >> 8);
  }
  return position - outBitOffset;
}

size_t G726Codec::Decode(ByteSpan out, ByteView in, size_t inBitOffset, size_t inBits) {
  const size_t count = inBits / codeSize_;
  for (size_t i = 0, position = inBitOffset; i < count; ++i, position += codeSize_) {
    const unsigned shift = position % 8;
    unsigned bits = in[position / 8];
    if (shift + codeSize_ > 8) bits |= unsigned{in[position / 8 + 1]} << 8;
    const int value = DecodeCode(bits >> shift);
    if (law_ == Law::kLinear) {
      StoreLe(&out[2 * i], static_cast<int16_t>(value));
    } else {
      out[i] = static_cast<uint8_t>(value);
    }
  }
  return count * valueSize();
}

// ACCUM, LIMA, MIX
G726Codec::Estimate G726Codec::Predict() const {
  const State& s = state_;
  int zeros = 0;
  for (size_t i = 0; i < s.b.size(); ++i) zeros += s.dq[i].Times(s.b[i]);
  const int poles = s.sr[0].Times(s.a[0]) + s.sr[1].Times(s.a[1]);
  const int slow = s.yl >> 6;
  const int fastShare = std::min(s.ap >> 2, 64);
  return {.se = Wrap(zeros + poles) >> 1, .sez = Wrap(zeros) >> 1, .y = slow + (s.yu - slow) * fastShare / 64};
}

// EXPAND, SUBTA, LOG, SUBTB, QUAN
unsigned G726Codec::Quantize(int value, const Estimate& estimate) const {
  const auto byte = static_cast<uint8_t>(value);
  const int sample = law_ == Law::kLinear ? Wrap(value)
                     : law_ == Law::kALaw ? G711::ALawDecode(byte)
                                          : G711::ULawDecode(byte);
  const int difference = (sample >> 2) - estimate.se;
  const int magnitude = std::abs(difference);
  const int exponent = BitWidth(magnitude >> 1);
  const int logarithm = (exponent << 7) + ((magnitude << 7 >> exponent) & 127) - (estimate.y >> 2);

  const std::span<const Level> levels = LevelsOf(codeSize_);
  unsigned level = 0;
  for (const Level& next : levels.subspan(1)) level += logarithm >= next.threshold;
  // Where the lowest level means no difference at all, only its negative code word is sent.
  const bool negative = difference < 0 || levels[level].output == kMinusInfinity;
  return negative ? MaskOf(codeSize_) - level : level;
}

// RECONST, ADDA, ANTILOG, ADDB, ADDC, TRIGA, TRIGB. Returns the reconstructed signal.
int G726Codec::Process(unsigned code, const Estimate& estimate) {
  const std::span<const Level> levels = LevelsOf(codeSize_);
  const bool negative = code >= levels.size();
  const Level& level = levels[negative ? MaskOf(codeSize_) - code : code];
  const int logarithm = level.output + (estimate.y >> 2);
  const int magnitude = logarithm < 0 ? 0 : (128 + (logarithm & 127)) << (logarithm >> 7) >> 7;
  const int difference = negative ? -magnitude : magnitude;
  const int signal = Wrap(estimate.se + difference);

  const bool transition = IsTransition(magnitude);
  AdaptPredictor(negative, magnitude, Wrap(estimate.sez + difference));
  AdaptScale(level.weight, level.speed, estimate.y);
  PushFront(state_.dq, Float::From(negative, magnitude));
  PushFront(state_.sr, Float::From(signal < 0, std::abs(signal) & 0x7FFF));
  if (transition) {
    state_.a = {};
    state_.b = {};
    state_.td = false;
    state_.ap = 256;
  }
  return signal;
}

// TRANS
bool G726Codec::IsTransition(int dqMagnitude) const {
  if (!state_.td) return false;
  const int exponent = state_.yl >> 15;
  const int scale = exponent > 9 ? 31 << 10 : (32 + ((state_.yl >> 10) & 31)) << exponent;
  return dqMagnitude > (scale + (scale >> 1)) >> 1;
}

// UPA2, LIMC, UPA1, LIMD, TONE, XOR, UPB
void G726Codec::AdaptPredictor(bool dqNegative, int dqMagnitude, int partial) {
  State& s = state_;
  const bool negative = partial < 0;
  const auto agreement = [&](bool pastNegative) { return partial == 0 ? 0 : negative == pastNegative ? 1 : -1; };
  const int gain = agreement(s.pk[1]) * 16384 - agreement(s.pk[0]) * 4 * std::clamp(s.a[0], -8191, 8191);
  s.a[1] = std::clamp(s.a[1] + (gain >> 7) - (s.a[1] >> 7), -12288, 12288);
  const int limit = 15360 - s.a[1];
  s.a[0] = std::clamp(s.a[0] + agreement(s.pk[0]) * 192 - (s.a[0] >> 8), -limit, limit);
  s.td = s.a[1] < -11776;
  PushFront(s.pk, negative);

  const int leak = codeSize_ == kMaxCodeSize ? 9 : 8;
  const int step = dqMagnitude == 0 ? 0 : 128;
  for (size_t i = 0; i < s.b.size(); ++i) {
    s.b[i] = Wrap(s.b[i] + (dqNegative == s.dq[i].negative ? step : -step) - (s.b[i] >> leak));
  }
}

// FILTD, LIMB, FILTE, FILTA, FILTB, SUBTC, FILTC
void G726Codec::AdaptScale(int weight, int speed, int y) {
  State& s = state_;
  s.yu = std::clamp(y + ((weight * 32 - y) >> 5), 544, 5120);
  s.yl += s.yu + (-s.yl >> 6);
  s.dms += ((speed << 9) - s.dms) >> 5;
  s.dml += ((speed << 11) - s.dml) >> 7;
  const bool steady = y >= 1536 && !s.td && std::abs(4 * s.dms - s.dml) < s.dml >> 3;
  s.ap += ((steady ? 0 : 512) - s.ap) >> 4;
}

// COMPRESS, SYNC: picks the G.711 code that a further coder in the same state would give the same code word.
int G726Codec::Synchronize(int signal, unsigned code, const Estimate& estimate) const {
  const bool isALaw = law_ == Law::kALaw;
  const uint8_t compressed = isALaw ? G711::ALawEncode(ToSample(signal)) : G711::ULawEncode(ToSample(signal));
  const unsigned recoded = Quantize(compressed, estimate);
  if (recoded == code) return compressed;
  // With the sign bit flipped, code words are in the order of their differences.
  const unsigned sign = 1u << (codeSize_ - 1);
  return NeighbourCode(compressed, isALaw, (recoded ^ sign) < (code ^ sign));
}

}  // namespace hx
