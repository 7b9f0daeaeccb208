#include "decode/decore/mpeg2.h"

#include <bitset>
#include <optional>

#include "decode/decore/mpeg2_codes.h"
#include "decode/decore/mpeg2_macroblock.h"

namespace hx::decore {
namespace {

enum StartCode : uint32_t {
  kPictureStart = 0x100,
  kFirstSlice = 0x101,
  kLastSlice = 0x1AF,
  kUserData = 0x1B2,
  kSequenceHeader = 0x1B3,
  kExtension = 0x1B5,
  kSequenceEnd = 0x1B7,
  kGroupStart = 0x1B8,
};
enum ExtensionId {
  kSequenceExtension = 1,
  kSequenceScalableExtension = 5,
  kPictureCodingExtension = 8,
  kPictureSpatialScalableExtension = 9,
  kPictureTemporalScalableExtension = 10,
};
constexpr int kChroma420 = 1;
constexpr int kFramePicture = 3;
constexpr size_t kHeaderSearchPositions = 128;

// What the headers hold that the levels do not depend on.
constexpr int kSizeBits = 12;
constexpr int kSizeExtensionBits = 2;
constexpr int kSequenceHeaderBits = 62;  // Up to the flags that load the matrices.
constexpr int kSequenceExtensionBits = 44;
constexpr int kProfileAndLevelBits = 8;
constexpr int kChromaFormatBits = 2;
constexpr int kGroupHeaderBits = 27;
constexpr int kCompositeDisplayBits = 20;
constexpr int kSliceExtraInformationBits = 8;

void NextStartCodePrefix(BitReader& bits) {
  bits.Seek([&] { return bits.ShowBits(24) == 1; });
}

void ReadSequenceHeader(BitReader& bits, Mpeg2Coding& coding) {
  coding.size.width = bits.GetBits(kSizeBits);
  coding.size.height = bits.GetBits(kSizeBits);
  bits.FlushBits(kSequenceHeaderBits - 2 * kSizeBits);
  for (int matrix = 0; matrix < 2; ++matrix) bits.FlushBits(bits.GetBit() ? 8 * kBlockSize : 0);
  coding.extended = false;  // Until a sequence extension follows.
}

void ReadSequenceExtension(BitReader& bits, Mpeg2Coding& coding) {
  bits.FlushBits(kProfileAndLevelBits);
  coding.progressiveSequence = bits.GetBit();
  coding.chroma420 = bits.GetBits(kChromaFormatBits) == kChroma420;
  coding.size.width |= bits.GetBits(kSizeExtensionBits) << kSizeBits;
  coding.size.height |= bits.GetBits(kSizeExtensionBits) << kSizeBits;
  bits.FlushBits(kSequenceExtensionBits - kProfileAndLevelBits - 1 - kChromaFormatBits - 2 * kSizeExtensionBits);
  coding.extended = true;
  coding.scalable = false;  // Until a scalable extension follows.
}

void ReadPictureCodingExtension(BitReader& bits, Mpeg2Coding& coding) {
  for (int& fcode : coding.forwardFcodes) fcode = bits.GetBits(4);
  bits.FlushBits(4 + 4);  // the backward f_codes
  coding.intraDcPrecision = bits.GetBits(2);
  coding.framePicture = bits.GetBits(2) == kFramePicture;
  bits.FlushBits(1);  // top_field_first
  coding.framePredFrameDct = bits.GetBit();
  coding.concealmentVectors = bits.GetBit();
  bits.FlushBits(1);  // q_scale_type
  coding.intraVlcFormat = bits.GetBit();
  coding.alternateScan = bits.GetBit();
  bits.FlushBits(3);  // repeat_first_field, chroma_420_type, progressive_frame
  if (bits.GetBit()) bits.FlushBits(kCompositeDisplayBits);
}

/// Reads the extensions and user data after a header. Those that leave the syntax of the macroblocks alone (display,
/// quantiser matrices, copyright, camera parameters, and any yet to come) are skipped to the next start code. Whether
/// a picture coding extension was among them.
bool ReadMpeg2Extensions(BitReader& bits, Mpeg2Coding& coding) {
  for (bool coded = false;;) {
    NextStartCodePrefix(bits);
    if (bits.Accept(kUserData, 32)) continue;
    if (!bits.Accept(kExtension, 32)) return coded;
    switch (bits.GetBits(4)) {
      case kSequenceExtension: ReadSequenceExtension(bits, coding); break;
      case kPictureCodingExtension:
        ReadPictureCodingExtension(bits, coding);
        coded = true;
        break;
      case kSequenceScalableExtension:
      case kPictureSpatialScalableExtension:
      case kPictureTemporalScalableExtension: coding.scalable = true; break;
      default: break;
    }
  }
}

/// Reads up to and including the picture's start code.
bool ReadSequenceHeaders(BitReader& bits, Mpeg2Coding& coding) {
  for (;;) {
    NextStartCodePrefix(bits);
    const uint32_t code = bits.ShowBits(32);
    bits.FlushBits(32);
    switch (code) {
      case kPictureStart: return true;
      case kSequenceEnd: return false;
      case kGroupStart: bits.FlushBits(kGroupHeaderBits); break;
      case kSequenceHeader: ReadSequenceHeader(bits, coding); break;
      default: bits.Fail(); return false;
    }
    ReadMpeg2Extensions(bits, coding);
  }
}

Mpeg2PictureType ReadPictureHeader(BitReader& bits) {
  constexpr int kVectorFieldBits = 4;  // full_pel and f_code, which the coding extension supersedes
  bits.FlushBits(10);                  // temporal_reference
  const auto type = static_cast<Mpeg2PictureType>(bits.GetBits(3));
  bits.FlushBits(16);  // vbv_delay
  if (type == Mpeg2PictureType::kPredicted) bits.FlushBits(kVectorFieldBits);
  if (type == Mpeg2PictureType::kBidirectional) bits.FlushBits(2 * kVectorFieldBits);
  return type;
}

int ReadMacroblockAddressIncrement(BitReader& bits) {
  constexpr int kEscapeIncrement = 33;
  for (int escaped = 0;;) {
    const int value = ReadCode<mpeg2::kAddressIncrementCodes>(bits, kInvalidCode);
    if (value == kInvalidCode) return 1;
    if (value > 0) return escaped + value;
    if (value == kEscape) escaped = std::min(escaped + kEscapeIncrement, kMaxColumns * kMaxRows);
  }
}

/// The address of the slice's first macroblock. Nothing when no slice comes next.
std::optional<int> ReadSliceHeader(BitReader& bits, int columns) {
  NextStartCodePrefix(bits);
  const uint32_t code = bits.ShowBits(32);
  if (code < kFirstSlice || code > kLastSlice) return {};
  bits.FlushBits(32 + 5);  // the start code, quantiser_scale_code
  // intra_slice_flag, with intra_slice and reserved bits, then bytes of extra information, each after a 1.
  if (bits.GetBit()) {
    bits.FlushBits(1 + 7);
    while (bits.GetBit()) bits.FlushBits(kSliceExtraInformationBits);
  }
  return static_cast<int>(code - kFirstSlice) * columns + ReadMacroblockAddressIncrement(bits) - 1;
}

/// The addresses of the macroblocks that a picture's slices have walked.
using Coverage = std::bitset<size_t{kMaxColumns} * kMaxRows>;

/// Walks a slice from the macroblock at `address`. False when the picture ends with it.
bool VerifySlice(DecoreState& state, Mpeg2PictureType type, int address, Coverage& walked) {
  MacroblockCursor& cursor = state.cursor;
  Mpeg2MacroblockReader reader(state.bits, state.mpeg2, type);
  // Slices may repeat addresses, so the cursor's count is what bounds the work.
  for (int pending = 1; address < cursor.count() && !cursor.AtEnd(); ++address, --pending) {
    if (pending == 0) {
      if (state.bits.ShowBits(23) == 0) return true;
      pending = ReadMacroblockAddressIncrement(state.bits);
    }
    pending == 1 ? reader.VerifyMpeg2Macroblock() : reader.SkipMpeg2Macroblock();
    walked.set(static_cast<size_t>(address));
    cursor.Advance();
    state.VerifyMacroblock();
    ++cursor.number;
    if (state.bits.failed()) return true;
  }
  return false;
}

void VerifySlices(DecoreState& state, Mpeg2PictureType type) {
  // After an error every slice stops at its first macroblock. The status keeps the place of the error itself.
  std::optional<WatermarkStatus> firstError;
  Coverage walked;
  while (const std::optional<int> address = ReadSliceHeader(state.bits, state.cursor.columns)) {
    const bool goesOn = VerifySlice(state, type, *address, walked);
    if (state.bits.failed() && !firstError) {
      state.ReportDecodeError();
      firstError = state.watermarkStatus;
    }
    if (!goesOn) break;
  }
  if (firstError) {
    state.watermarkStatus = *firstError;
  } else if (walked.count() < static_cast<size_t>(state.cursor.count())) {
    // Every macroblock of a picture lies in one of its slices: a picture whose slices leave some out is cut short.
    state.bits.Fail();
    state.ReportDecodeError();
  }
}

/// The macroblocks of the sequence's frames, whose rows an interlaced sequence counts in pairs, or those of the
/// buffers until a sequence header comes. Nothing for frames larger than the buffers.
std::optional<MacroblockCursor> FrameMacroblocks(const DecoreState& state) {
  const Mpeg2Coding& coding = state.mpeg2;
  if (coding.size.empty()) {
    return MacroblockCursor{.columns = state.size.width / kMacroblockSide, .rows = state.size.height / kMacroblockSide};
  }
  if (coding.size.width > state.size.width || coding.size.height > state.size.height) return {};
  const int rowsInStep = coding.progressiveSequence ? 1 : 2;
  const int stepHeight = rowsInStep * kMacroblockSide;
  return MacroblockCursor{.columns = (coding.size.width + kMacroblockSide - 1) / kMacroblockSide,
                          .rows = (coding.size.height + stepHeight - 1) / stepHeight * rowsInStep};
}

}  // namespace

bool VerifyMpeg2Picture(DecoreState& state, ByteView data) {
  BitReader& bits = state.bits;
  bits.Init(data);
  const auto atHeader = [&] { return bits.ShowBits(32) == kSequenceHeader || bits.ShowBits(32) == kPictureStart; };
  if (!bits.Seek(atHeader, kHeaderSearchPositions) || !ReadSequenceHeaders(bits, state.mpeg2)) return false;
  const Mpeg2PictureType type = ReadPictureHeader(bits);
  const Mpeg2Coding& coding = state.mpeg2;
  // MPEG-1 has no picture coding extension, and its macroblocks follow other rules. In MPEG-2 it is missing.
  if (!ReadMpeg2Extensions(bits, state.mpeg2)) {
    if (coding.extended) bits.Fail();
    return false;
  }
  // Field pictures, chroma other than 4:2:0 and the layers of scalable coding have macroblocks of other syntax.
  if (!coding.framePicture || !coding.chroma420 || coding.scalable) return false;
  const std::optional<MacroblockCursor> macroblocks = FrameMacroblocks(state);
  if (!macroblocks) return false;

  if (type != Mpeg2PictureType::kBidirectional) {
    state.cursor = *macroblocks;
    state.watermarkStatus.tampered = false;
    VerifySlices(state, type);
  }
  ++state.pictureCounter;
  return true;
}

}  // namespace hx::decore
