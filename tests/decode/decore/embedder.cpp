/*
 * Makes small test pictures of random levels with a keyed watermark and writes them as MPEG-4,
 * MPEG-2 or JPEG. Mark goes through the macroblocks in order and keeps a running message of their
 * levels. At the start of each group, StartGroup turns the message into a digest, whose bits
 * MarkBlock then hides in the low bits of levels in the new group. Each group thus vouches for the
 * one before it, also across pictures, so the order of the Mark calls matters. The Write functions
 * only code the levels and change no state.
 */
#include "decode/decore/embedder.h"

#include <openssl/hmac.h>

#include <algorithm>
#include <bit>
#include <map>

namespace hx::test {
namespace {

// How many levels, counted in zigzag order behind the DC place, may be searched for carriers.
// Indexed by options_.mode, which must be 0 to 4.
constexpr int kLumaCandidates[] = {5, 9, 14, 20, 27};
constexpr int kChromaCandidates[] = {3, 5, 9, 14, 20};

// Mark empties all six blocks of a skipped macroblock, so the first one tells.
bool IsSkipped(const MacroblockLevels& macroblock) { return macroblock[0].empty(); }

}  // namespace

PictureLevels Embedder::Mark(bool predicted) {
  PictureLevels picture(columns_ * rows_);
  for (int number = 0; MacroblockLevels & macroblock : picture) {
    const int column = number++ % columns_;
    // Groups are five columns wide and start anew in each row. A last column does not open a group
    // of its own: of 11 columns, number 10 joins the group that began at 5.
    if (column % 5 == 0 && column != columns_ - 1) StartGroup();
    const bool skipped = predicted && random_() % 4 == 0;
    for (int block = 0; block < 6; ++block) {
      ZigzagLevels& levels = macroblock[block];
      levels.resize(skipped ? 0 : block < 4 ? 22 : 12);
      // Every other row is full of carriers; the rest have to look far for them.
      const bool dense = (number - 1) / columns_ % 2 == 0;
      // No level is ever 0, so the writers need no runs, and none exceeds 15, the limit of the
      // code table in WriteJpeg.
      for (int& level : levels)
        level = (dense || random_() % 5 == 0 ? 2 + random_() % 14 : 1) * (random_() % 2 ? 1 : -1);
      MarkBlock(levels, block < 4, !predicted);
    }
  }
  return picture;
}

void Embedder::StartGroup() {
  Bytes key(48);
  key.insert(key.end(), options_.key.begin(), options_.key.end());
  // Hashes the group just finished, so this must come before the message is cleared. 1920 bytes
  // are five macroblocks of six blocks of 64, and a sixth macroblock is left out.
  HMAC(EVP_md5(), key.data(), key.size(), message_.data(), std::min<size_t>(message_.size(), 1920), digest_.data(),
       nullptr);
  message_.clear();
  bit_ = 0;
}

// Picks the carriers, hashes the block with their low bits cleared, and only then puts in the bits
// of the previous group's digest. A checker can clear the same bits and arrive at the same
// message.
void Embedder::MarkBlock(ZigzagLevels& levels, bool luma, bool intra) {
  std::array<uint8_t, 64> bytes{};
  // Stands for the DC level of an intra block, which the levels do not contain.
  if (intra && format_ != Mode::kMotionJpeg) bytes[0] = 128;
  std::map<int, int*> carriers;
  for (int i = 0; i < std::ssize(levels); ++i) {
    const int position = decore::kZigzagScan[i + 1];
    const bool candidate = i < (luma ? kLumaCandidates : kChromaCandidates)[options_.mode];
    if (candidate && std::abs(levels[i]) > 1 && carriers.size() < (luma ? 5u : 3u)) {
      // Makes the level even towards zero: 7 becomes 6 and -7 becomes -6. It stays at 2 or more in
      // size, so it is still recognised as a carrier.
      levels[i] -= levels[i] % 2;
      carriers[position] = &levels[i];
    }
    bytes[position] = levels[i];
  }
  message_.insert(message_.end(), bytes.begin(), bytes.end());
  // The map is sorted by position in the block, so the bits are laid down in that order and not in
  // zigzag order.
  for (const auto& [position, level] : carriers) {
    // Five macroblocks have at most 5 * (4 * 5 + 2 * 3) = 130 carriers for 128 bits. The last two
    // repeat bit 0, and any beyond them stay even. Bits are taken from the top of each byte: bit
    // 10 is byte 1 shifted by 5. A set bit moves the level away from zero, 6 to 7 or -6 to -7.
    const int bit = bit_ < 128 ? bit_ : 0;
    if (bit_++ < 130 && digest_[bit / 8] >> (7 - bit % 8) & 1) *level += *level < 0 ? -1 : 1;
  }
}

Bytes Embedder::Write(const PictureLevels& picture, bool predicted) const {
  if (format_ == Mode::kMpeg4) return WriteMpeg4(picture, predicted);
  return format_ == Mode::kMotionJpeg ? WriteJpeg(picture) : WriteMpeg2(picture);
}

Bytes Embedder::WriteMpeg4(const PictureLevels& picture, bool predicted) const {
  BitWriter out = Mpeg4Headers{predicted ? Mpeg4Headers::kP : Mpeg4Headers::kI, 16 * columns_, 16 * rows_}.Write();
  for (const MacroblockLevels& macroblock : picture) {
    out.Put(IsSkipped(macroblock) ? "1" : predicted ? "0 000101 0011 1 1" : "011 0 11");
    for (int block = 0; const ZigzagLevels& levels : macroblock) {
      if (!predicted) out.Put(block++ < 4 ? "011" : "11");
      // A predicted block codes its DC place with the rest, so its first level has to step over
      // one zero.
      for (size_t i = 0; i < levels.size(); ++i)
        PutEscaped(out, i + 1 == levels.size(), predicted && i == 0, levels[i]);
    }
  }
  return out.Stuff().bytes();
}

Bytes Embedder::WriteMpeg2(const PictureLevels& picture) const {
  BitWriter out = Mpeg2Picture(false);
  for (int number = 0; const MacroblockLevels& macroblock : picture) {
    // Each row of macroblocks is a slice of its own.
    if (number % columns_ == 0) PutMpeg2Slice(out, number / columns_);
    ++number;
    out.Put("1 1");
    for (int block = 0; const ZigzagLevels& levels : macroblock) {
      out.Put(block++ < 4 ? "100" : "00");
      // Escape code, a run of 0 and the level in 12 bits, which spares a table of codes.
      for (const int level : levels) out.Put("000001 000000").Put(level, 12);
      out.Put("10");
    }
  }
  return out.bytes();
}

Bytes Embedder::WriteJpeg(const PictureLevels& picture) const {
  // Without a run, by size. Size 0 ends the block.
  static constexpr const char* kCodes[2][5] = {{"00", "01", "100", "1010", "11000"},
                                               {"1010", "00", "01", "100", "1011"}};
  BitWriter scan;
  for (const MacroblockLevels& macroblock : picture) {
    for (int block = 0; const ZigzagLevels& levels : macroblock) {
      const auto& codes = kCodes[block++ < 4];
      scan.Put("00");
      for (const int level : levels) {
        const int size = std::bit_width(unsigned(std::abs(level)));
        // Negative levels are written as the low bits of level - 1: -5 has size 3 and becomes 010.
        scan.Put(codes[size]).Put(level < 0 ? level - 1 : level, size);
      }
      scan.Put(codes[0]);
    }
  }
  Bytes image;
  ByteWriter out(image);
  // The length covers itself and two tables of 65 bytes: 2 + 2 * 65 = 132. The quantisers are all
  // 1, so the levels pass unscaled.
  out.Be(0xFFD8FFDBu).Be(uint16_t{132});
  for (const uint8_t table : {0, 1}) out.Be(table).Put(Bytes(64, 1));
  // Y, Cb and Cr in 4:2:0, chroma with the second tables.
  out.Be(0xFFC00011u).Be(uint8_t{8}).Be(uint16_t(16 * rows_)).Be(uint16_t(16 * columns_));
  out.Put(Bytes{3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
  out.Be(0xFFDA000Cu).Put(Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
  // A zero has to follow each 0xFF in the scan, or a decoder would take it for the start of a
  // marker.
  for (const uint8_t byte : scan.Fill(1).bytes()) out.Be(byte).Zeros(byte == 0xFF);
  return image;
}

}  // namespace hx::test
