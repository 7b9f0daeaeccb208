#include "decode/decore/macroblock.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "decode/decore/block_decoder.h"
#include "decode/decore/motion_compensation.h"
#include "decode/decore/mpeg4_codes.h"

namespace hx::decore {
namespace {

constexpr int kDquant[] = {-1, -2, 1, 2};
constexpr int kAllLumaBlocks = 15;

/// The vectors of one direction from a co-located vector (ISO/IEC 14496-2, 7.6.9.5). `fromPast` and `between` are
/// the distances in time from the past reference to this VOP and to the future reference.
struct DirectScaling {
  MotionVector Forward(MotionVector colocated) const {
    return {Scale(colocated.x, fromPast) + delta.x, Scale(colocated.y, fromPast) + delta.y};
  }
  MotionVector Backward(MotionVector colocated) const {
    const MotionVector forward = Forward(colocated);
    return {delta.x == 0 ? Scale(colocated.x, fromPast - between) : forward.x - colocated.x,
            delta.y == 0 ? Scale(colocated.y, fromPast - between) : forward.y - colocated.y};
  }
  /// Truncates toward zero. The caller keeps `fromPast` within `between`, so the result is no larger than `value`. A
  /// vector of 0 stays 0 whatever the times.
  int Scale(int value, int64_t distance) const { return value == 0 ? 0 : static_cast<int>(value * distance / between); }

  MotionVector delta;
  int64_t fromPast;
  int64_t between;
};

/// Rounds halves up.
int64_t DivideRounded(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  const int64_t remainder = value % divisor;
  return quotient + (2 * remainder >= divisor) - (2 * remainder < -divisor);
}

}  // namespace

void MacroblockDecoder::DecodeMacroblock() {
  MacroblockCursor& cursor = state_.cursor;
  if (state_.verifying) bits_.capture = {};

  // A macroblock that is not coded is an inter macroblock with a zero vector and no blocks.
  Header header;
  bool notCoded = false;
  int mcbpc = 0;
  if (!ReadNotCodedAndMcbpc(notCoded, mcbpc)) return;
  if (!notCoded) ReadHeader(header, mcbpc);

  const MacroblockPlace place = PlaceOf(header);
  if (header.intra()) {
    for (size_t block = 0; block < kBlocks; ++block) {
      DecodeIntraBlock(state_, block, IsCoded(header.pattern, block), header.acPrediction, header.dcHasOwnCode);
      PutBlock(bits_.block, block, place);
    }
  } else {
    state_.intraPredictors.Forget(cursor.column, cursor.row);
    PredictForward(roles_.forward, place, header.forward, state_.vop.roundingControl);
    AddResiduals(header.pattern, place);
  }

  state_.motionVectors.Record(cursor.column, cursor.row, header.forward);
  roles_.quantisers[cursor.row][cursor.column] = static_cast<uint8_t>(state_.quantiser);
  state_.notCoded[cursor.row][cursor.column] = notCoded;
  state_.colocated[cursor.row][cursor.column] = header.forward;
  state_.colocatedInDoubt[cursor.row][cursor.column] = false;
  if (header.type == Type::kInter4V && packetStart_ == cursor.number && cursor.column > 0) {
    NoteVectorThatWritersReadApart();
  }
  cursor.Advance();
  state_.VerifyMacroblock();
}

bool MacroblockDecoder::ReadNotCodedAndMcbpc(bool& notCoded, int& mcbpc) {
  // After stuffing, a P-VOP's macroblock begins again with its not_coded bit.
  const bool predicted = state_.vop.type == VopType::kPredicted;
  do {
    notCoded = predicted && bits_.GetBit();
    if (notCoded) return true;
    mcbpc =
        predicted ? ReadCode<kInterMcbpcCodes>(bits_, kInvalidCode) : ReadCode<kIntraMcbpcCodes>(bits_, kInvalidCode);
  } while (mcbpc == kStuffing);
  return mcbpc != kInvalidCode;
}

void MacroblockDecoder::ReadHeader(Header& header, int mcbpc) {
  header.type = static_cast<Type>(mcbpc >> 2);
  header.acPrediction = header.intra() && bits_.GetBit();
  header.pattern = ReadCbpy(header.intra(), mcbpc & 3);
  // The DC code follows the quantiser of the macroblock before, or this one's in the first of a video packet.
  const int runningQuantiser = state_.quantiser;
  if (header.type == Type::kInterQ || header.type == Type::kIntraQ) ChangeQuantiser(kDquant[bits_.GetBits(2)]);
  header.dcHasOwnCode =
      (std::exchange(noneCodedInPacket_, false) ? state_.quantiser : runningQuantiser) < state_.vop.intraDcCodeBelow;
  if (state_.vol.interlaced) {
    header.fieldDct = (header.intra() || header.pattern != 0) && bits_.GetBit();
    if ((header.type == Type::kInter || header.type == Type::kInterQ) && bits_.GetBit()) {
      ReadFieldReferences(header.forward);
    }
  }
  if (header.type == Type::kInter4V) header.forward.kind = Motion::Kind::kFourVectors;
  if (!header.intra()) ReadVectors(header.forward);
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
    const MotionVector predictor = state_.motionVectors.PredictMotionVector(fields ? 0 : i, cursor.column, cursor.row,
                                                                            motion, NeighboursInPacket());
    motion.vectors[i] = DecodeMotionVector(bits_, state_.vop.fcodeForward, predictor, fields);
  }
}

void MacroblockDecoder::DecodeBMacroblock() {
  MacroblockCursor& cursor = state_.cursor;
  if (cursor.column == 0) forwardPredictors_ = backwardPredictors_ = {};

  // Where the future reference did not code it, the macroblock is copied from the past one.
  Header header{.type = Type::kForward};
  if (!state_.notCoded[cursor.row][cursor.column]) ReadBHeader(header);

  const MacroblockPlace place = PlaceOf(header);
  const bool forward = header.type != Type::kBackward;
  if (forward) PredictForward(roles_.forward, place, header.forward, false);
  if (header.type != Type::kForward) PredictBackward(roles_.backward, place, header.backward, forward);
  AddResiduals(header.pattern, place);
  roles_.quantisers[cursor.row][cursor.column] = static_cast<uint8_t>(state_.quantiser);
  cursor.Advance();
}

void MacroblockDecoder::ReadBHeader(Header& header) {
  header.type = Type::kDirect;
  if (bits_.GetBit()) return DeriveDirectMotion(header, {});  // MODB 1
  const bool hasPattern = !bits_.GetBit();
  header.type = ReadBType();
  if (hasPattern) header.pattern = bits_.GetBits(kBlocks);
  const bool direct = header.type == Type::kDirect;
  if (!direct && header.pattern != 0 && bits_.GetBit()) ChangeQuantiser(bits_.GetBit() ? 2 : -2);
  header.fieldDct = state_.vol.interlaced && header.pattern != 0 && bits_.GetBit();

  if (direct) {
    const int x = ReadMotionCode(bits_);
    return DeriveDirectMotion(header, {x, ReadMotionCode(bits_)});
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

void MacroblockDecoder::DeriveDirectMotion(Header& header, MotionVector delta) {
  const MacroblockCursor& cursor = state_.cursor;
  const Motion& colocated = state_.colocated[cursor.row][cursor.column];
  const int64_t past = state_.olderReference().time;
  const int64_t future = state_.newestReference().time;
  const int64_t now = state_.clock.vop;
  Motion& forward = header.forward;
  Motion& backward = header.backward;
  // Times in between the references, which a stream of consistent times has, keep the scaled vectors in range. A
  // macroblock that did not move needs none.
  const bool moved =
      std::ranges::any_of(colocated.vectors, [](MotionVector vector) { return vector != MotionVector{}; });
  const auto isBetween = [moved](int64_t fromPast, int64_t between) {
    return !moved || (fromPast > 0 && fromPast < between);
  };

  // A B-VOP that is not shown between its references belongs to no stream that an encoder writes, and vectors that
  // writers read apart give no picture that all of them mean: such a VOP is refused.
  if (colocated.kind != Motion::Kind::kFields) {
    if (!isBetween(now - past, future - past) || state_.colocatedInDoubt[cursor.row][cursor.column]) {
      refused_ = true;
      return;
    }
    const DirectScaling scaling{delta, now - past, future - past};
    forward.kind = backward.kind = Motion::Kind::kFourVectors;
    for (size_t block = 0; block < kLumaBlocks; ++block) {
      const MotionVector vector = colocated.vectors[colocated.kind == Motion::Kind::kFrame ? 0 : block];
      forward.vectors[block] = scaling.Forward(vector);
      backward.vectors[block] = scaling.Backward(vector);
    }
    return;
  }

  // Each field counts its distances in fields, which the top one leads or follows (ISO/IEC 14496-2, 7.6.9.5.2).
  const int64_t period = std::max(state_.clock.framePeriod, int64_t{1});
  const auto frames = [period](int64_t time) { return DivideRounded(time, period); };
  forward.kind = backward.kind = Motion::Kind::kFields;
  for (size_t field = 0; field < forward.vectors.size() / 2; ++field) {
    const bool fromBottom = colocated.fromBottomField[field];
    const int order =
        state_.vop.topFieldFirst ? static_cast<int>(field) - fromBottom : fromBottom - static_cast<int>(field);
    const int64_t fromPast = 2 * (frames(now) - frames(past)) + order;
    const int64_t between = 2 * (frames(future) - frames(past)) + order;
    if (!isBetween(fromPast, between)) {
      refused_ = true;
      return;
    }
    const DirectScaling scaling{delta, fromPast, between};
    // Field vectors are kept in frame lines.
    const MotionVector vector{colocated.vectors[field].x, colocated.vectors[field].y / 2};
    const MotionVector ahead = scaling.Forward(vector);
    const MotionVector back = scaling.Backward(vector);
    forward.vectors[field] = {ahead.x, 2 * ahead.y};
    backward.vectors[field] = {back.x, 2 * back.y};
    forward.fromBottomField[field] = fromBottom;
    backward.fromBottomField[field] = field == 1;
  }
}

void MacroblockDecoder::NoteVectorThatWritersReadApart() {
  // libavcodec's encoder and decoder, as they predict the third vector of a packet's first macroblock, store zero as
  // the last vector of the macroblock to its left, and direct mode reads that. The standard keeps the vector.
  const MacroblockCursor& cursor = state_.cursor;
  Motion& left = state_.colocated[cursor.row][cursor.column - 1];
  MotionVector& last = left.vectors.back();
  if (left.kind != Motion::Kind::kFourVectors || last == MotionVector{}) return;
  if (state_.vol.zeroesVectorBeforePackets) {
    last = {};
  } else {
    state_.colocatedInDoubt[cursor.row][cursor.column - 1] = true;
  }
}

void MacroblockDecoder::ReadFieldReferences(Motion& motion) {
  motion.kind = Motion::Kind::kFields;
  for (bool& bottom : motion.fromBottomField) bottom = bits_.GetBit();
}

void MacroblockDecoder::ChangeQuantiser(int change) {
  state_.quantiser = std::clamp(state_.quantiser + change, kMinQuantiser, kMaxQuantiser);
}

bool MacroblockDecoder::StartVideoPacket() {
  MacroblockCursor& cursor = state_.cursor;
  VideoPacketHeader packet;
  // Macroblocks that take no bits cannot be told apart from the packet that follows them, so the packet may begin
  // with any of those just before the cursor. A packet may hold nothing but those, and then one header follows
  // another at once.
  int earliest = cursor.number;
  while (earliest > packetStart_ + 1 && TakesNoBits(earliest - 1)) --earliest;
  if (!DecodeVideoPacketHeader(bits_, state_.vol, state_.vop, cursor.count(), packet) ||
      packet.macroblockNumber < std::max(earliest, packetStart_ + 1) || packet.macroblockNumber > cursor.number) {
    return false;
  }
  state_.quantiser = packet.quantiser;
  packetStart_ = packet.macroblockNumber;
  noneCodedInPacket_ = true;
  // Only a row's start clears the bottom fields' predictors.
  forwardPredictors_[0] = backwardPredictors_[0] = {};
  // Those that lie to the left, above left or above a macroblock of the packet.
  for (int number = std::max(0, cursor.number - cursor.columns - 1); number < cursor.number; ++number) {
    state_.intraPredictors.Forget(number % cursor.columns, number / cursor.columns);
  }
  return true;
}

bool MacroblockDecoder::TakesNoBits(int number) const {
  const MacroblockCursor& cursor = state_.cursor;
  return state_.vop.type == VopType::kBidirectional &&
         state_.notCoded[number / cursor.columns][number % cursor.columns];
}

Neighbours MacroblockDecoder::NeighboursInPacket() const {
  const MacroblockCursor& cursor = state_.cursor;
  const int above = cursor.number - cursor.columns;
  return {.left = cursor.column > 0 && cursor.number - 1 >= packetStart_,
          .above = cursor.row > 0 && above >= packetStart_,
          .aboveRight = cursor.row > 0 && cursor.column + 1 < cursor.columns && above + 1 >= packetStart_};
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
