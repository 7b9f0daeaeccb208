#include "decode/decore/mpeg2_macroblock.h"

#include "decode/decore/mpeg2_codes.h"

namespace hx::decore {
namespace {

// The values of frame_motion_type.
constexpr int kNoMotion = 0;
constexpr int kFieldMotion = 1;
constexpr int kFrameMotion = 2;
constexpr int kDualPrime = 3;

/// Reads levels from scan index `index` to the end of the block. False for an invalid code, level or run.
template <const CodeList& kCodes>
bool ReadLevels(BitReader& bits, const Scan& scan, int index, Block& levels) {
  // The increment steps past the level just stored: from index 1, a run of 2 stores at index 3 and
  // the next code starts at 4. After index 63 only an end-of-block code is still valid.
  for (;; ++index) {
    const int value = CodeTable<kCodes>::Read(bits);
    if (value == kEndOfBlock) return true;
    if (value == kInvalidCode) return false;
    int level = 0;
    if (value == kEscape) {
      index += bits.GetBits(6);
      level = bits.GetBits(12);
      // An escaped level is 12-bit two's complement, so 4095 gives -1. This rejects both 0 and
      // 2048, neither of which is a permitted level.
      if (level % 2048 == 0) return false;
      if (level > 2048) level -= 4096;
    } else {
      index += RunOf(value);
      level = bits.GetSigned(LevelOf(value));
    }
    // Runs can carry the index past the block, so it is tested before it selects a position.
    if (index >= kBlockSize) return false;
    levels[scan[static_cast<size_t>(index)]] = static_cast<int16_t>(level);
  }
}

}  // namespace

Mpeg2MacroblockReader::Mpeg2MacroblockReader(DecoreBitstream& bits, const Mpeg2Coding& coding,
                                             Mpeg2PictureType pictureType)
    : bits_(bits),
      coding_(coding),
      pictureType_(pictureType),
      scan_(coding.alternateScan ? kAlternateVerticalScan : kZigzagScan) {
  ResetDcPredictors();
}

void Mpeg2MacroblockReader::VerifyMpeg2Macroblock() {
  const int type = ReadMpeg2MacroblockType();
  const bool intra = (type & mpeg2::kIntra) != 0;
  const bool hasPattern = (type & mpeg2::kPattern) != 0;
  const bool hasMotion = (type & mpeg2::kMotionForward) != 0;
  const bool conceals = intra && coding_.concealmentVectors;

  int motionType = kNoMotion;
  // With frame_pred_frame_dct set, the stream omits the motion type and frame motion is implied.
  if (hasMotion) motionType = coding_.framePredFrameDct ? kFrameMotion : bits_.GetBits(2);
  if (hasMotion && motionType == kNoMotion) bits_.Fail();  // reserved
  // A frame picture's concealment vector is a frame vector, without a field select.
  if (conceals && coding_.framePicture) motionType = kFrameMotion;
  if (coding_.framePicture && !coding_.framePredFrameDct && (intra || hasPattern)) bits_.FlushBits(1);  // dct_type
  if ((type & mpeg2::kQuant) != 0) bits_.FlushBits(5);
  if (hasMotion || conceals) SkipVectors(motionType);
  if (conceals) bits_.FlushBits(1);  // marker
  const int pattern = hasPattern ? ReadCode<mpeg2::kPatternCodes>(bits_, 0) : intra ? kAllBlocks : 0;

  // Only nonzero levels are stored, so the capture must be emptied first or levels of the previous
  // macroblock would remain.
  bits_.capture = {};
  for (size_t block = 0; block < kBlocks; ++block) {
    if (!IsCoded(pattern, block)) continue;
    const size_t start = bits_.bytePosition();
    if (intra ? ReadMpeg2IntraBlock(block) : ReadMpeg2InterBlock(block)) {
      bits_.CaptureByteCount(block, start);
    } else {
      bits_.Fail();
    }
  }
  // Prediction of DC does not reach across a macroblock that is not intra.
  if (!intra) ResetDcPredictors();
}

void Mpeg2MacroblockReader::SkipMpeg2Macroblock() {
  // The caller checks this macroblock too, and must find no levels from the one before.
  bits_.capture = {};
  ResetDcPredictors();
}

// The middle of the DC range: 128 at precision 0, 1024 at precision 3.
void Mpeg2MacroblockReader::ResetDcPredictors() { dcPredictors_.fill(128 << coding_.intraDcPrecision); }

int Mpeg2MacroblockReader::ReadMpeg2MacroblockType() {
  if (pictureType_ == Mpeg2PictureType::kIntra) return ReadCode<mpeg2::kIntraPictureTypeCodes>(bits_, 0);
  if (pictureType_ == Mpeg2PictureType::kPredicted) return ReadCode<mpeg2::kPredictedPictureTypeCodes>(bits_, 0);
  bits_.Fail();
  return 0;
}

void Mpeg2MacroblockReader::SkipVectors(int motionType) {
  if (motionType != kFieldMotion) return SkipVector(motionType == kDualPrime);
  bits_.FlushBits(1);  // motion_vertical_field_select
  SkipVector(false);
  SkipMpeg2SecondVector();
}

void Mpeg2MacroblockReader::SkipMpeg2SecondVector() {
  bits_.FlushBits(1);  // motion_vertical_field_select
  SkipVector(false);
}

void Mpeg2MacroblockReader::SkipVector(bool dualPrime) {
  for (const int fcode : coding_.forwardFcodes) {
    if (fcode == 0) return bits_.Fail();
    // A nonzero code is followed by fcode - 1 residual bits: two for an fcode of 3, none for 1.
    if (ReadMpeg2MotionCode() != 0) bits_.FlushBits(fcode - 1);
    // dmvector: 0, or 1 and a sign.
    if (dualPrime && bits_.GetBit()) bits_.FlushBits(1);
  }
}

int Mpeg2MacroblockReader::ReadMpeg2MotionCode() {
  const int magnitude = ReadCode<mpeg2::kMotionCodes>(bits_, 0);
  return magnitude == 0 ? 0 : bits_.GetSigned(magnitude);
}

bool Mpeg2MacroblockReader::ReadMpeg2IntraBlock(size_t block) {
  Block& levels = bits_.capture.levels[block];
  // The sum stays in the predictor for the component's next block: 128 with a difference of -3
  // gives 125, from which the next one counts.
  int& predictor = dcPredictors_[ComponentOf(block)];
  predictor += bits_.GetDifferential(IsLuma(block) ? ReadCode<mpeg2::kLumaDcSizeCodes>(bits_, 0)
                                                   : ReadCode<mpeg2::kChromaDcSizeCodes>(bits_, 0));
  levels[0] = static_cast<int16_t>(predictor);
  return coding_.intraVlcFormat ? ReadLevels<mpeg2::kCoefficientCodesOne>(bits_, scan_, 1, levels)
                                : ReadLevels<mpeg2::kCoefficientCodesZero>(bits_, scan_, 1, levels);
}

bool Mpeg2MacroblockReader::ReadMpeg2InterBlock(size_t block) {
  Block& levels = bits_.capture.levels[block];
  // A block cannot end before its first level, so a leading 1 alone stands for a level of one there.
  const bool shortForm = bits_.Accept(1, 1);
  if (shortForm) levels[0] = static_cast<int16_t>(bits_.GetSigned(1));
  return ReadLevels<mpeg2::kCoefficientCodesZero>(bits_, scan_, shortForm ? 1 : 0, levels);
}

}  // namespace hx::decore
