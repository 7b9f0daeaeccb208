/*
 * Compares HmacSha256 with published results and then with OpenSSL. The one-shot Compute serves
 * the first test; the second feeds key and message in random pieces, in the order AddKey, Update,
 * Final.
 */
#include "core/hmac_sha256.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>

#include "support/crypto_helpers.h"

namespace hx::test::crypto {
namespace {

TEST(HmacSha256, GivesTheResultsOfRfc4231) {
  const struct {
    Bytes key;
    std::string_view data;
    std::string mac;
  } cases[] = {
      {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Bytes(20, 0x0c), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases) {
    // The expected text sets the length asked for: 32 hex digits make 16 bytes, so the second case
    // gets a truncated code.
    Bytes mac(c.mac.size() / 2);
    HmacSha256::Compute(c.key, AsBytes(c.data), mac);
    EXPECT_EQ(ToHex(mac), c.mac);
  }
}

TEST(HmacSha256, AgreesWithOpenSslWithKeyAndMessageInPieces) {
  std::mt19937 random(3);
  // One object serves all rounds, so Final has to leave it ready for a new key.
  HmacSha256 hmac;
  // The lengths pass the 64-byte block of SHA-256, beyond which HMAC hashes the key first.
  for (int keyLength = 0; keyLength < 200; ++keyLength) {
    const Bytes key = RandomBytes(random, static_cast<size_t>(keyLength));
    const Bytes message = RandomBytes(random, keyLength % 5 == 0 ? 0 : random() % 300);
    Bytes expected(HmacSha256::kSize + 1);                                // The spare byte must stay as it is.
    const void* keyData = key.empty() ? AsBytes("").data() : key.data();  // OpenSSL refuses a null key.
    ASSERT_TRUE(HMAC(EVP_sha256(), keyData, keyLength, message.data(), message.size(), expected.data(), nullptr));

    for (ByteReader reader(key); !reader.rest().empty();) {
      ASSERT_TRUE(hmac.AddKey(reader.Take(random() % (reader.rest().size() + 1))));
    }
    for (ByteReader reader(message); !reader.rest().empty();) {
      hmac.Update(reader.Take(random() % (reader.rest().size() + 1)));
      // A key part after the message has begun must be refused without changing the result, which
      // the comparison below would show.
      ASSERT_FALSE(hmac.AddKey(AsBytes("too late")));
    }
    Bytes mac(expected.size());
    hmac.Final(mac);
    ASSERT_EQ(ToHex(mac), ToHex(expected)) << keyLength;
  }
}

}  // namespace
}  // namespace hx::test::crypto
