/*
 * Checks the SHA-2 digests against published values and against OpenSSL, at lengths around the
 * block and counter limits. It also holds the compression function in use to the portable one,
 * which matters where the two differ.
 */
#include "core/sha2.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "core/sha2_blocks.h"
#include "support/crypto_helpers.h"

namespace hx::test::crypto {
namespace {

TEST(Sha2, GivesThePublishedDigestsOfAbcBySizeInBytesOrBits) {
  const std::pair<size_t, const char*> cases[] = {
      {28, "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {32, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {48,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
       "8086072ba1e7cc2358baeca134c825a7"},
      {64,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& [bytes, expected] : cases) {
    // The size may be given either way: 28 and 224 both select the 28-byte digest.
    for (const size_t size : {bytes, 8 * bytes}) {
      Bytes digest(bytes);
      EXPECT_TRUE(Sha2Digest(digest, size, AsBytes("abc")));
      EXPECT_EQ(ToHex(digest), expected);
    }
  }
}

TEST(Sha2, RefusesAnUnknownSizeAndAShortBuffer) {
  // One byte short of the 32 needed, and it must still be all zero after both refusals.
  Bytes digest(31);
  EXPECT_FALSE(Sha2Digest(digest, 20, {}));
  EXPECT_FALSE(Sha2Digest(digest, 32, {}));
  EXPECT_EQ(digest, Bytes(31));
}

// ASSERT macros return from the function they stand in, so this has to return void, and a failure
// ends only the run for this Hash.
template <typename Hash>
void ExpectAgreement(const EVP_MD* reference) {
  std::mt19937 random(1);
  Hash hash;
  // Going up one byte at a time to five blocks puts the end of the message at every place within a
  // block, so the padding is tried both with and without an extra block.
  for (size_t length = 0; length <= 5 * Hash::kBlockSize; ++length) {
    const Bytes message = RandomBytes(random, length);
    Bytes expected(Hash::kSize);
    ASSERT_EQ(EVP_Digest(message.data(), length, expected.data(), nullptr, reference, nullptr), 1);
    ASSERT_EQ(ToHex(Hash::Digest(message)), ToHex(expected)) << length;

    for (ByteReader reader(message); !reader.rest().empty();) {
      // Take may return an empty piece, which must change nothing. The same object goes on to the
      // next length, so Final has to reset it.
      hash.Update(reader.Take(random() % (reader.rest().size() + 1)));
    }
    ASSERT_EQ(ToHex(hash.Final()), ToHex(expected)) << length << " in pieces";
  }
}

TEST(Sha2, AgreesWithOpenSslAtEveryLengthWholeAndInPieces) {
  ExpectAgreement<Sha224>(EVP_sha224());
  ExpectAgreement<Sha256>(EVP_sha256());
  ExpectAgreement<Sha384>(EVP_sha384());
  ExpectAgreement<Sha512>(EVP_sha512());
}

// 512 MiB is where the length in bits outgrows one word.
TEST(Sha2, CountsBeyond32BitsOfLength) {
  const Bytes mebibyte(1 << 20);
  Sha256 hash;
  // 512 * 2^20 bytes * 8 = 2^32 bits, so the low word of the length is 0 and only the high word
  // tells it from an empty message.
  for (int i = 0; i < 512; ++i) hash.Update(mebibyte);
  EXPECT_EQ(ToHex(hash.Final()), "9acca8e8c22201155389f65abbf6bc9723edc7384ead80503839f49dcc56d767");
}

TEST(Sha2, PortableCompressionMatchesTheOneInUse) {
  std::mt19937 random(2);
  const Bytes blocks = RandomBytes(random, 9 * Sha256::kBlockSize);
  // An arbitrary start is enough, as only the two results are compared. Nine blocks in one call
  // make each block build on the state left by the one before.
  sha2::State<uint32_t> inUse = {1, 2, 3, 4, 5, 6, 7, 8};
  sha2::State<uint32_t> portable = inUse;
  sha2::Compress(inUse, blocks);
  sha2::CompressPortably(portable, blocks);
  EXPECT_EQ(portable, inUse);
}

}  // namespace
}  // namespace hx::test::crypto
