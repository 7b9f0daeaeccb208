#pragma once

#include <array>
#include <optional>

#include "decode/decore/state.h"

namespace hx::decore {

/// The pictures that one VOP writes and reads.
struct PictureRoles {
  const Picture& destination;
  const Picture& forward;
  const Picture& backward;
  QuantiserMap& quantisers;  ///< Of the destination.
};

/// Decodes the macroblocks of one VOP (ISO/IEC 14496-2, 6.2.7), each at the state's cursor, and advances its column and
/// row. Errors travel through the reader's flag.
class MacroblockDecoder {
 public:
  MacroblockDecoder(DecoreState& state, const PictureRoles& roles) : state_(state), bits_(state.bits), roles_(roles) {}

  /// For I- and P-VOPs. Runs the watermark check.
  void DecodeMacroblock();
  void DecodeBMacroblock();
  /// Reads the header of the video packet whose marker comes next, and cuts the macroblocks before it off from
  /// prediction. False when the header does not fit the VOP.
  bool StartVideoPacket();
  /// Whether the macroblock of that number is one of a B-VOP's that the future reference did not code.
  bool TakesNoBits(int number) const;
  /// Whether the VOP needs what this decoder cannot decode as its writer meant. Its macroblocks end there.
  bool refused() const { return refused_; }

 private:
  /// The first five are the numbers that MCBPC carries.
  enum class Type { kInter, kInterQ, kInter4V, kIntra, kIntraQ, kDirect = 6, kInterpolated, kBackward, kForward };

  struct Header {
    bool intra() const { return type == Type::kIntra || type == Type::kIntraQ; }

    Type type = Type::kInter;
    int pattern = 0;
    bool acPrediction = false;
    bool dcHasOwnCode = true;
    bool fieldDct = false;
    Motion forward;
    Motion backward;
  };

  /// For the top field or the frame, and for the bottom field.
  using RunningPredictors = std::array<MotionVector, 2>;

  /// False for an invalid MCBPC, after which nothing can be read.
  bool ReadNotCodedAndMcbpc(bool& notCoded, int& mcbpc);
  void ReadHeader(Header& header, int mcbpc);
  /// The whole coded block pattern.
  int ReadCbpy(bool intra, int chromaPattern);
  void ReadVectors(Motion& motion);

  void ReadBHeader(Header& header);
  Type ReadBType();
  void DecodeBMotionVector(Motion& motion, int fcode, RunningPredictors& predictors);
  /// Direct mode: the vectors of the co-located macroblock, scaled by the distances in time, plus `delta`.
  void DeriveDirectMotion(Header& header, MotionVector delta);
  /// For the macroblock before the current one, which begins a video packet with four vectors.
  void NoteVectorThatWritersReadApart();

  Neighbours NeighboursInPacket() const;
  void ReadFieldReferences(Motion& motion);
  void ChangeQuantiser(int change);
  MacroblockPlace PlaceOf(const Header& header) const;
  void AddResiduals(int pattern, const MacroblockPlace& place);

  DecoreState& state_;
  DecoreBitstream& bits_;
  PictureRoles roles_;
  RunningPredictors forwardPredictors_{};
  RunningPredictors backwardPredictors_{};
  int packetStart_ = 0;  ///< The number of the video packet's first macroblock.
  bool noneCodedInPacket_ = true;
  bool refused_ = false;
};

}  // namespace hx::decore
