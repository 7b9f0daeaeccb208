#pragma once

#include <cstdint>
#include <optional>

#include "decode/decore/bitstream.h"
#include "decode/decore/conversion.h"
#include "decode/decore/deblock.h"
#include "decode/decore/decore.h"
#include "decode/decore/intra_prediction.h"
#include "decode/decore/jpeg_codes.h"
#include "decode/decore/motion_vectors.h"
#include "decode/decore/mpeg4_headers.h"
#include "decode/decore/picture.h"
#include "decode/decore/watermark.h"

namespace hx::decore {

/// Walks a picture's macroblocks in raster order. The number is counted apart, because the watermark check falls
/// between the two steps.
struct MacroblockCursor {
  void Rewind() { number = column = row = 0; }
  void Advance() {
    if (++column < columns) return;
    column = 0;
    ++row;
  }
  int count() const { return columns * rows; }
  bool AtEnd() const { return number >= count(); }

  int columns = 0;
  int rows = 0;
  int number = 0;
  int column = 0;
  int row = 0;
};

/// What Motion JPEG keeps from frame to frame: the tables last loaded, or the typical ones for Huffman codes.
struct JpegSettings {
  std::array<Matrix, 4> quantisation{};
  std::array<bool, 4> loaded{};  ///< Of each quantisation table.
  std::array<HuffmanTable, 2> dcTables{jpeg::kLumaDc, jpeg::kChromaDc};
  std::array<HuffmanTable, 2> acTables{jpeg::kLumaAc, jpeg::kChromaAc};
  int restartInterval = 0;  ///< In MCUs; 0 for none.
};

/// The MPEG-2 extensions in hand, as far as they change the syntax.
struct Mpeg2Coding {
  // Of the sequence.
  Size size;              ///< Of its frames; empty until a sequence header comes.
  bool extended = false;  ///< It has a sequence extension, so it is MPEG-2, not MPEG-1.
  bool progressiveSequence = true;
  bool chroma420 = true;
  bool scalable = false;
  // Of the picture.
  std::array<int, 2> forwardFcodes{};  ///< Horizontal, vertical.
  int intraDcPrecision = 0;
  bool framePicture = false;
  bool framePredFrameDct = false;
  bool concealmentVectors = false;
  bool intraVlcFormat = false;
  bool alternateScan = false;
};

/// An I- or P-VOP, kept for the VOPs that are predicted from it.
struct ReferencePicture {
  Picture picture;
  QuantiserMap quantisers{};
  Size size;  ///< Of the layer that it was decoded in; empty before the first.
  /// Whether it holds a picture whose whole chain of references was decoded, from an I-VOP on.
  bool decoded = false;
  /// Whether its decoding, or that of a picture that it was predicted from, stopped on an error.
  bool damaged = false;
  int64_t time = 0;  ///< When it is shown, in ticks of the layer's clock.
};

/// The time bases of MPEG-4 VOPs, in whole seconds.
struct VopClock {
  int64_t older = 0;   ///< What B-VOPs count from: that of the reference before the newest, or of a group.
  int64_t newest = 0;  ///< What the next I- or P-VOP counts from.
  int64_t vop = 0;     ///< When the VOP in hand is shown, in ticks of the layer's clock.
  /// What a field counts as half of, for a B-VOP. The layer's fixed rate, or else the shortest step seen.
  int64_t framePeriod = 0;
  int64_t shortestStep = 0;  ///< Between a B-VOP and one of its references; 0 before the first.
};

/// Everything that one decoder remembers. It lives in the caller's memory and is never destroyed.
struct DecoreState {
  ReferencePicture& newestReference() { return references[referenceToggle]; }
  ReferencePicture& olderReference() { return references[!referenceToggle]; }
  const ReferencePicture& newestReference() const { return references[referenceToggle]; }

  /// Checks the captured macroblock, once the cursor's column has moved past it.
  void VerifyMacroblock() {
    if (!verifying) return;
    verifier.CheckMacroblock(cursor.number, cursor.column, bits.capture, watermarkStatus);
    watermarkStatus.picture = pictureCounter;
  }

  /// A picture that cannot be read to its end counts as tampered with.
  void ReportDecodeError() { watermarkStatus = {true, pictureCounter, static_cast<uint32_t>(cursor.number), true}; }

  DecoreTables& tables;
  DecoreBitstream& bits;
  Mode mode;
  Size size;  ///< Of the buffers. A layer may show less.
  bool decodeOrder;

  MacroblockCursor cursor;
  uint32_t pictureCounter = 0;

  Picture workPicture;  ///< Buffer A: B-VOPs and JPEG pictures.
  QuantiserMap workQuantisers{};
  /// A B-VOP in the work buffer that the next frame shows first, since its own frame showed another picture.
  struct WaitingPicture {
    Size size;
    bool damaged = false;  ///< As a reference's, which the frame that shows it reports.
  };
  std::optional<WaitingPicture> waitingWorkPicture;
  std::array<ReferencePicture, 2> references;  ///< Buffers B and C.
  bool referenceToggle = true;
  Picture display;
  Size shownSize;  ///< Of the picture that the last frame showed, or would have shown without rendering.
  OutputConversion output;
  uint32_t filterFlags = 0;  ///< 0 while post-processing is off.

  VolHeader vol;
  GovHeader gov;
  VopHeader vop;
  VopClock clock;
  int quantiser = kMinQuantiser;
  IntraPredictors intraPredictors;
  MotionVectorStore motionVectors;
  // Of the last I- or P-VOP, for the B-VOPs that follow it.
  bool notCoded[kMaxRows][kMaxColumns]{};
  Motion colocated[kMaxRows][kMaxColumns]{};
  /// Where writers disagree on the co-located vectors: direct mode cannot tell which picture is meant.
  bool colocatedInDoubt[kMaxRows][kMaxColumns]{};

  JpegSettings jpeg;
  Mpeg2Coding mpeg2;

  bool verifying = false;
  WatermarkVerifier verifier;
  WatermarkStatus watermarkStatus;
};

}  // namespace hx::decore
