/*
 * Tests logins in which a Kerberos ticket takes the place of the password, and the return to the
 * password when no ticket can be had. The value of the login event and the login packets tell the
 * two ways apart: one packet of subtype 3 for a token, two of subtype 5 for the password exchange.
 * Some tests need a running KDC and are skipped without one, some make the realm unreachable, and
 * some put a fake mechanism under CSecurity to reach states that a real one seldom gives.
 */
#include "connection/security/security.h"

#include <optional>

#include "support/kdc.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const Kdc::User kAlice{"alice", "kerberos password of alice"};
// The domain is in lower case while the realm is HXAPI.TEST. Kerberos tells the two apart, so the
// client has to raise the domain to capitals to reach the realm.
constexpr const char* kAliceAtDomain = "alice@hxapi.test";
constexpr const char* kServerName = "recorder.hxapi.test";
const std::string kService = std::string("HXDVR/") + kServerName;

/// A server whose hello names it, and which knows alice both by password and by principal.
ServerOptions KerberosServer(const std::string& keytab, const std::string& hello = "ServerFQDN='Recorder.HXAPI.test'") {
  return {.accounts = {{.user = kAliceAtDomain, .password = kAlice.password, .principal = "alice@HXAPI.TEST"}},
          .helloAttributes = hello,
          .keytab = keytab};
}

// The login as a single packet of the given subtype, with the usual requests around it.
auto IsLoginBy(uint32_t subtype) {
  return ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, subtype), IsPacket(kConfig, 1),
                     IsPacket(kStatus, 1));
}

// The opening message and the confirmation make two login packets here.
auto IsLoginByPasswordExchange() {
  return ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, 5), IsPacket(kLogin, 5),
                     IsPacket(kConfig, 1), IsPacket(kStatus, 1));
}

class NegotiatedLogin : public ::testing::Test {
 protected:
  // The constructor throws when no KDC can be started. Skipping in SetUp keeps the test body from
  // running, which is why the tests use kdc_ without a check.
  void SetUp() override {
    try {
      kdc_.emplace(std::vector{kAlice}, std::vector{kService});
    } catch (const std::runtime_error& failure) {
      GTEST_SKIP() << "No KDC could be started, so single sign-on goes untested: " << failure.what();
    }
  }

  // Optional because it can be built only in SetUp, where a failure can be caught. It is empty in
  // a skipped test.
  std::optional<Kdc> kdc_;
};

TEST_F(NegotiatedLogin, ANameWithADomainLogsInWithATicketThatTheServerChecks) {
  Server server(KerberosServer(kdc_->keytab()));
  Host host;
  ASSERT_EQ(host.LogIn(server, kAliceAtDomain, kAlice.password.c_str()), 0);
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_NEGOTIATED);
  const std::vector<Packet> requests = host.TakeRequests();
  EXPECT_THAT(requests, IsLoginBy(3));
  for (const Packet& request : requests) EXPECT_THAT(request.payload, Not(HasSubstr(kAlice.password)));
  EXPECT_EQ(host.peer().user(), kAliceAtDomain);

  // Without a password, the ticket that the user got at logging on serves.
  Host loggedOn;
  // No one has logged on yet, so there is no ticket, and the empty password is refused. The same
  // call succeeds after LogOn.
  EXPECT_NE(loggedOn.LogIn(server, kAliceAtDomain, ""), 0);
  kdc_->LogOn(kAlice);
  ASSERT_EQ(loggedOn.LogIn(server, kAliceAtDomain, ""), 0);
  // The failed attempt above has left a login event of its own, so the last one counts.
  EXPECT_EQ(loggedOn.TakeEvents(HXAPI_EVENT_LOGIN).back().value, HXAPI_LOGIN_NEGOTIATED);

  // An empty token stands for that ticket, whoever holds it.
  Host anyone;
  anyone.Open(server);
  // Null is allowed here because the length is 0. The call returns before the login is complete,
  // hence the polling for the status.
  ASSERT_EQ(HXAPI_LoginWithToken(anyone, nullptr, 0), 0);
  ASSERT_TRUE(anyone.PollUntilEvent(HXAPI_EVENT_STATUS));
  EXPECT_EQ(anyone.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_NEGOTIATED);
  EXPECT_EQ(anyone.peer().user(), kAliceAtDomain);
}

TEST_F(NegotiatedLogin, ThePrincipalThatTheServerAnnouncesIsUsedAsItStands) {
  const std::string realm = std::string("@") + Kdc::kRealm;
  // Each hello sets the host name against the principal. In the first the principal alone is known
  // to the KDC, in the second the host name alone, so a client that built the principal from the
  // host name would get both results the wrong way round.
  const std::pair<std::string, bool> hellos[] = {
      {"ServerFQDN='elsewhere.hxapi.test' ServerSPN='" + kService + realm + "'", true},
      {"ServerFQDN='recorder.hxapi.test' ServerSPN='HXDVR/unknown.hxapi.test'", false},
  };
  for (const auto& [hello, negotiated] : hellos) {
    Server server(KerberosServer(kdc_->keytab(), hello));
    Host host;
    ASSERT_EQ(host.LogIn(server, kAliceAtDomain, kAlice.password.c_str()), 0) << hello;
    // A principal that the realm does not know makes the password serve.
    EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, negotiated ? HXAPI_LOGIN_NEGOTIATED : HXAPI_LOGIN_ACCEPTED);
    if (negotiated) {
      EXPECT_THAT(host.TakeRequests(), IsLoginBy(3));
    } else {
      EXPECT_THAT(host.TakeRequests(), IsLoginByPasswordExchange());
    }
  }
}

TEST_F(NegotiatedLogin, BothSidesOfTheExchangeAgreeOnWhoIsWho) {
  // Nobody has logged on at this point, so there is no principal to name.
  EXPECT_EQ(GetCurrentUserPrincipal(), "");
  CSecurity client;
  // The fifth argument chooses the side, false for the client and true for the service. The client
  // gets a ticket with the password, and its domain comes back in capitals as the realm.
  ASSERT_TRUE(client.Open(kServerName, "hxapi.test", kAlice.name, AsBytes(kAlice.password), false, {}))
      << testing::PrintToString(client.errors());
  EXPECT_EQ(client.domain(), Kdc::kRealm);
  EXPECT_EQ(client.targetName(), kService + "@" + Kdc::kRealm);
  bool done = false;
  ASSERT_TRUE(client.Negotiate({}, done)) << testing::PrintToString(client.errors());
  // One token is enough because the client does not ask for mutual authentication, as its
  // attributes show below; otherwise it would have to wait for an answer.
  EXPECT_TRUE(done);
  EXPECT_EQ(client.mechanism(), "Kerberos");
  EXPECT_EQ(client.clientName(), "alice@HXAPI.TEST");
  EXPECT_THAT(client.attributes(), HasSubstr(" <ISC_REQ_CONFIDENTIALITY> "));
  EXPECT_THAT(client.attributes(), Not(HasSubstr("MUTUAL")));

  CSecurity service;
  ASSERT_TRUE(service.Open(kServerName, {}, {}, {}, true, {})) << testing::PrintToString(service.errors());
  // The service takes the client's token and must arrive at the same client and target names as
  // the client did.
  ASSERT_TRUE(service.Negotiate(client.token(), done)) << testing::PrintToString(service.errors());
  EXPECT_TRUE(done);
  EXPECT_EQ(service.clientName(), "alice@HXAPI.TEST");
  EXPECT_EQ(service.targetName(), kService + "@" + Kdc::kRealm);
  EXPECT_THAT(service.attributes(), HasSubstr(" <ASC_REQ_CONFIDENTIALITY> "));
  EXPECT_GT(service.contextExpiry(), service.contextStart());

  // A token is good once, and only for its own context.
  CSecurity other;
  ASSERT_TRUE(other.Open(kServerName, {}, {}, {}, true, {}));
  ByteView forged = client.token();
  // The token is a view into the client, so it is copied before one bit in its middle is turned.
  Bytes altered(forged.begin(), forged.end());
  altered[altered.size() / 2] ^= 1;
  EXPECT_FALSE(other.Negotiate(altered, done));
  // The first message names the step that failed, the second gives the mechanism's reason.
  EXPECT_EQ(other.errors().at(0), "CSecurity::Negotiate - Failed to accept context.");
  EXPECT_THAT(other.errors().at(1), HasSubstr("SSPI error: "));

  kdc_->LogOn(kAlice);
  EXPECT_EQ(GetCurrentUserPrincipal(), "alice@HXAPI.TEST");
}

TEST(NegotiatedLoginWithoutKdc, FallsBackToThePassword) {
  const UnreachableRealm realm;
  Server server(KerberosServer(""));
  Host host;
  // The login still succeeds with no realm in reach; the missing ticket shows only in the event's
  // value and in the packets.
  ASSERT_EQ(host.LogIn(server, kAliceAtDomain, kAlice.password.c_str()), 0);
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_ACCEPTED);
  EXPECT_THAT(host.TakeRequests(), IsLoginByPasswordExchange());
}

// With no ticket to be had, an empty token is a password login with an empty password, under no user name.
TEST(NegotiatedLoginWithoutKdc, AnEmptyTokenFallsBackToAnEmptyPasswordAndName) {
  const UnreachableRealm realm;
  for (const bool exchange : {false, true}) {
    Server server({.passwordExchange = exchange});
    Host host;
    host.Open(server);
    // The call gives 0 although the login will fail, since a token login returns before the server
    // has judged it.
    ASSERT_EQ(HXAPI_LoginWithToken(host, nullptr, 0), 0);
    ASSERT_TRUE(host.PollUntilEvent(HXAPI_EVENT_LOGIN));
    const std::vector<Packet> requests = host.TakeRequests();
    // Key exchange, hello and one login packet. In the exchange this also means that no
    // confirmation has followed.
    ASSERT_EQ(requests.size(), 3u) << exchange;
    const Packet& login = requests[2];
    if (exchange) {
      // The opening of the exchange: a head of 16 bytes, the masked value, and the user name, here empty.
      EXPECT_TRUE(login.Is(kLogin, 5));
      // The length words at offsets 4 and 8 say 56 bytes for the masked value and none for the
      // name.
      EXPECT_EQ(Le32At(login.payload, 4), 56u);
      EXPECT_EQ(Le32At(login.payload, 8), 0u);
    } else {
      EXPECT_TRUE(login.Is(kLogin, 1));
      EXPECT_EQ(AttributeAt(login.payload, "Users/User", "Username"), "");
      EXPECT_EQ(AttributeAt(login.payload, "Users/User", "Password"), "");
    }
    EXPECT_NE(host.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_ACCEPTED);
  }
}

/// A mechanism that does what a test says.
struct FakeMechanism final : KerberosSession {
  // The session objects are made inside CSecurity, out of the test's reach, so the script and the
  // counters are static. They outlive a test, which is why the fixture sets them anew.
  static inline KerberosStatus::Code step = KerberosStatus::Code::kComplete;
  static inline std::string credential = "alice@HXAPI.TEST";
  static inline int steps = 0;
  static inline int completions = 0;
  static inline std::string target;

  // Has the signature that ReplaceKerberos takes. The side is ignored, so client and service would
  // act alike.
  static std::unique_ptr<KerberosSession> Open(Side /*side*/) { return std::make_unique<FakeMechanism>(); }

  KerberosStatus MaxTokenSize(uint32_t& size) override {
    size = 1024;
    return {};
  }
  KerberosStatus AcquireCredentials(const Identity* /*identity*/, std::string_view /*principal*/) override {
    return {};
  }
  KerberosStatus CredentialName(std::string& name) override {
    name = credential;
    return {};
  }
  // Gives the token "ttt" whatever the input, and returns the status that the test has set. The
  // counter shows how often the caller asked.
  KerberosStatus Step(std::string_view peer, std::span<const uint8_t> /*input*/, std::vector<uint8_t>& output,
                      uint32_t& attributes) override {
    ++steps;
    target = peer;
    output.assign(3, uint8_t{'t'});
    attributes = kKerberosConfidentiality | kKerberosIntegrity;
    return {step};
  }
  // The added '!' marks a token that was completed: "ttt" becomes "ttt!".
  KerberosStatus CompleteToken(std::vector<uint8_t>& token) override {
    ++completions;
    token.push_back('!');
    return {};
  }
  KerberosStatus Mechanism(std::string& name) override {
    name = "Fake";
    return {};
  }
  KerberosStatus Names(std::string& client, std::string& server) override {
    client = credential;
    server = target;
    return {};
  }
  KerberosStatus CheckSizes() override { return {}; }
  KerberosStatus Lifetime(int64_t& start, int64_t& expiry) override {
    start = 10;
    expiry = 20;
    return {};
  }
};

class WithFakeMechanism : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeMechanism::step = KerberosStatus::Code::kComplete;
    FakeMechanism::credential = "alice@HXAPI.TEST";
    FakeMechanism::steps = FakeMechanism::completions = 0;
    // The replacement holds for the whole process, so TearDown has to undo it, or later tests
    // would run on the fake.
    ReplaceKerberos(FakeMechanism::Open);
  }
  void TearDown() override { ReplaceKerberos(nullptr); }
};

// The login has room for one token. A mechanism that wants to go on is therefore given up after
// its first step, and the password exchange takes over.
TEST_F(WithFakeMechanism, AMechanismThatWantsASecondTokenIsAskedOnceAndThePasswordServes) {
  FakeMechanism::step = KerberosStatus::Code::kContinueNeeded;
  Server server(KerberosServer(""));
  Host host;
  ASSERT_EQ(host.LogIn(server, kAliceAtDomain, kAlice.password.c_str()), 0);
  EXPECT_EQ(FakeMechanism::steps, 1);
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_ACCEPTED);
  EXPECT_THAT(host.TakeRequests(), IsLoginByPasswordExchange());
}

TEST_F(WithFakeMechanism, StepsCompleteTheirTokensAndFailuresAreWordedInOrder) {
  CSecurity security;
  EXPECT_TRUE(security.Close());
  // Starts as true to show that a failing Negotiate sets it to false.
  bool done = true;
  EXPECT_FALSE(security.Negotiate({}, done));
  EXPECT_FALSE(done);

  // This status asks for both: the token has to be completed, and another step must follow, so
  // done stays false.
  FakeMechanism::step = KerberosStatus::Code::kCompleteAndContinue;
  ASSERT_TRUE(security.Open(kServerName, "hxapi.test", "alice", {}, false, {}));
  EXPECT_EQ(security.targetName(), kService + "@HXAPI.TEST");
  ASSERT_TRUE(security.Negotiate({}, done));
  EXPECT_FALSE(done);
  EXPECT_EQ(AsText(security.token()), "ttt!");
  FakeMechanism::step = KerberosStatus::Code::kComplete;
  ASSERT_TRUE(security.Negotiate(security.token(), done));
  EXPECT_TRUE(done);
  // Still 1 after two steps, because a plain kComplete leaves the token as it is.
  EXPECT_EQ(FakeMechanism::completions, 1);
  EXPECT_EQ(security.attributes(), "{ <ISC_REQ_CONFIDENTIALITY>  <ISC_REQ_INTEGRITY> }");
  EXPECT_EQ(std::tuple(security.mechanism(), security.contextStart(), security.contextExpiry()),
            std::tuple("Fake", 10, 20));

  // An announced principal is used unchanged, even with no domain given.
  ASSERT_TRUE(security.Open(kServerName, "", "", {}, false, "HXDVR/announced@ELSEWHERE"));
  EXPECT_EQ(security.targetName(), "HXDVR/announced@ELSEWHERE");
  // A credential name without an @ has no domain to offer, and an empty one is refused with a
  // message of its own. Each list holds one message, so Open clears the errors of the call before.
  FakeMechanism::credential = "alice";
  EXPECT_FALSE(security.Open(kServerName, "hxapi.test", "alice", {}, false, {}));
  EXPECT_THAT(security.errors(), ElementsAre("CSecurity::Open - Failed to get valid domain from credential name."));
  FakeMechanism::credential = "";
  EXPECT_FALSE(security.Open(kServerName, "hxapi.test", "alice", {}, false, {}));
  EXPECT_THAT(security.errors(), ElementsAre("CSecurity::Open - Failed to get valid credential name."));

  // The value is 131072, with nothing in the low 16 bits, and has to be worded as an invalid name.
  // AddError appends, so the message of the failed Open stays in front.
  constexpr uint32_t kBadName = 2 << 16;
  security.AddError("a failure", {KerberosStatus::Code::kFailed, kBadName});
  EXPECT_THAT(security.errors(),
              ElementsAre(HasSubstr("credential name"), "a failure", "SSPI error: An invalid name was supplied"));
}

}  // namespace
}  // namespace hx::test
