#include "decode/decore/mpeg4.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "decode/decore/macroblock.h"
#include "decode/decore/render.h"

namespace hx::decore {
namespace {

/// Whether the VOP's data is used up. Its last byte may hold whole macroblocks in front of the stuffing.
bool StartCodeFollows(const BitReader& bits) {
  return bits.ShowBitsByteAligned(23) == 0 && (bits.IsByteAligned() || bits.AtStuffing());
}

/// A reference and the B-VOP packed after it.
constexpr int kMaxVopsInFrame = 2;

int InMacroblocks(int side) { return (side + kMacroblockSide - 1) / kMacroblockSide; }

/// The part of a buffer that the layer's macroblocks take. Its edges are those that prediction extends, also where the
/// layer ends inside its last macroblocks.
Picture LayerOf(const DecoreState& state, const Picture& buffer) {
  return Crop(buffer, state.cursor.columns * kMacroblockSide, state.cursor.rows * kMacroblockSide);
}

/// False when the VOP is refused. An error in its data only sets the reader's flag.
bool DecodePicture(DecoreState& state, const PictureRoles& roles) {
  MacroblockCursor& cursor = state.cursor;
  DecoreBitstream& bits = state.bits;
  const bool bidirectional = state.vop.type == VopType::kBidirectional;
  cursor.Rewind();
  state.quantiser = state.vop.quantiser;
  MacroblockDecoder decoder(state, roles);
  // A macroblock that takes no bits is due even when the data is used up, and no packet marker can stand before it.
  // The VOP header begins the first packet.
  const auto isDue = [&] { return decoder.TakesNoBits(cursor.number) || !StartCodeFollows(bits); };
  do {
    const bool packetMayBegin = cursor.number > 0 && !decoder.TakesNoBits(cursor.number);
    while (packetMayBegin && AtResyncMarker(bits, state.vop)) {
      if (!decoder.StartVideoPacket()) {
        bits.Fail();
        return true;
      }
    }
    bidirectional ? decoder.DecodeBMacroblock() : decoder.DecodeMacroblock();
    ++cursor.number;
  } while (!bits.failed() && !decoder.refused() && !cursor.AtEnd() && isDue());
  // Data that ends before the last macroblock, or a start code before it, leaves the picture cut short.
  if (!decoder.refused() && !cursor.AtEnd()) bits.Fail();
  return !decoder.refused();
}

/// Decodes an I- or P-VOP over the older reference, which becomes the newest. False when a P-VOP has no reference.
bool DecodeReference(DecoreState& state) {
  if (state.vop.type != VopType::kIntra && !state.newestReference().decoded) return false;
  state.referenceToggle = !state.referenceToggle;
  ReferencePicture& reference = state.newestReference();
  const Picture picture = LayerOf(state, reference.picture);
  const Picture forward = LayerOf(state, state.olderReference().picture);
  if (state.verifying) state.watermarkStatus.tampered = false;
  state.intraPredictors.Reset();
  // Only direct mode, which these VOPs lack, is ever refused.
  DecodePicture(state, {picture, forward, picture, reference.quantisers});
  if (state.bits.failed()) state.ReportDecodeError();
  reference.damaged = state.bits.failed() || (state.vop.type != VopType::kIntra && state.olderReference().damaged);
  for (size_t component = 0; component < picture.size(); ++component) {
    ExtendEdges(picture[component], component == 0 ? kMargin : kMargin / 2);
  }
  reference.decoded = true;
  reference.size = state.vol.size;
  reference.time = state.clock.vop;
  return true;
}

/// Sets the time bases by the VOP's, and the time when it is shown.
void AdvanceClock(DecoreState& state, bool afterGroup) {
  VopClock& clock = state.clock;
  const VopHeader& vop = state.vop;
  if (afterGroup) clock.newest = state.gov.seconds;
  int64_t base = clock.older + vop.secondsElapsed;
  if (vop.type != VopType::kBidirectional) {
    clock.older = clock.newest;
    base = clock.newest += vop.secondsElapsed;
  }
  clock.vop = base * std::max(state.vol.timeIncrementResolution, 1) + vop.timeIncrement;
  if (vop.type != VopType::kBidirectional) return;

  clock.framePeriod = state.vol.fixedTimeIncrement;
  if (clock.framePeriod > 0) return;
  for (const int64_t step : {clock.vop - state.olderReference().time, state.newestReference().time - clock.vop}) {
    if (step > 0 && (clock.shortestStep == 0 || step < clock.shortestStep)) clock.shortestStep = step;
  }
  clock.framePeriod = clock.shortestStep;
}

struct Shown {
  const Picture& picture;
  const QuantiserMap& quantisers;
  Size size;
  bool damaged;  ///< As a reference's.
};

/// A reference keeps the size of its layer, which the layer of a later VOP may have changed.
Shown ShowReference(const DecoreState& state, const ReferencePicture& reference) {
  return {reference.picture, reference.quantisers, reference.size.empty() ? state.vol.size : reference.size,
          reference.damaged};
}

/// The picture to show, if the VOP could be decoded.
std::optional<Shown> DecodeVop(DecoreState& state) {
  const ReferencePicture& newest = state.newestReference();
  if (!state.vop.coded) {
    // A B-VOP without data repeats the picture before it, which its caller still has: the newest reference would
    // come before its time. So it gives no picture.
    if (!newest.decoded || state.vop.type == VopType::kBidirectional) return {};
    // Writers that pack a B-VOP into the frame of the reference before it keep a frame for each picture with a VOP
    // like this one, at the newest reference's own time. That reference is shown when the next one comes.
    if (state.clock.vop == newest.time) return {};
    return ShowReference(state, newest);
  }
  if (state.vop.type == VopType::kBidirectional) {
    if (!newest.decoded || !state.olderReference().decoded) return {};
    const Picture destination = LayerOf(state, state.workPicture);
    if (!DecodePicture(state, {destination, LayerOf(state, state.olderReference().picture),
                               LayerOf(state, newest.picture), state.workQuantisers})) {
      return {};
    }
    // No watermark check sees a B-VOP, so its errors are told here.
    if (state.bits.failed()) state.ReportDecodeError();
    return Shown{state.workPicture, state.workQuantisers, state.vol.size,
                 state.bits.failed() || newest.damaged || state.olderReference().damaged};
  }
  if (!DecodeReference(state)) return {};
  // In display order a reference waits for the B-VOPs that may follow it in the stream.
  return ShowReference(state, state.decodeOrder ? state.newestReference() : state.olderReference());
}

/// After a reference that could not be decoded, nothing can be predicted until the next I-VOP.
void ForgetReferences(DecoreState& state) {
  for (ReferencePicture& reference : state.references) reference.decoded = false;
}

/// Reads the headers that come next, up to and including a VOP's, and decodes that VOP. Nothing when there is no
/// VOP, it is refused, or it gives no picture.
std::optional<Shown> DecodeNextVop(DecoreState& state) {
  BitReader& bits = state.bits;
  const Size layer = state.vol.size;
  const VolResult vol = DecodeVolHeader(bits, state.size, state.vol, state.tables);
  // Nor can pictures of another size.
  if (vol == VolResult::kRefused || (vol == VolResult::kRead && state.vol.size != layer)) ForgetReferences(state);
  if (vol == VolResult::kRefused) return {};
  state.cursor.columns = InMacroblocks(state.vol.size.width);
  state.cursor.rows = InMacroblocks(state.vol.size.height);
  const bool afterGroup = DecodeGovHeader(bits, state.gov);
  const bool vopFollows = bits.ShowBitsByteAligned(32) == kVopStartCode;
  if (!DecodeVopHeader(bits, state.vol, state.vop)) {
    // Headers that no VOP follows stood before one that was lost, which may have been a reference.
    const bool lostAfterHeaders = !vopFollows && (vol == VolResult::kRead || afterGroup);
    if (lostAfterHeaders || (vopFollows && state.vop.type != VopType::kBidirectional)) ForgetReferences(state);
    return {};
  }
  AdvanceClock(state, afterGroup);

  std::optional<Shown> shown = DecodeVop(state);
  // A group whose link is broken follows a splice: the B-VOPs after its I-VOP refer to a picture of the other stream.
  if (afterGroup && state.gov.brokenLink && state.vop.type == VopType::kIntra) state.olderReference().decoded = false;
  return shown;
}

bool AtHeader(const BitReader& bits) {
  const uint32_t code = bits.ShowBits(32);
  return code == kVideoObjectStartCode || IsLayerStartCode(code) || code == kGovStartCode || code == kVopStartCode;
}

}  // namespace

bool DecodeMpeg4Frame(DecoreState& state, const DecoreFrame& frame) {
  BitReader& bits = state.bits;
  bits.Init(frame.data);
  if (!bits.Seek([&] { return AtHeader(bits); })) {
    // Data without a header up to a VOP is what is left of a frame that may have held a reference. An empty frame,
    // which some containers store for a picture shown again, has lost nothing.
    if (!frame.data.empty()) ForgetReferences(state);
    return false;
  }
  // The B-VOP that the frame before decoded after its own picture comes first.
  const std::optional<DecoreState::WaitingPicture> waiting = std::exchange(state.waitingWorkPicture, std::nullopt);
  bool rendered = waiting.has_value();
  // A picture shown from damaged data, or predicted from such a picture, is reported by the frame that shows it.
  bool damagedShown = waiting && waiting->damaged;
  if (waiting) RenderPicture(state, state.workPicture, state.workQuantisers, waiting->size, frame);
  // A frame may hold further VOPs, as writers that pack a B-VOP with the reference before it store them. A frame
  // shows one picture: a B-VOP decoded after it waits in the work buffer for the next frame. More VOPs than packing
  // needs are not decoded, since each could cost a whole picture's work, and the frame counts as damaged.
  int vops = 0;
  bool lost = false;
  do {
    if (++vops > kMaxVopsInFrame) {
      bits.Fail();
      break;
    }
    const std::optional<Shown> shown = DecodeNextVop(state);
    if (!shown) break;
    ++state.pictureCounter;
    if (!rendered) {
      RenderPicture(state, shown->picture, shown->quantisers, shown->size, frame);
      rendered = true;
      damagedShown = shown->damaged;
    } else if (&shown->picture == &state.workPicture && !state.waitingWorkPicture) {
      state.waitingWorkPicture = {shown->size, shown->damaged};
    } else {
      // Only one B-VOP can wait, and a reference's buffer is the next reference's: the frame loses this picture, as
      // where the frame that would have shown the waiting one is missing. A VOP without data only repeats a reference,
      // which comes in its turn.
      lost = lost || state.vop.coded;
    }
    bits.NextStartCode();
  } while (!bits.failed() && AtHeader(bits));
  if (damagedShown || lost) bits.Fail();
  // The status is how a check of the stream learns of it.
  if (lost) state.ReportDecodeError();
  return rendered;
}

}  // namespace hx::decore
