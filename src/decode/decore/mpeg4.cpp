#include "decode/decore/mpeg4.h"

#include "decode/decore/macroblock.h"
#include "decode/decore/render.h"

namespace hx::decore {
namespace {

/// Whether the VOP's data is used up. Its last byte may hold whole macroblocks in front of the stuffing.
bool StartCodeFollows(const BitReader& bits) {
  return bits.ShowBitsByteAligned(23) == 0 && (bits.IsByteAligned() || bits.AtStuffing());
}

void DecodePicture(DecoreState& state, const PictureRoles& roles) {
  MacroblockCursor& cursor = state.cursor;
  const bool bidirectional = state.vop.type == VopType::kBidirectional;
  // Where the reference was not coded, a B-VOP's macroblock takes no bits: it is due even when the data is used up.
  const auto isDue = [&] {
    return (bidirectional && state.notCoded[cursor.row][cursor.column]) || !StartCodeFollows(state.bits);
  };

  cursor.Rewind();
  state.quantiser = state.vop.quantiser;
  MacroblockDecoder decoder(state, roles);
  do {
    bidirectional ? decoder.DecodeBMacroblock() : decoder.DecodeMacroblock();
    ++cursor.number;
  } while (!state.bits.failed() && !cursor.AtEnd() && isDue());
}

/// Decodes an I- or P-VOP over the older reference, which becomes the newest.
void DecodeReference(DecoreState& state) {
  state.referenceToggle = !state.referenceToggle;
  const Picture& picture = state.newestReference();
  if (state.verifying) state.watermarkStatus.tampered = false;
  state.intraPredictors.Reset();
  DecodePicture(state, {picture, state.olderReference(), picture});
  if (state.bits.failed()) state.ReportDecodeError();
  for (size_t component = 0; component < picture.size(); ++component) {
    ExtendEdges(picture[component], component == 0 ? kMargin : kMargin / 2);
  }
}

/// Returns the picture to show.
const Picture& DecodeVop(DecoreState& state) {
  if (!state.vop.coded) return state.newestReference();
  if (state.vop.type == VopType::kBidirectional) {
    DecodePicture(state, {state.workPicture, state.olderReference(), state.newestReference()});
    return state.workPicture;
  }
  DecodeReference(state);
  // In display order a reference waits for the B-VOPs that may follow it in the stream.
  return state.decodeOrder ? state.newestReference() : state.olderReference();
}

}  // namespace

bool DecodeMpeg4Frame(DecoreState& state, const DecoreFrame& frame) {
  BitReader& bits = state.bits;
  bits.Init(frame.data);
  const auto atHeader = [&] {
    return bits.ShowBits(32) == kVideoObjectStartCode || bits.ShowBits(32) == kVopStartCode;
  };
  if (!bits.Seek(atHeader)) return false;
  if (DecodeVolHeader(bits, state.size, state.vol, state.tables) == VolResult::kRefused) return false;
  DecodeGovHeader(bits, state.gov);
  if (!DecodeVopHeader(bits, state.vol, state.vop)) return false;

  RenderPicture(state, DecodeVop(state), frame);
  ++state.pictureCounter;
  return true;
}

}  // namespace hx::decore
