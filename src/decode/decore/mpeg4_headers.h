#pragma once

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "decode/decore/bitstream.h"
#include "decode/decore/block.h"

// The headers of MPEG-4 part 2 video (ISO/IEC 14496-2, 6.2). Fields that decoding does not need are read past.

namespace hx::decore {

inline constexpr uint32_t kVideoObjectStartCode = 0x100;
/// With the layer's number in its last four bits.
inline constexpr uint32_t kLayerStartCode = 0x120;
inline constexpr int kLayerIdBits = 4;
inline constexpr uint32_t kGovStartCode = 0x1B3;
inline constexpr uint32_t kVopStartCode = 0x1B6;

inline constexpr int kMinQuantiser = 1;
inline constexpr int kMaxQuantiser = 31;

/// The tables that a stream can change. The code tables and scans are constants that all decoders share.
struct DecoreTables {
  Matrix intraMatrix;
  Matrix interMatrix;
};

/// Sets the standard's default matrices.
void BuildDecoderTables(DecoreTables& tables);

/// The video object layer. The defaults serve VOPs that come before any layer header.
struct VolHeader {
  /// False for a layer that needs a tool which this decoder lacks, or is too large for it. Its VOPs are refused.
  bool supported = true;
  int version = 1;
  int timeIncrementResolution = 15;
  Size size;
  /// The shape of a sample, width to height, as the layer states it; 0:0 for none, or one that is reserved.
  Ratio sampleAspect;
  bool interlaced = false;
  int quantPrecision = 5;
  bool mpegQuantisation = false;
  /// In increments of the time; 0 when the rate is not fixed.
  int fixedTimeIncrement = 0;
  /// Whether the layer's writer, which names itself in its user data, reads the last vector of a four-vector
  /// macroblock as zero in direct mode where the macroblock to its right begins a video packet with four vectors.
  bool zeroesVectorBeforePackets = false;
};

struct GovHeader {
  /// Whole seconds, from the hours, minutes and seconds of the time code.
  int seconds = 0;
  bool closed = false;
  bool brokenLink = false;
};

enum class VopType { kIntra, kPredicted, kBidirectional, kSprite };

struct VopHeader {
  /// The resync marker's length in bits.
  int ResyncMarkerBits() const;

  VopType type = VopType::kIntra;
  /// Whole seconds since the time base that the VOP refers to.
  int secondsElapsed = 0;
  int timeIncrement = 0;
  bool coded = false;
  bool roundingControl = false;
  /// Intra DC levels have a code of their own while the quantiser is below this; else they are coefficients.
  int intraDcCodeBelow = kMaxQuantiser + 1;
  bool topFieldFirst = false;
  bool alternateVerticalScan = false;
  int quantiser = kMinQuantiser;
  int fcodeForward = 1;
  int fcodeBackward = 1;
};

/// What a resync marker starts.
struct VideoPacketHeader {
  int macroblockNumber = 0;
  int quantiser = kMinQuantiser;
};

enum class VolResult { kRead, kAbsent, kRefused };

constexpr bool IsLayerStartCode(uint32_t code) { return code >> kLayerIdBits == kLayerStartCode >> kLayerIdBits; }

/// Reads the video object header and its layer, or the layer alone, if they come next. A layer larger than `limit` is
/// refused.
VolResult DecodeVolHeader(BitReader& bits, Size limit, VolHeader& vol, DecoreTables& tables);
/// Reads a group header, if one comes next. False when there is none.
bool DecodeGovHeader(BitReader& bits, GovHeader& gov);
/// False when no VOP comes next, or it is refused.
bool DecodeVopHeader(BitReader& bits, const VolHeader& vol, VopHeader& vop);

/// Whether the stuffing and a resync marker come next, where a macroblock could begin.
bool AtResyncMarker(const BitReader& bits, const VopHeader& vop);
/// Reads the header of the video packet whose marker comes next, in a VOP of `macroblocks` macroblocks. False when it
/// contradicts the VOP header or holds a number that is out of range.
bool DecodeVideoPacketHeader(BitReader& bits, const VolHeader& vol, const VopHeader& vop, int macroblocks,
                             VideoPacketHeader& packet);

/// The size of the rectangular layer whose video object header comes next.
std::optional<Size> ProbeVolSize(BitReader& bits);

}  // namespace hx::decore
