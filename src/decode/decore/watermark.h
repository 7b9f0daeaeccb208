#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "core/bytes.h"
#include "decode/decore/block.h"
#include "decode/decore/decore.h"
#include "decode/decore/md5.h"

namespace hx::decore {

struct WatermarkStatus {
  bool tampered = false;
  uint32_t picture = 0;
  uint32_t macroblock = 0;
  bool stopped = false;  ///< Decoding stopped on an error, which no start of a stream excuses.
};

/// HMAC-MD5 (RFC 2104) under a key block of 48 zeros and the key.
Md5Digest WatermarkHmacMd5(const WatermarkKey& key, ByteView message);

/// Checks the integrity watermark. Each group of up to five macroblocks carries the keyed digest of the group before
/// it in the parities of some of its levels. So a changed group shows at the start of the second group after it.
/// The chain runs on from row to row and from picture to picture.
class WatermarkVerifier {
 public:
  /// False, with nothing changed, for a mode that the profile does not have.
  bool Configure(const WatermarkOptions& options);

  /// Takes the next macroblock of an I or P picture. `nextColumn` is its column + 1, or 0 for the last of a row. The
  /// first mismatch of a picture sets the status's flag and macroblock.
  void CheckMacroblock(int number, int nextColumn, const MacroblockCapture& capture, WatermarkStatus& status);

 private:
  static constexpr int kGroupMacroblocks = 5;
  static constexpr size_t kGroupBits = 130;
  /// For how many macroblocks an oversized block suspends the comparisons.
  static constexpr size_t kSuppressedMacroblocks = 10;

  void CloseGroup(int number, WatermarkStatus& status);
  bool Mismatch() const;
  void TakeBlock(const Block& levels, bool luma);

  WatermarkKey key_{};
  size_t mode_ = 0;
  bool checksStart_ = false;

  // A row's last macroblock can make a group longer than five. What does not fit is dropped.
  std::array<uint8_t, kGroupMacroblocks * kBlocks * kBlockSize> message_{};
  size_t messageLength_ = 0;
  std::bitset<kGroupBits> observed_;
  size_t observedCount_ = 0;

  Md5Digest expected_{};
  std::bitset<kSuppressedMacroblocks> oversized_;
  bool reported_ = false;
};

}  // namespace hx::decore
