/*
 * Turns the bits of one block into samples, in place in the bitstream's block. Both entry points
 * read run and level pairs through compile-time code tables, dequantise them and finish with the
 * inverse transform. An inter block dequantises each level as it arrives. An intra block must keep
 * plain levels until prediction has been added and stored, and only then dequantises. Bad codes
 * set the reader's flag, and the block is still carried through to the end, so callers have to
 * look at the flag.
 */
#include "decode/decore/block_decoder.h"

#include <cstdlib>

#include "decode/decore/idct.h"
#include "decode/decore/mpeg4_codes.h"

namespace hx::decore {
namespace {

struct Coefficient {
  bool last;
  int run;
  int level;
};
/// Its run leads out of any block.
constexpr Coefficient kInvalidCoefficient{true, kBlockSize, 0};

/// LMAX and RMAX: the largest level that has a code with each run, and the largest run with each level.
struct EscapeOffsets {
  constexpr explicit EscapeOffsets(const CodeList& list) {
    for (const Code& code : list.codes()) {
      // The escape's value is -2, which would unpack as last, run 63 and level 62 and spoil both
      // tables.
      if (code.value == kEscape) continue;
      uint8_t& level = maxLevel[IsLast(code.value)][RunOf(code.value)];
      uint8_t& run = maxRun[IsLast(code.value)][LevelOf(code.value)];
      level = std::max(level, static_cast<uint8_t>(LevelOf(code.value)));
      run = std::max(run, static_cast<uint8_t>(RunOf(code.value)));
    }
  }

  uint8_t maxLevel[2][kBlockSize]{};
  uint8_t maxRun[2][kBlockSize]{};
};

// Takes 21 bits in all. The level is 12-bit two's complement, so 4095 means -1. The markers are
// skipped without a look at their value.
Coefficient ReadFixedLengthCoefficient(BitReader& bits) {
  const bool last = bits.GetBit();
  const int run = bits.GetBits(6);
  bits.FlushBits(1);  // marker
  const int level = bits.GetBits(12);
  bits.FlushBits(1);  // marker
  return {last, run, level < 2048 ? level : level - 4096};
}

template <const CodeList& kCodes>
Coefficient ReadEscapedCoefficient(BitReader& bits) {
  static constexpr EscapeOffsets kOffsets(kCodes);
  const bool offsetsLevel = !bits.GetBit();
  // After the escape, 0 means a level offset, 10 a run offset and 11 fixed lengths. The second bit
  // is consumed only when the first is 1.
  if (!offsetsLevel && bits.GetBit()) return ReadFixedLengthCoefficient(bits);

  const int value = CodeTable<kCodes>::Read(bits);
  // An escape may not follow an escape, so this never recurses.
  if (value == kInvalidCode || value == kEscape) return kInvalidCoefficient;
  const bool last = IsLast(value);
  const int run = RunOf(value);
  const int level = LevelOf(value);
  // Levels up to the maximum have codes of their own, so the escape counts on from there: if 12 is
  // the largest for this run, a code for level 2 means 14. The sign bit comes after the code and
  // applies to the sum.
  if (offsetsLevel) return {last, run, bits.GetSigned(level + kOffsets.maxLevel[last][run])};
  return {last, run + kOffsets.maxRun[last][level] + 1, bits.GetSigned(level)};
}

template <const CodeList& kCodes>
Coefficient ReadCoefficient(BitReader& bits) {
  const int value = CodeTable<kCodes>::Read(bits);
  // Ordinary values are never negative, so one comparison sets aside both the escape and the
  // invalid code.
  if (value >= 0) [[likely]]
    return {IsLast(value), RunOf(value), bits.GetSigned(LevelOf(value))};
  return value == kEscape ? ReadEscapedCoefficient<kCodes>(bits) : kInvalidCoefficient;
}

constexpr auto ReadIntraCoefficient = ReadCoefficient<kIntraCoefficientCodes>;
constexpr auto ReadInterCoefficient = ReadCoefficient<kInterCoefficientCodes>;

/// Calls `store(position, level)` for a block's coefficients, from scan index `index` on.
template <auto kRead, typename Store>
[[gnu::flatten]] void ReadCoefficients(BitReader& bits, const Scan& scan, int index, Store store) {
  for (;; ++index) {
    const Coefficient coefficient = kRead(bits);
    // The run skips zeros and the loop's increment steps past the coefficient just stored. From
    // index 1, runs of 0 and 2 land on 1 and 4. The index grows with each pass, so the loop ends
    // even on endless zero bits.
    index += coefficient.run;
    // Must come before the scan lookup. It also catches the invalid coefficient, whose run of 64
    // overshoots from any index.
    if (index >= kBlockSize) [[unlikely]]
      return bits.Fail();
    store(scan[static_cast<size_t>(index)], coefficient.level);
    if (coefficient.last) return;
  }
}

// For quantiser 10 the scaler is 18 for luma and 11 for chroma.
int DcScaler(int quantiser, bool luma) {
  if (quantiser <= 4) return 8;
  if (!luma) return quantiser <= 24 ? (quantiser + 13) / 2 : quantiser - 6;
  if (quantiser <= 8) return 2 * quantiser;
  return quantiser <= 24 ? quantiser + 8 : 2 * quantiser - 16;
}

int ReadDcDifferential(BitReader& bits, bool luma) {
  int size = luma ? ReadCode<kLumaDcSizeCodes>(bits, 0) : CodeTable<kChromaDcSizeCodes>::Read(bits);
  if (size == kInvalidCode) {
    // For chroma, eleven zeros count as a code of two bits.
    bits.FlushBits(2);
    size = 3;
  }
  // Size 3 with bits 101 gives 5, and with 010 gives 2 - 8 + 1 = -5. Size 0 reads nothing and
  // gives 0.
  const int differential = bits.GetDifferential(size);
  if (size > 8) bits.FlushBits(1);  // marker
  return differential;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// The added term is the quantiser, made odd by rounding down. Level 3 with quantiser 6 gives 36 +
// 5 = 41, and -3 gives -41.
int16_t DequantiseH263(int level, int quantiser) {
  return SaturateCoefficient(2 * quantiser * level + Sign(level) * ((quantiser - 1) | 1));
}

// The level comes doubled so that inter blocks can add half a step. With weight 16 and quantiser
// 5, level 3 gives 30 as intra (6) and 35 as inter (7).
int16_t DequantiseMpeg(int doubledLevel, int weight, int quantiser) {
  return SaturateCoefficient(doubledLevel * weight * quantiser / 16);
}

/// Makes the sum of the coefficients odd.
void ControlMismatch(Block& coefficients) {
  int16_t parity = 0;
  // The lowest bit of the XOR equals that of the sum, and XOR cannot overflow.
  for (const int16_t coefficient : coefficients) parity ^= coefficient;
  if (parity % 2 == 0) coefficients.back() ^= 1;
}

const Scan& IntraScan(const VopHeader& vop, bool acPrediction, bool fromAbove) {
  if (vop.alternateVerticalScan) return kAlternateVerticalScan;
  if (!acPrediction) return kZigzagScan;
  return fromAbove ? kAlternateHorizontalScan : kAlternateVerticalScan;
}

void DequantiseIntra(const DecoreState& state, Block& values, int16_t dc) {
  const int quantiser = state.quantiser;
  const bool mpeg = state.vol.mpegQuantisation;
  // Starts at 1 because the DC has its own scaler and arrives already multiplied.
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i] == 0) continue;
    values[i] = mpeg ? DequantiseMpeg(2 * values[i], state.tables.intraMatrix[i], quantiser)
                     : DequantiseH263(values[i], quantiser);
  }
  // The DC has to be in place before mismatch control, which counts it in the sum.
  values[0] = dc;
  if (mpeg) ControlMismatch(values);
}

}  // namespace

void DecodeIntraBlock(DecoreState& state, size_t block, bool coded, bool acPrediction, bool dcHasOwnCode) {
  DecoreBitstream& bits = state.bits;
  Block& values = bits.block;
  const size_t start = bits.bytePosition();
  const int scaler = DcScaler(state.quantiser, IsLuma(block));
  IntraPrediction prediction = state.intraPredictors.Predict(block, state.cursor.column, state.cursor.row);

  // Reading stores only the coded positions, so the rest must be zero beforehand.
  values = {};
  // Without a code of its own, the DC difference is the first coefficient, which the pattern may leave at 0.
  if (dcHasOwnCode) values[0] = static_cast<int16_t>(ReadDcDifferential(bits, IsLuma(block)));
  if (coded) {
    ReadCoefficients<ReadIntraCoefficient>(
        bits, IntraScan(state.vop, acPrediction, prediction.fromAbove()), dcHasOwnCode ? 1 : 0,
        [&values](size_t position, int level) { values[position] = static_cast<int16_t>(level); });
  }
  // Prediction works on levels, so the DC is added before scaling.
  values[0] = static_cast<int16_t>(values[0] + prediction.DcLevel(scaler));
  if (acPrediction) prediction.AddAc(values, state.quantiser);
  const auto dc = static_cast<int16_t>(values[0] * scaler);
  // Has to precede dequantisation, which overwrites these levels in place.
  prediction.Store(values, dc, state.quantiser);
  if (state.verifying) bits.capture.levels[block] = values;
  bits.CaptureByteCount(block, start);

  DequantiseIntra(state, values, dc);
  InverseDct(values);
}

void DecodeInterBlock(DecoreState& state, size_t block) {
  DecoreBitstream& bits = state.bits;
  Block& values = bits.block;
  Block& levels = bits.capture.levels[block];
  const Matrix& weights = state.tables.interMatrix;
  const size_t start = bits.bytePosition();
  const int quantiser = state.quantiser;
  const bool mpeg = state.vol.mpegQuantisation;

  values = {};
  const Scan& scan = state.vop.alternateVerticalScan ? kAlternateVerticalScan : kZigzagScan;
  ReadCoefficients<ReadInterCoefficient>(bits, scan, 0, [&](size_t position, int level) {
    // Only coded positions are written here, so the others read as zero only if the capture held
    // zeros before.
    levels[position] = static_cast<int16_t>(level);
    values[position] =
        mpeg ? DequantiseMpeg(2 * level + Sign(level), weights[position], quantiser) : DequantiseH263(level, quantiser);
  });
  bits.CaptureByteCount(block, start);
  // Waits for the last coefficient, since it depends on the sum of the whole block.
  if (mpeg) ControlMismatch(values);
  InverseDct(values);
}

}  // namespace hx::decore
