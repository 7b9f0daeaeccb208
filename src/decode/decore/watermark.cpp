/*
 * Verifies a chain of keyed digests carried in the parities of block levels. CheckMacroblock
 * drives it: at a group's first macroblock, CloseGroup compares the bits gathered from the group
 * just ended with the digest of the one before, then hashes the ended group for the next
 * comparison. TakeBlock then adds each block to the message and to the observed bits. Macroblocks
 * must come in order, as all this state carries over between calls.
 */
#include "decode/decore/watermark.h"

#include <algorithm>
#include <cstdlib>

#include "core/secret.h"
#include "decode/decore/watermark_profile.h"

namespace hx::decore {
namespace {

struct BlockLimits {
  size_t carriers;
  int bytes;  ///< A block that took more is oversized.
};
// Four luma blocks of 5 carriers and two chroma blocks of 3 give at most 26 bits a macroblock, so
// 130 for five.
constexpr BlockLimits kLumaLimits{5, 100};
constexpr BlockLimits kChromaLimits{3, 60};

/// Without the check-start flag, comparisons begin at this macroblock of a picture.
constexpr int kFirstCheckedMacroblock = 6;

Md5Digest HashWithKey(const WatermarkKey& key, uint8_t pad, ByteView message) {
  SecretArray<kMd5BlockSize> keyBlock;
  keyBlock.fill(pad);
  // The key fills the block's last bytes, in the profile's order. HMAC usually puts the key first,
  // so a stock routine given the plain key yields another digest.
  for (size_t i = 0; i < key.size(); ++i) keyBlock[kMd5BlockSize - key.size() + i] ^= key[profile::kKeyOrder[i]];
  Md5Context context = Md5Init();
  Md5Update(context, keyBlock);
  Md5Update(context, message);
  return Md5Final(context);
}

}  // namespace

Md5Digest WatermarkHmacMd5(const WatermarkKey& key, ByteView message) {
  return HashWithKey(key, 0x5C, HashWithKey(key, 0x36, message));
}

bool WatermarkVerifier::Configure(const WatermarkOptions& options) {
  // TakeBlock indexes the counts with the mode unchecked, so it has to be refused here.
  if (options.mode >= profile::kCandidateCounts.size()) return false;
  key_ = options.key;
  mode_ = options.mode;
  checksStart_ = options.enable >> 1 != 0;
  return true;
}

void WatermarkVerifier::CheckMacroblock(int number, int nextColumn, const MacroblockCapture& capture,
                                        WatermarkStatus& status) {
  // True at columns 0, 5, 10 and so on, unless that column is the row's last, where `nextColumn`
  // is 0. In a row of 11, column 10 therefore joins the group of columns 5 to 9.
  if (nextColumn % kGroupMacroblocks == 1) CloseGroup(number, status);
  // Each macroblock shifts the history by one, so an oversized one drops out after ten more. With
  // groups of five, those ten are the two groups that a comparison rests on.
  oversized_ <<= 1;
  for (size_t block = 0; block < kBlocks; ++block) {
    TakeBlock(capture.levels[block], IsLuma(block));
    if (capture.byteCounts[block] > (IsLuma(block) ? kLumaLimits : kChromaLimits).bytes) oversized_.set(0);
  }
}

void WatermarkVerifier::CloseGroup(int number, WatermarkStatus& status) {
  if (number == 0) reported_ = false;
  if ((checksStart_ || number >= kFirstCheckedMacroblock) && oversized_.none() && !reported_ && Mismatch()) {
    reported_ = true;
    status.tampered = true;
    status.macroblock = static_cast<uint32_t>(number);
  }
  // Replaced only after the comparison. At macroblock 10 of a wide row, bits from 5 to 9 have been
  // checked against the digest of 0 to 4, and now 5 to 9 are hashed.
  expected_ = WatermarkHmacMd5(key_, ByteView(message_).first(messageLength_));
  messageLength_ = 0;
  observedCount_ = 0;
}

bool WatermarkVerifier::Mismatch() const {
  for (size_t i = 0; i < observedCount_; ++i) {
    const size_t bit = i < 8 * expected_.size() ? i : 0;  // The two carriers beyond the digest repeat its first bit.
    // Digest bits count from the top of each byte: bit 10 is 0x20 of byte 1. Only bits that were
    // observed count, so a group without carriers cannot mismatch.
    if (observed_[i] != ((expected_[bit / 8] << bit % 8 & 0x80) != 0)) return true;
  }
  return false;
}

void WatermarkVerifier::TakeBlock(const Block& levels, bool luma) {
  const profile::CandidateCounts counts = profile::kCandidateCounts[mode_];
  const auto candidates =
      luma ? profile::kLumaCandidates.first(counts.luma) : profile::kChromaCandidates.first(counts.chroma);

  std::array<uint8_t, kBlockSize> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(levels[i]);

  // The digest cannot cover the parities that carry one, so they enter the message as even.
  std::bitset<kBlockSize> carriers;
  size_t room = (luma ? kLumaLimits : kChromaLimits).carriers;
  for (const uint8_t position : candidates) {
    if (std::abs(levels[position]) <= 1) continue;
    carriers[position] = true;
    // Rounds towards zero, so 4 and 5 both enter as 4, and -5 as -4.
    bytes[position] = static_cast<uint8_t>(levels[position] / 2 * 2);
    if (--room == 0) break;
  }

  // The buffer holds a whole number of blocks, so a block either fits entirely or is dropped.
  if (messageLength_ < message_.size()) {
    std::copy(bytes.begin(), bytes.end(), message_.data() + messageLength_);
    messageLength_ += bytes.size();
  }
  // Bits are read in this order, not in the order that chose the carriers.
  for (const uint8_t position : profile::kReadOrder) {
    if (carriers.none() || observedCount_ == observed_.size()) break;
    if (!carriers[position]) continue;
    carriers[position] = false;
    observed_[observedCount_++] = levels[position] % 2 != 0;
  }
}

}  // namespace hx::decore
