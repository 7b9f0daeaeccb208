/*
 * Implements the four SHA-2 digests as one template over the digest size, plus functions that
 * choose the size at run time. Update passes whole blocks to sha2::Compress and keeps the
 * remainder in `block_`; Final pads through Update itself, reads the digest from the state and
 * resets the object. The byte count alone tells how much of `block_` is in use.
 */
#include "core/sha2.h"

#include <algorithm>

#include "core/sha2_blocks.h"
#include "platform/wipe.h"

namespace hx {
namespace {

// FIPS 180-4, section 5.3. SHA-256 starts from the high halves of the first, SHA-224 from the low halves of the second.
constexpr sha2::State<uint64_t> kInitial512 = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                               0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                               0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
constexpr sha2::State<uint64_t> kInitial384 = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                               0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                               0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};

}  // namespace

template <size_t Size>
Sha2Hash<Size>::Sha2Hash() {
  // The sizes 32 and 64 share one table, 28 and 48 the other. For SHA-256 the shift by 32 turns
  // 0x6a09e667f3bcc908 into 0x6a09e667; for SHA-224 the cast keeps the low half.
  const auto& initial = Size == Sha256::kSize || Size == Sha512::kSize ? kInitial512 : kInitial384;
  constexpr int kShift = Size == Sha256::kSize ? 32 : 0;
  for (size_t i = 0; i < state_.size(); ++i) state_[i] = static_cast<Word>(initial[i] >> kShift);
}

template <size_t Size>
Sha2Hash<Size>::~Sha2Hash() {
  Wipe(state_.data(), sizeof state_);
}

template <size_t Size>
void Sha2Hash<Size>::Update(ByteView data) {
  // Must be taken before the count grows, as it is the fill level that the earlier calls left.
  const size_t buffered = count_ % kBlockSize;
  count_ += data.size();
  if (buffered > 0) {
    const size_t taken = std::min(data.size(), kBlockSize - buffered);
    std::copy_n(data.begin(), taken, block_.begin() + buffered);
    // The block is still not full, so there is nothing to compress yet.
    if (buffered + taken < kBlockSize) return;
    sha2::Compress(state_, block_);
    data = data.subspan(taken);
  }
  const ByteView tail = data.last(data.size() % kBlockSize);
  // Whole blocks are compressed straight from the caller's memory; only the tail, always shorter
  // than a block, is copied.
  if (data.size() >= kBlockSize) sha2::Compress(state_, data.first(data.size() - tail.size()));
  std::copy(tail.begin(), tail.end(), block_.begin());
}

template <size_t Size>
typename Sha2Hash<Size>::Result Sha2Hash<Size>::Final() {
  // A one bit, zeros, and the length in bits as two words that end a block.
  constexpr size_t kLengthSize = 2 * sizeof(Word);
  std::array<uint8_t, kBlockSize + kLengthSize> padding{0x80};
  // Lies between 1 and the block size, so the 0x80 is never overwritten. For SHA-256 after 3 bytes
  // it is 64 - 11 = 53, and 3 + 53 + 8 = 64. After 60 bytes it is 60, and the padding runs into a
  // second block: 60 + 60 + 8 = 128.
  const size_t lengthAt = kBlockSize - (count_ + kLengthSize) % kBlockSize;
  // Both length words have to be stored before Update, which adds the padding to the count.
  // Multiplying by 8 is a shift by 3, and this word takes the bits which that shift pushes out of
  // the lower one.
  StoreBe(&padding[lengthAt], static_cast<Word>(count_ >> (8 * sizeof(Word) - 3)));
  StoreBe(&padding[lengthAt + sizeof(Word)], static_cast<Word>(count_ << 3));
  Update(ByteView(padding).first(lengthAt + kLengthSize));

  Result digest;
  // SHA-224 writes 7 of its 8 state words, and SHA-384 writes 6.
  for (size_t i = 0; i < Size / sizeof(Word); ++i) StoreBe(&digest[i * sizeof(Word)], state_[i]);
  *this = Sha2Hash();
  return digest;
}

template <size_t Size>
typename Sha2Hash<Size>::Result Sha2Hash<Size>::Digest(ByteView data) {
  Sha2Hash hash;
  hash.Update(data);
  return hash.Final();
}

// The member definitions are in this source file, so each size that others link against must be
// instantiated here.
template class Sha2Hash<28>;
template class Sha2Hash<32>;
template class Sha2Hash<48>;
template class Sha2Hash<64>;

std::optional<Sha2Context> Sha2Init(size_t size) {
  // Both 32 and 256 choose SHA-256. No size in bytes equals another one in bits, so the choice is
  // unambiguous.
  const auto is = [size](size_t bytes) { return size == bytes || size == 8 * bytes; };
  if (is(Sha224::kSize)) return Sha224();
  if (is(Sha256::kSize)) return Sha256();
  if (is(Sha384::kSize)) return Sha384();
  if (is(Sha512::kSize)) return Sha512();
  return std::nullopt;
}

void Sha2Update(ByteView data, Sha2Context& context) {
  std::visit([data](auto& hash) { hash.Update(data); }, context);
}

bool Sha2Final(ByteSpan digest, Sha2Context& context) {
  return std::visit(
      [digest]<size_t Size>(Sha2Hash<Size>& hash) {
        // Checked before Final, which would end the message and reset the context.
        if (digest.size() < Size) return false;
        std::copy_n(hash.Final().begin(), Size, digest.begin());
        return true;
      },
      context);
}

bool Sha2Digest(ByteSpan digest, size_t size, ByteView data) {
  auto context = Sha2Init(size);
  if (!context) return false;
  Sha2Update(data, *context);
  return Sha2Final(digest, *context);
}

}  // namespace hx
