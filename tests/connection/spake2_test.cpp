#include "connection/security/spake2.h"

#include <gtest/gtest.h>

#include "support/crypto_helpers.h"

namespace hx::test::crypto {
namespace {

using Result = CSpake2::Result;
using Role = CSpake2::Role;

CSpake2 Side(Role role, ByteView secret = AsBytes("secret"), bool saved = false) {
  return {role, AsBytes("admin"), AsBytes("HX0123456789"), secret, saved};
}

void SwapMessages(CSpake2& client, CSpake2& server, Result expected) {
  const Bytes fromClient = client.GetMessage();
  const Bytes fromServer = server.GetMessage();
  EXPECT_TRUE(client.GetMessage().empty());
  EXPECT_EQ(client.ProcessMessage(fromServer), expected);
  EXPECT_EQ(server.ProcessMessage(fromClient), expected);
}

// The expected values come from a separate calculation with big integers and affine points.
TEST(Spake2, BothRolesSendTheKnownMessages) {
  CSpake2 client = Side(Role::kClient);
  CSpake2 server = Side(Role::kServer);
  client.SetPrivateScalar(AsBytes("short"));
  server.SetPrivateScalar(AsBytes("a scalar of more than twenty-eight bytes"));

  const Bytes clientValue = client.GetMessage();
  const Bytes serverValue = server.GetMessage();
  EXPECT_EQ(ToHex(clientValue),
            "35b408a4a908a543733203a994da2d6131166b0fe653c0ddc887171c"
            "d24a5fa704736e1618ec95929accd9a36f3967fb9a9fc61942afdca3");
  EXPECT_EQ(ToHex(serverValue),
            "28c89b97d9cd2b918efe5a10741ded05751760483bf9efb16f84a3ba"
            "83f74dc52f44e75913104430b37ad0e3277ee9a1b0dc9355824c2260");
  EXPECT_TRUE(client.GetKey().empty());
  ASSERT_EQ(client.ProcessMessage(serverValue), Result::kPending);
  ASSERT_EQ(server.ProcessMessage(clientValue), Result::kPending);

  EXPECT_EQ(ToHex(client.GetMessage()), "402b4b26108667c1aea4504c67991d9dbb35dd65a92f2354693c7013baeb667d");
  EXPECT_EQ(ToHex(server.GetMessage()), "fd6697fce0d07f0fa26e7356ed6b4252b54bce04013a7e1b9141d0f8e07e96bc");
  EXPECT_EQ(ToHex(client.GetKey()), "60e5ec3316cd6dd282d5e0a9c34586d7748f08f940c33e28b3384149a96c1137");
  EXPECT_EQ(ToHex(client.GetUnverifiedKey()),
            "c63eff92d179559346e484d8f2de9d67633e776949f3c80c406b5fc7"
            "760f97b9acf916bf97e3a4b6a114c57816b1468b404689e58f22f9e8");
}

TEST(Spake2, SucceedsOnlyWithThePasswordOrItsSavedSecret) {
  const SecretBytes savedSecret = Side(Role::kClient).CopySavedSecret();
  const struct {
    const char* name;
    ByteView secret;
    bool saved;
    Result expected;
  } cases[] = {
      {"password", AsBytes("secret"), false, Result::kSuccess},
      {"saved secret", savedSecret, true, Result::kSuccess},
      {"saved, but of another size", AsBytes("secret"), true, Result::kSuccess},
      {"saved secret as a password", savedSecret, false, Result::kFailed},
      {"wrong password", AsBytes("Secret"), false, Result::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpake2 client = Side(Role::kClient, c.secret, c.saved);
    CSpake2 server = Side(Role::kServer);
    SwapMessages(client, server, Result::kPending);
    SwapMessages(client, server, c.expected);
    EXPECT_EQ(ToHex(client.GetKey()) == ToHex(server.GetKey()), c.expected == Result::kSuccess);
  }
  EXPECT_NE(Side(Role::kClient).GetMessage(), Side(Role::kClient).GetMessage());
}

TEST(Spake2, ABadMessageFailsWithItsReasonAndChangesNothing) {
  CSpake2 client = Side(Role::kClient);
  CSpake2 server = Side(Role::kServer);
  const auto errorOf = [&](ByteView message) {
    return client.ProcessMessage(message) == Result::kFailed ? client.GetError() : "accepted";
  };
  const Bytes value = server.GetMessage();
  EXPECT_EQ(errorOf(value), "internal error");
  ASSERT_EQ(server.ProcessMessage(client.GetMessage()), Result::kPending);
  EXPECT_EQ(errorOf(ByteView(value).first(55)), "failed to parse peer's masked Diffie-Hellman value");
  EXPECT_EQ(errorOf(Bytes(56)), "failed to parse peer's masked Diffie-Hellman value");
  ASSERT_EQ(client.ProcessMessage(value), Result::kPending);

  const Bytes confirmation = server.GetMessage();
  EXPECT_EQ(errorOf(client.GetMessage()), "peer's hash had incorrect value");
  EXPECT_EQ(errorOf(Bytes(31)), "peer's hash had an incorrect size");
  EXPECT_EQ(errorOf(Bytes(33)), "peer's hash had an incorrect size");
  for (size_t i = 0; i < confirmation.size(); ++i) {
    Bytes changed = confirmation;
    changed[i] ^= 1;
    EXPECT_EQ(errorOf(changed), "peer's hash had incorrect value") << i;
  }
  EXPECT_EQ(client.ProcessMessage(confirmation), Result::kSuccess);
  EXPECT_EQ(errorOf(confirmation), "internal error");
}

TEST(Spake2, DoesNotStartWithAMalformedMaskingPoint) {
  const Bytes value = Side(Role::kServer).GetMessage();
  for (const char* variable : {"HXAPI_SPAKE2_M", "HXAPI_SPAKE2_N"}) {
    for (const std::string& setting : {std::string("12"), std::string(112, '1')}) {
      setenv(variable, setting.c_str(), 1);
      CSpake2 client = Side(Role::kClient);
      unsetenv(variable);
      EXPECT_TRUE(client.GetMessage().empty()) << variable << '=' << setting;
      EXPECT_EQ(client.ProcessMessage(value), Result::kFailed);
    }
  }
}

TEST(Spake2, DoesNotStartWithoutARandomSource) {
  ExpectWithoutRandomSource([] { return Side(Role::kClient).GetMessage().empty(); });
}

}  // namespace
}  // namespace hx::test::crypto
