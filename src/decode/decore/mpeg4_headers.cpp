#include "decode/decore/mpeg4_headers.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string_view>
#include <utility>

namespace hx::decore {
namespace {

constexpr uint32_t kUserDataStartCode = 0x1B2;
constexpr uint32_t kStartCodePrefix = 1;
constexpr int kVideoObjectIdBits = 5;

constexpr int kExtendedAspectRatio = 15;
/// The shapes of samples by aspect_ratio_info (Table 6-12): forbidden, square, then those of 625-line and 525-line
/// pictures at 4:3 and at 16:9. The rest is reserved, up to the code of a stated shape.
constexpr Ratio kSampleAspects[] = {{}, {1, 1}, {12, 11}, {10, 11}, {16, 11}, {40, 33}};
constexpr int kRectangularShape = 0;
constexpr int kChroma420 = 1;
constexpr int kBitsPerSample = 8;
constexpr int kVbvParameterBits = 79;

// clang-format off
constexpr DecoreTables kDefaultTables{
    .intraMatrix = { 8, 17, 18, 19, 21, 23, 25, 27,
                    17, 18, 19, 21, 23, 25, 27, 28,
                    20, 21, 22, 23, 24, 26, 28, 30,
                    21, 22, 23, 24, 26, 28, 30, 32,
                    22, 23, 24, 26, 28, 30, 32, 35,
                    23, 24, 26, 28, 30, 32, 35, 38,
                    25, 26, 28, 30, 32, 35, 38, 41,
                    27, 28, 30, 32, 35, 38, 41, 45},
    .interMatrix = {16, 17, 18, 19, 20, 21, 22, 23,
                    17, 18, 19, 20, 21, 22, 23, 24,
                    18, 19, 20, 21, 22, 23, 24, 25,
                    19, 20, 21, 22, 23, 24, 26, 27,
                    20, 21, 22, 23, 25, 26, 27, 28,
                    21, 22, 23, 24, 26, 27, 28, 30,
                    22, 23, 24, 26, 27, 28, 30, 31,
                    23, 24, 25, 27, 28, 30, 31, 33},
};
// clang-format on

void SkipMarker(BitReader& bits) { bits.FlushBits(1); }

/// Consumes a start code whose last `idBits` bits may be anything.
bool AcceptStartCode(BitReader& bits, uint32_t code, int idBits) {
  if (!bits.Accept(code >> idBits, 32 - idBits)) return false;
  bits.FlushBits(idBits);
  return true;
}

int TimeIncrementBits(const VolHeader& vol) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(vol.timeIncrementResolution - 1, 1))));
}

/// Reads a layer header from its start code to its size. False when there is none, or it is not rectangular.
bool ReadLayerSize(BitReader& bits, VolHeader& vol) {
  if (!AcceptStartCode(bits, kLayerStartCode, kLayerIdBits)) return false;
  bits.FlushBits(1 + 8);  // random_accessible_vol, video_object_type_indication
  vol.version = 1;
  if (bits.GetBit()) {  // is_object_layer_identifier
    vol.version = bits.GetBits(4);
    bits.FlushBits(3);  // video_object_layer_priority
  }
  vol.sampleAspect = {};
  if (const int aspect = bits.GetBits(4); aspect == kExtendedAspectRatio) {
    const int width = bits.GetBits(8);
    vol.sampleAspect = {width, bits.GetBits(8)};
    // Neither term may be 0.
    if (vol.sampleAspect.numerator == 0 || vol.sampleAspect.denominator == 0) vol.sampleAspect = {};
  } else if (std::cmp_less(aspect, std::size(kSampleAspects))) {
    vol.sampleAspect = kSampleAspects[static_cast<size_t>(aspect)];
  }
  bool fourTwoZero = true;
  if (bits.GetBit()) {  // vol_control_parameters
    fourTwoZero = bits.GetBits(2) == kChroma420;
    bits.FlushBits(1);  // low_delay
    if (bits.GetBit()) bits.FlushBits(kVbvParameterBits);
  }
  if (bits.GetBits(2) != kRectangularShape || !fourTwoZero) return false;
  SkipMarker(bits);
  vol.timeIncrementResolution = bits.GetBits(16);
  SkipMarker(bits);
  vol.fixedTimeIncrement = bits.GetBit() ? bits.GetBits(TimeIncrementBits(vol)) : 0;
  SkipMarker(bits);
  vol.size.width = bits.GetBits(13);
  SkipMarker(bits);
  vol.size.height = bits.GetBits(13);
  SkipMarker(bits);
  return !bits.failed();
}

/// Reads a load flag and the matrix that it announces. False for a matrix without a first weight.
bool LoadMatrix(BitReader& bits, Matrix& matrix) {
  if (!bits.GetBit()) return true;
  if (bits.ShowBits(8) == 0) return false;
  uint8_t weight = 0;
  bool ended = false;
  for (const uint8_t position : kZigzagScan) {
    ended = ended || bits.Accept(0, 8);
    if (!ended) weight = static_cast<uint8_t>(bits.GetBits(8));
    matrix[position] = weight;
  }
  return true;
}

/// Reads the rest of a layer header. False as soon as it asks for a tool that this decoder lacks.
bool ReadLayerTools(BitReader& bits, VolHeader& vol, DecoreTables& tables) {
  const bool laterVersion = vol.version != 1;
  vol.interlaced = bits.GetBit();
  if (!bits.GetBit()) return false;                           // obmc_disable
  if (bits.GetBits(laterVersion ? 2 : 1) != 0) return false;  // sprite_enable
  vol.quantPrecision = VolHeader{}.quantPrecision;
  if (bits.GetBit()) {  // not_8_bit
    vol.quantPrecision = bits.GetBits(4);
    if (bits.GetBits(4) != kBitsPerSample) return false;
  }
  // A matrix that a layer does not load is the default one, whatever the layer before loaded.
  BuildDecoderTables(tables);
  vol.mpegQuantisation = bits.GetBit();
  if (vol.mpegQuantisation && !(LoadMatrix(bits, tables.intraMatrix) && LoadMatrix(bits, tables.interMatrix))) {
    return false;
  }
  if (laterVersion && bits.GetBit()) return false;  // quarter_sample
  if (!bits.GetBit()) return false;                 // complexity_estimation_disable
  bits.FlushBits(1);  // resync_marker_disable: markers are looked for anyway, as no macroblock looks like one
  if (bits.GetBit()) return false;                         // data_partitioned, with which reversible codes come
  if (laterVersion && bits.GetBits(2) != 0) return false;  // newpred_enable, reduced_resolution_vop_enable
  if (bits.GetBit()) return false;                         // scalability
  return !bits.failed();
}

bool Fits(Size size, Size limit) { return !size.empty() && size.width <= limit.width && size.height <= limit.height; }

/// What libavcodec's encoder writes first in the user data of a layer.
constexpr std::string_view kLibavcodecName = "Lavc";

/// Skips the stuffing before a start code and any user data that follows, up to the next start code. True when user
/// data begins with `name`.
bool SkipUserData(BitReader& bits, std::string_view name = {}) {
  bits.NextStartCode();
  bool named = false;
  while (bits.Accept(kUserDataStartCode, 32)) {
    const ByteView data = bits.rest();
    named = named || (!name.empty() && data.size() >= name.size() &&
                      std::equal(name.begin(), name.end(), data.begin(),
                                 [](char letter, uint8_t byte) { return static_cast<uint8_t>(letter) == byte; }));
    bits.Seek([&bits] { return bits.ShowBits(24) == kStartCodePrefix; });
  }
  return named;
}

/// The intra DC code serves quantisers below the returned one (ISO/IEC 14496-2, table 6-21).
int IntraDcCodeBelow(int threshold) {
  constexpr int kAlways = 0;
  constexpr int kNever = 7;
  if (threshold == kAlways) return kMaxQuantiser + 1;
  return threshold == kNever ? 0 : 11 + 2 * threshold;
}

bool IsQuantiser(int value) { return value >= kMinQuantiser && value <= kMaxQuantiser; }

}  // namespace

void BuildDecoderTables(DecoreTables& tables) { tables = kDefaultTables; }

VolResult DecodeVolHeader(BitReader& bits, Size limit, VolHeader& vol, DecoreTables& tables) {
  // Some writers leave out the video object's start code.
  if (!AcceptStartCode(bits, kVideoObjectStartCode, kVideoObjectIdBits) && !IsLayerStartCode(bits.ShowBits(32))) {
    return VolResult::kAbsent;
  }
  vol.supported = ReadLayerSize(bits, vol) && Fits(vol.size, limit) && ReadLayerTools(bits, vol, tables);
  if (!vol.supported) return VolResult::kRefused;
  vol.zeroesVectorBeforePackets = SkipUserData(bits, kLibavcodecName);
  return VolResult::kRead;
}

bool DecodeGovHeader(BitReader& bits, GovHeader& gov) {
  bits.NextStartCode();
  if (!bits.Accept(kGovStartCode, 32)) return false;
  const int hours = bits.GetBits(5);
  const int minutes = bits.GetBits(6);
  SkipMarker(bits);
  const int seconds = bits.GetBits(6);
  gov = {(hours * 60 + minutes) * 60 + seconds, bits.GetBit(), bits.GetBit()};
  SkipUserData(bits);
  return true;
}

bool DecodeVopHeader(BitReader& bits, const VolHeader& vol, VopHeader& vop) {
  bits.NextStartCode();
  if (!vol.supported || !bits.Accept(kVopStartCode, 32)) return false;
  vop.type = static_cast<VopType>(bits.GetBits(2));
  // Each second is a bit, so the count cannot outgrow the data.
  for (vop.secondsElapsed = 0; bits.GetBit() && !bits.failed();) ++vop.secondsElapsed;
  SkipMarker(bits);
  vop.timeIncrement = bits.GetBits(TimeIncrementBits(vol));
  SkipMarker(bits);
  vop.coded = bits.GetBit();
  if (!vop.coded) return !bits.failed();

  vop.roundingControl = vop.type == VopType::kPredicted && bits.GetBit();
  vop.intraDcCodeBelow = IntraDcCodeBelow(bits.GetBits(3));
  vop.topFieldFirst = vol.interlaced && bits.GetBit();
  vop.alternateVerticalScan = vol.interlaced && bits.GetBit();
  vop.quantiser = bits.GetBits(vol.quantPrecision);
  vop.fcodeForward = vop.type != VopType::kIntra ? bits.GetBits(3) : 1;
  vop.fcodeBackward = vop.type == VopType::kBidirectional ? bits.GetBits(3) : 1;
  return !bits.failed() && vop.type != VopType::kSprite && IsQuantiser(vop.quantiser) && vop.fcodeForward != 0 &&
         vop.fcodeBackward != 0;
}

int VopHeader::ResyncMarkerBits() const {
  constexpr int kZeros = 16;
  switch (type) {
    case VopType::kPredicted: return kZeros + fcodeForward;
    // Two more than an I-VOP's at least, so that no run of skipped macroblocks looks like one.
    case VopType::kBidirectional: return kZeros + std::max({fcodeForward, fcodeBackward, 2});
    default: return kZeros + 1;
  }
}

bool AtResyncMarker(const BitReader& bits, const VopHeader& vop) {
  return (bits.IsByteAligned() || bits.AtStuffing()) && bits.ShowBitsByteAligned(vop.ResyncMarkerBits()) == 1;
}

bool DecodeVideoPacketHeader(BitReader& bits, const VolHeader& vol, const VopHeader& vop, int macroblocks,
                             VideoPacketHeader& packet) {
  bits.NextStartCode();
  bits.FlushBits(vop.ResyncMarkerBits());
  const int numberBits = std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(macroblocks - 1))));
  packet.macroblockNumber = bits.GetBits(numberBits);
  packet.quantiser = bits.GetBits(vol.quantPrecision);
  if (bits.GetBit()) {  // header_extension_code: the VOP header's fields again
    VopHeader repeated;
    while (bits.GetBit() && !bits.failed()) ++repeated.secondsElapsed;
    SkipMarker(bits);
    repeated.timeIncrement = bits.GetBits(TimeIncrementBits(vol));
    SkipMarker(bits);
    repeated.type = static_cast<VopType>(bits.GetBits(2));
    repeated.intraDcCodeBelow = IntraDcCodeBelow(bits.GetBits(3));
    repeated.fcodeForward = repeated.type != VopType::kIntra ? bits.GetBits(3) : 1;
    repeated.fcodeBackward = repeated.type == VopType::kBidirectional ? bits.GetBits(3) : 1;
    // A packet of another VOP, spliced in, tells itself by its time.
    if (repeated.secondsElapsed != vop.secondsElapsed || repeated.timeIncrement != vop.timeIncrement ||
        repeated.type != vop.type || repeated.intraDcCodeBelow != vop.intraDcCodeBelow ||
        repeated.fcodeForward != vop.fcodeForward || repeated.fcodeBackward != vop.fcodeBackward) {
      return false;
    }
  }
  return !bits.failed() && IsQuantiser(packet.quantiser) && packet.macroblockNumber < macroblocks;
}

std::optional<Size> ProbeVolSize(BitReader& bits) {
  VolHeader vol;
  if (!AcceptStartCode(bits, kVideoObjectStartCode, kVideoObjectIdBits) || !ReadLayerSize(bits, vol)) return {};
  return vol.size;
}

}  // namespace hx::decore
