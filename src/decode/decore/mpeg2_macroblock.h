#pragma once

#include <array>

#include "decode/decore/state.h"

namespace hx::decore {

enum class Mpeg2PictureType { kIntra = 1, kPredicted, kBidirectional };

/// Reads the macroblocks of one slice of an I or P picture into the capture. Errors travel through the reader's flag.
class Mpeg2MacroblockReader {
 public:
  Mpeg2MacroblockReader(DecoreBitstream& bits, const Mpeg2Coding& coding, Mpeg2PictureType pictureType);

  /// Reads a coded macroblock, from its type on.
  void VerifyMpeg2Macroblock();
  /// Stands in for a macroblock that the stream leaves out.
  void SkipMpeg2Macroblock();

 private:
  void ResetDcPredictors();
  int ReadMpeg2MacroblockType();
  void SkipVectors(int motionType);
  /// The bottom field's vector of field prediction.
  void SkipMpeg2SecondVector();
  /// Dual prime follows each part with a small differential vector.
  void SkipVector(bool dualPrime);
  int ReadMpeg2MotionCode();
  bool ReadMpeg2IntraBlock(size_t block);
  bool ReadMpeg2InterBlock(size_t block);

  DecoreBitstream& bits_;
  const Mpeg2Coding& coding_;
  const Mpeg2PictureType pictureType_;
  const Scan& scan_;
  std::array<int, 3> dcPredictors_;
};

}  // namespace hx::decore
