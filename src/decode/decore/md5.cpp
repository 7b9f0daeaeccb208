/*
 * Computes an MD5 digest piece by piece, with the running state in a context that the caller
 * holds, so a message may arrive in chunks of any size. Starting sets the chain, updating hashes
 * each full 64-byte block and buffers the rest, and finishing sends the padding and the length
 * through the same update path. A finished context is wiped, so it must be initialised again
 * before the next message.
 */
#include "decode/decore/md5.h"

#include <algorithm>
#include <bit>

#include "platform/wipe.h"

namespace hx::decore {
namespace {

/// The integer part of 2^32 * |sin(step + 1)|.
constexpr std::array<uint32_t, 64> kSines{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Md5Transform(std::array<uint32_t, 4>& chain, const uint8_t* block) {
  auto [a, b, c, d] = chain;
#pragma GCC unroll 64
  for (size_t step = 0; step < kSines.size(); ++step) {
    const size_t round = step / 16;
    const uint32_t mixes[] = {d ^ (b & (c ^ d)), c ^ (d & (b ^ c)), b ^ c ^ d, c ^ (b | ~d)};
    const size_t words[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
    const uint32_t sum = a + kSines[step] + LoadLe<uint32_t>(block + 4 * (words[round] % 16)) + mixes[round];
    // The registers change places so that one loop body serves all four rounds. The order matters:
    // each line saves a value that the next one overwrites.
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, kRotations[round][step % 4]);
  }
  chain = {chain[0] + a, chain[1] + b, chain[2] + c, chain[3] + d};
}

}  // namespace

Md5Context Md5Init() { return {.bitCount = 0, .chain = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}}; }

void Md5Update(Md5Context& context, ByteView data) {
  while (!data.empty()) {
    const size_t held = context.bitCount / 8 % kMd5BlockSize;
    const size_t taken = std::min(data.size(), kMd5BlockSize - held);
    // Only an empty buffer has room for 64 bytes, so this block is hashed straight from the input.
    // With 60 bytes held, 70 new ones are taken as 4, 64 and 2.
    if (taken == kMd5BlockSize) {
      Md5Transform(context.chain, data.data());
    } else {
      std::copy_n(data.data(), taken, context.buffer.data() + held);
      if (held + taken == kMd5BlockSize) Md5Transform(context.chain, context.buffer.data());
    }
    context.bitCount += 8 * taken;
    data = data.subspan(taken);
  }
}

Md5Digest Md5Final(Md5Context& context) {
  static constexpr std::array<uint8_t, kMd5BlockSize> kPadding{0x80};
  // Saved first, because the padding raises the count too.
  const uint64_t bitCount = context.bitCount;
  // Leaves 8 bytes of the block for the length, and adds at least one byte. A message of 3 bytes
  // gets 64 - 11 = 53, one of 56 gets 64.
  Md5Update(context, ByteView(kPadding).first(kMd5BlockSize - (bitCount / 8 + sizeof bitCount) % kMd5BlockSize));
  Md5Update(context, BytesOf(bitCount));
  const auto digest = std::bit_cast<Md5Digest>(context.chain);
  Wipe(&context, sizeof context);
  return digest;
}

}  // namespace hx::decore
