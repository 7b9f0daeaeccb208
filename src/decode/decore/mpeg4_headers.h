#pragma once

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "decode/decore/bitstream.h"
#include "decode/decore/block.h"

// The headers of MPEG-4 part 2 video (ISO/IEC 14496-2, 6.2). Fields that decoding does not need are read past.

namespace hx::decore {

inline constexpr uint32_t kVideoObjectStartCode = 0x100;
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
  bool interlaced = false;
  int quantPrecision = 5;
  bool mpegQuantisation = false;
};

struct GovHeader {
  int timeCode = 0;
  bool closed = false;
  bool brokenLink = false;
};

enum class VopType { kIntra, kPredicted, kBidirectional, kSprite };

struct VopHeader {
  VopType type = VopType::kIntra;
  uint32_t moduloTimeBase = 0;  ///< A running total over the stream.
  int timeIncrement = 0;
  bool coded = false;
  bool roundingControl = false;
  bool alternateVerticalScan = false;
  int quantiser = kMinQuantiser;
  int fcodeForward = 1;
  int fcodeBackward = 1;
};

enum class VolResult { kRead, kAbsent, kRefused };

/// Reads the video object header and its layer, if they come next. A layer larger than `limit` is refused.
VolResult DecodeVolHeader(BitReader& bits, Size limit, VolHeader& vol, DecoreTables& tables);
/// Reads a group header, if one comes next.
void DecodeGovHeader(BitReader& bits, GovHeader& gov);
/// False when no VOP comes next, or it is refused.
bool DecodeVopHeader(BitReader& bits, const VolHeader& vol, VopHeader& vop);

/// The size of the rectangular layer whose video object header comes next.
std::optional<Size> ProbeVolSize(BitReader& bits);

}  // namespace hx::decore
