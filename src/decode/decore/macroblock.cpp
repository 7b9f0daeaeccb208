#include "decode/decore/macroblock.h"

#include <algorithm>

#include "decode/decore/block_decoder.h"
#include "decode/decore/motion_compensation.h"
#include "decode/decore/mpeg4_codes.h"

namespace hx::decore {
namespace {

constexpr int kDquant[] = {-1, -2, 1, 2};
constexpr int kAllLumaBlocks = 15;

}  // namespace

void MacroblockDecoder::DecodeMacroblock() {
  MacroblockCursor& cursor = state_.cursor;
  if (state_.verifying) bits_.capture = {};

  // A macroblock that is not coded is an inter macroblock with a zero vector and no blocks.
  Header header;
  const bool notCoded = state_.vop.type == VopType::kPredicted && bits_.GetBit();
  if (!notCoded && !ReadHeader(header)) return;

  const MacroblockPlace place = PlaceOf(header);
  if (header.intra()) {
    for (size_t block = 0; block < kBlocks; ++block) {
      DecodeIntraBlock(state_, block, IsCoded(header.pattern, block), header.acPrediction);
      PutBlock(bits_.block, block, place);
    }
  } else {
    state_.intraPredictors.Forget(cursor.column, cursor.row);
    PredictForward(roles_.forward, place, header.forward, state_.vop.roundingControl);
    AddResiduals(header.pattern, place);
  }

  state_.motionVectors.Record(cursor.column, cursor.row, header.forward);
  state_.quantisers[cursor.row][cursor.column] = static_cast<uint8_t>(state_.quantiser);
  state_.notCoded[cursor.row][cursor.column] = notCoded;
  cursor.Advance();
  state_.VerifyMacroblock();
}

/// False for an invalid MCBPC, after which nothing can be read.
bool MacroblockDecoder::ReadHeader(Header& header) {
  const std::optional<int> mcbpc = ReadMcbpc();
  if (!mcbpc) return false;
  header.type = static_cast<Type>(*mcbpc >> 2);
  header.acPrediction = header.intra() && bits_.GetBit();
  header.pattern = ReadCbpy(header.intra(), *mcbpc & 3);
  if (header.type == Type::kInterQ || header.type == Type::kIntraQ) ChangeQuantiser(kDquant[bits_.GetBits(2)]);
  if (state_.vol.interlaced) {
    header.fieldDct = (header.intra() || header.pattern != 0) && bits_.GetBit();
    if ((header.type == Type::kInter || header.type == Type::kInterQ) && bits_.GetBit()) {
      ReadFieldReferences(header.forward);
    }
  }
  if (header.type == Type::kInter4V) header.forward.kind = Motion::Kind::kFourVectors;
  if (!header.intra()) ReadVectors(header.forward);
  return true;
}

std::optional<int> MacroblockDecoder::ReadMcbpc() {
  int value = kStuffing;
  while (value == kStuffing) {
    value = state_.vop.type == VopType::kIntra ? ReadCode<kIntraMcbpcCodes>(bits_, kInvalidCode)
                                               : ReadCode<kInterMcbpcCodes>(bits_, kInvalidCode);
  }
  return value == kInvalidCode ? std::nullopt : std::optional(value);
}

int MacroblockDecoder::ReadCbpy(bool intra, int chromaPattern) {
  const int luma = ReadCode<kCbpyCodes>(bits_, kInvalidCode);
  // The picture ends with this macroblock, which is finished with every block coded.
  if (luma == kInvalidCode) return kAllBlocks;
  return (intra ? luma : kAllLumaBlocks - luma) << 2 | chromaPattern;
}

void MacroblockDecoder::ReadVectors(Motion& motion) {
  const MacroblockCursor& cursor = state_.cursor;
  const bool fields = motion.kind == Motion::Kind::kFields;
  const size_t count = motion.kind == Motion::Kind::kFourVectors ? kLumaBlocks : fields ? 2 : 1;
  for (size_t i = 0; i < count; ++i) {
    const MotionVector predictor =
        state_.motionVectors.PredictMotionVector(fields ? 0 : i, cursor.column, cursor.row, motion);
    motion.vectors[i] = DecodeMotionVector(bits_, state_.vop.fcodeForward, predictor, fields);
  }
}

void MacroblockDecoder::DecodeBMacroblock() {
  MacroblockCursor& cursor = state_.cursor;
  if (cursor.column == 0) forwardPredictors_ = backwardPredictors_ = {};

  Header header{.type = Type::kForward};
  if (!state_.notCoded[cursor.row][cursor.column]) ReadBHeader(header);

  const MacroblockPlace place = PlaceOf(header);
  const bool forward = header.type != Type::kBackward;
  if (forward) PredictForward(roles_.forward, place, header.forward, false);
  if (header.type != Type::kForward) PredictBackward(roles_.backward, place, header.backward, forward);
  AddResiduals(header.pattern, place);
  cursor.Advance();
}

void MacroblockDecoder::ReadBHeader(Header& header) {
  header.type = Type::kDirect;
  if (bits_.GetBit()) return;  // MODB 1
  const bool hasPattern = !bits_.GetBit();
  header.type = ReadBType();
  if (hasPattern) header.pattern = bits_.GetBits(kBlocks);
  const bool direct = header.type == Type::kDirect;
  if (!direct && header.pattern != 0 && bits_.GetBit()) ChangeQuantiser(bits_.GetBit() ? 2 : -2);
  header.fieldDct = state_.vol.interlaced && header.pattern != 0 && bits_.GetBit();

  if (direct) {
    // Direct mode predicts with zero vectors, so its delta vector has no use.
    ReadMotionCode(bits_);
    ReadMotionCode(bits_);
    return;
  }
  const bool forward = header.type != Type::kBackward;
  const bool backward = header.type != Type::kForward;
  if (state_.vol.interlaced && bits_.GetBit()) {
    if (forward) ReadFieldReferences(header.forward);
    if (backward) ReadFieldReferences(header.backward);
  }
  if (forward) DecodeBMotionVector(header.forward, state_.vop.fcodeForward, forwardPredictors_);
  if (backward) DecodeBMotionVector(header.backward, state_.vop.fcodeBackward, backwardPredictors_);
}

MacroblockDecoder::Type MacroblockDecoder::ReadBType() {
  for (const Type type : {Type::kDirect, Type::kInterpolated, Type::kBackward, Type::kForward}) {
    if (bits_.GetBit()) return type;
  }
  bits_.Fail();
  return Type::kForward;
}

void MacroblockDecoder::DecodeBMotionVector(Motion& motion, int fcode, RunningPredictors& predictors) {
  const bool fields = motion.kind == Motion::Kind::kFields;
  predictors[0] = DecodeMotionVector(bits_, fcode, predictors[0], fields);
  predictors[1] = fields ? DecodeMotionVector(bits_, fcode, predictors[1], true) : predictors[0];
  motion.vectors = {predictors[0], predictors[1]};
}

void MacroblockDecoder::ReadFieldReferences(Motion& motion) {
  motion.kind = Motion::Kind::kFields;
  for (bool& bottom : motion.fromBottomField) bottom = bits_.GetBit();
}

void MacroblockDecoder::ChangeQuantiser(int change) {
  state_.quantiser = std::clamp(state_.quantiser + change, kMinQuantiser, kMaxQuantiser);
}

MacroblockPlace MacroblockDecoder::PlaceOf(const Header& header) const {
  return {roles_.destination, state_.cursor.column, state_.cursor.row, header.fieldDct};
}

void MacroblockDecoder::AddResiduals(int pattern, const MacroblockPlace& place) {
  if (pattern == 0) return;
  for (size_t block = 0; block < kBlocks; ++block) {
    if (!IsCoded(pattern, block)) continue;
    DecodeInterBlock(state_, block);
    AddBlock(bits_.block, block, place);
  }
}

}  // namespace hx::decore
