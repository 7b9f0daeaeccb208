/*
 * Runs logins through the C interface against a scripted server and compares three things: the
 * return code, the events raised and the packets that the server received. A login passes from the
 * key exchange and the hello to the login packets, then fetches config and status. A blocking
 * LogIn returns when that chain has ended, while a non-blocking one returns at once and goes on as
 * the test polls for events or requests. The Take methods empty what they return, so a later check
 * sees only what came after. Tests that use a bare Session push packets into it without a login
 * call.
 */
#include <poll.h>
#include <sys/socket.h>

#include "display/window_connection.h"
#include "support/environment.h"
#include "support/fake_clock.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::Not;

// Matches the five events of a complete login in their order. Only the value of the login event
// varies, 0 for a password and HXAPI_LOGIN_NEGOTIATED for a token; the other four must carry 0.
auto IsWholeLogin(intptr_t negotiated = 0) {
  return ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED, 0), IsEvent(HXAPI_EVENT_LOGIN, negotiated),
                     IsEvent(HXAPI_EVENT_LOGIN_RESULT, 0), IsEvent(HXAPI_EVENT_CONFIG, 0),
                     IsEvent(HXAPI_EVENT_STATUS, 0));
}

// ElementsAre also fixes the length, so this fails if a login result or a fetch follows the
// outcome.
auto EndsWithOutcome(intptr_t outcome) {
  return ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED), IsEvent(HXAPI_EVENT_LOGIN, outcome));
}

// Passes the length beside the pointer, so a token with zero bytes in it goes out whole. It
// returns the code of the login call alone, which comes before the login is complete.
int32_t LogInWithToken(Host& host, Server& server, std::string_view token = kToken) {
  host.Open(server);
  return HXAPI_LoginWithToken(host, token.data(), static_cast<uint32_t>(token.size()));
}

TEST(Login, ByPasswordExchange) {
  Server server;
  Host host;
  ASSERT_EQ(host.LogIn(server), 0);
  ASSERT_THAT(host.events, IsWholeLogin());
  // Index 2 is the login result, which the ASSERT above has just established; with an EXPECT
  // there, a short list would be read beyond its end.
  const auto result = host.events[2].As<HXAPI_LoginResult>();
  EXPECT_EQ(result.loginType, 0);
  EXPECT_EQ(result.negotiated, 0u);

  // The password exchange takes two packets of subtype 5, the opening message and the
  // confirmation. The config and status requests that follow have empty payloads.
  const std::vector<Packet> requests = host.TakeRequests();
  EXPECT_THAT(requests, ElementsAre(IsPacket(kKeyExchange, 2),
                                    IsPacket(kHello, 1,
                                             R"(<?xml version="1.0" encoding="UTF-8"?><hxDVR Delta="1">)"
                                             R"(<Client HeartbeatTimeout="30" MaxPacket="4194303"/></hxDVR>)"),
                                    IsPacket(kLogin, 5), IsPacket(kLogin, 5), IsPacket(kConfig, 1, ""),
                                    IsPacket(kStatus, 1, "")));
  // The password must not stand in clear in any request, whatever step it belongs to.
  for (const Packet& request : requests) EXPECT_THAT(request.payload, Not(testing::HasSubstr(kPassword)));
}

TEST(Login, ByPlainDocumentWithEscapedTexts) {
  // The password is itself markup: written as it stands between double quotes, it would close the
  // User element and open an Admin element.
  Server server({.accounts = {{.user = "a&b", .password = R"("/><Admin x=")"}}, .passwordExchange = false});
  Host host;
  ASSERT_EQ(host.LogIn(server, "a&b", R"("/><Admin x=")"), 0);
  EXPECT_THAT(host.events, IsWholeLogin());
  // Index 2 follows the key exchange and the hello. The expected text puts the password between
  // apostrophes, so its double quotes can stay while the < must become &lt;.
  EXPECT_THAT(host.TakeRequests().at(2), IsRequest(kLogin, 1, R"(
    <hxDVR>
      <Users><User Username="a&amp;b" Password='"/>&lt;Admin x="' Type="hxAPI"/></Users>
    </hxDVR>)"));
}

// The token is 303 bytes long and ends in three zeros, so one that was cut at a zero byte or
// stripped of its padding would not match. Taking the requests between the two checks of the
// events is what lets the login run to its end.
TEST(Login, ByTokenReturnsAtTheHelloAndCompletesWhilePolling) {
  const std::string token = Noise(300) + std::string(3, '\0');
  Server server({.accounts = {{.token = token}}});
  Host host;
  ASSERT_EQ(LogInWithToken(host, server, token), 0);
  EXPECT_THAT(host.events, ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED)));
  EXPECT_THAT(host.TakeRequests().at(2), IsPacket(kLogin, 3, token));
  ASSERT_THAT(host.events, IsWholeLogin(HXAPI_LOGIN_NEGOTIATED));
  EXPECT_EQ(host.events[2].As<HXAPI_LoginResult>().negotiated, 1u);
}

// The login event adds the status to HXAPI_LOGIN_NEGOTIATED, which shows the host both the way
// taken and the reason. The login result event carries the bare status.
TEST(Login, RefusedTokenIsReportedAsNegotiated) {
  Server server;
  Host host;
  LogInWithToken(host, server, "forged");
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_NEGOTIATED + kStatusBadCredentials);
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN_RESULT).value, kStatusBadCredentials);
  EXPECT_FALSE(host.isOpen());
}

// The token login runs on the handle that the password login has just used, so both ways and the
// reuse are covered. The events must still be empty when the call returns, even the one for the
// hello.
TEST(Login, NonBlockingReturnsAtOnceAndCompletesWhilePolling) {
  for (const bool passwordExchange : {true, false}) {
    Server server({.passwordExchange = passwordExchange});
    Host host;
    EXPECT_EQ(HXAPI_SetNonBlocking(host, 1), 0);
    ASSERT_EQ(host.LogIn(server), 0);
    EXPECT_THAT(host.events, IsEmpty());
    EXPECT_THAT(host.TakeEvents(), IsWholeLogin());
    ASSERT_EQ(LogInWithToken(host, server), 0);
    EXPECT_THAT(host.events, IsEmpty());
    EXPECT_THAT(host.TakeEvents(), IsWholeLogin(HXAPI_LOGIN_NEGOTIATED));
  }
}

// Looks past the C interface into the login state of the connection. It also works on a handle
// that is closed or was never opened, which the tests below depend on.
bool HoldsPassword(HXAPI_Handle handle) { return CWindowConnection::From(handle).login().holdsPassword(); }

TEST(Login, FromInsideTheHelloEventSendsThePasswordGivenThere) {
  // The name with a domain tries single sign-on first, which fails here, so that its password serves.
  const std::string domainUser = "clerk@realm.invalid";
  for (const bool passwordExchange : {true, false}) {
    for (const std::string& user : {std::string(kUser), domainUser}) {
      SCOPED_TRACE((passwordExchange ? "password exchange, " : "plain document, ") + user);
      Server server({.accounts = {{.user = user}}, .passwordExchange = passwordExchange});
      Host host;
      HXAPI_SetNonBlocking(host, 1);
      // The login is called from within the callback, while the handle is still dealing with the
      // hello. It returns 0 there and must then finish like one that was given before the hello.
      host.onEvent = [&](const Event& event) {
        if (event.code == HXAPI_EVENT_CONNECTED) {
          EXPECT_EQ(HXAPI_Login(host, user.c_str(), kPassword), 0);
        }
      };
      host.Open(server);
      ASSERT_TRUE(host.PollUntilEvent(HXAPI_EVENT_STATUS));
      EXPECT_THAT(host.events, IsWholeLogin());
      EXPECT_EQ(host.peer().user(), user);
      // A completed login has no more use for the password, so the handle must have dropped it,
      // also when single sign-on was tried before.
      EXPECT_FALSE(HoldsPassword(host));
    }
  }

  Server server;
  Host host;
  HXAPI_SetNonBlocking(host, 1);
  host.onEvent = [&](const Event& event) {
    // Without this return the callback would log in and close again on other events. The first
    // login is accepted and at once cut off by the close, so closing has to drop its password; the
    // second finds a closed handle and must store nothing.
    if (event.code != HXAPI_EVENT_CONNECTED) return;
    HXAPI_Login(host, kUser, kPassword);
    HXAPI_Close(host);
    EXPECT_EQ(HXAPI_Login(host, kUser, kPassword), -1) << "closed";
  };
  host.Open(server);
  host.PollUntilClosed();
  EXPECT_FALSE(HoldsPassword(host)) << "closed from the event";
}

// Tries a second login from within each event that follows the hello, then from outside on a
// blocking handle, then on a handle that was never opened. Each call must give -1 and leave no
// password behind.
TEST(Login, ThatCannotBeSentFailsAtOnceAndKeepsNeitherThePasswordNorAChange) {
  // After the hello nothing sends a login, and the user who is logged in keeps the session and its rights.
  for (const int32_t code : {HXAPI_EVENT_LOGIN, HXAPI_EVENT_LOGIN_RESULT, HXAPI_EVENT_CONFIG, HXAPI_EVENT_STATUS}) {
    SCOPED_TRACE(code);
    Server server;
    Host host;
    HXAPI_SetNonBlocking(host, 1);
    host.onEvent = [&](const Event& event) {
      if (event.code == code) {
        EXPECT_EQ(HXAPI_Login(host, "guest", kPassword), -1);
      }
    };
    host.LogIn(server);
    ASSERT_TRUE(host.PollUntilEvent(HXAPI_EVENT_STATUS));
    EXPECT_FALSE(HoldsPassword(host));
    // Setting the description needs rights, so a result of 0 shows that the failed guest login has
    // not replaced those of the user logged in.
    EXPECT_EQ(HXAPI_SetServerDescription(host, "still the admin"), 0);
  }
  Server server;
  Host host;
  ASSERT_EQ(host.LogIn(server), 0);
  EXPECT_EQ(HXAPI_Login(host, "guest", kPassword), -1) << "blocking";
  EXPECT_FALSE(HoldsPassword(host));
  EXPECT_EQ(HXAPI_SetServerDescription(host, "still the admin"), 0);
  EXPECT_EQ(host.peer().user(), kUser);

  Host closed;
  EXPECT_EQ(HXAPI_SetNonBlocking(closed, 1), 0);
  EXPECT_EQ(HXAPI_Login(closed, kUser, kPassword), -1) << "never opened";
  EXPECT_FALSE(HoldsPassword(closed));
}

TEST(Login, ThatFailsBeforeTheHelloForgetsThePassword) {
  FakeClock clock;
  Server server;
  // Hanging up at the key exchange ends the login before the hello, when the password is stored
  // but not yet used.
  server.On(kKeyExchange, 2, [](Peer& peer, const Packet&) { peer.HangUp(); });
  Host host;
  EXPECT_EQ(host.LogIn(server), -1) << "hung up";
  EXPECT_FALSE(HoldsPassword(host));

  // A hello that comes after the time-out raises its event and sends no login.
  std::optional<Packet> hello;
  // Takes the hang-up away again, since the second login has to get as far as the hello.
  server.On(kKeyExchange, 2, nullptr);
  server.On(kHello, 1, [&](Peer&, const Packet& request) {
    // Hello requests without a payload are passed over. The one with a document is kept
    // unanswered, and the clock moves to 2001 ms, one past the time-out of 2 seconds set below.
    if (request.payload.empty()) return;
    hello = request;
    clock.Advance(2001ms);
  });
  HXAPI_SetTimeout(host, 2);
  EXPECT_EQ(host.LogIn(server), -1);
  EXPECT_FALSE(HoldsPassword(host));
  ASSERT_TRUE(host.isOpen());
  // Drops the requests of the timed-out login, so the last check sees only what the late hello
  // sets off.
  host.peer().TakeRequests();
  ASSERT_TRUE(hello);
  host.peer().Answer(*hello);
  EXPECT_THAT(host.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED)));
  EXPECT_THAT(host.TakeRequests(), IsEmpty());
}

// Bad arguments give -1 without a packet, an event or a closed connection: the two requests and
// the one event are those of opening. A null token is refused here because its length is 4; with
// length 0 it is the empty token.
TEST(Login, BadArgumentsStoreNothing) {
  Server server;
  Host host;
  host.Open(server);
  EXPECT_EQ(HXAPI_Login(host, nullptr, kPassword), -1);
  EXPECT_EQ(HXAPI_Login(host, "", kPassword), -1);
  EXPECT_EQ(HXAPI_Login(host, kUser, nullptr), -1);
  EXPECT_EQ(HXAPI_LoginWithToken(host, nullptr, 4), -1);
  EXPECT_THAT(host.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1)));
  EXPECT_THAT(host.events, ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED)));
  EXPECT_TRUE(host.isOpen());
}

// The @ stands first in one name and last in another, so neither splits into a name and a domain,
// and the third name holds a two-byte UTF-8 letter. They all must log in by password on the same
// handle.
TEST(Login, OddNamesAndPasswordsWorkOneAfterAnotherOnOneHandle) {
  // The empty password must not stand for the secret of the login before it.
  const std::vector<Account> accounts = {{"@lead", "first"}, {"trail@", ""}, {"n\xC3\xA4me", std::string(28, 'p')}};
  Server server({.accounts = accounts});
  Host host;
  for (const Account& account : accounts) {
    EXPECT_EQ(host.LogIn(server, account.user.c_str(), account.password.c_str()), 0) << account.user;
    EXPECT_EQ(host.peer().user(), account.user);
  }
}

// In the exchange, the server's answer already shows the client that the password is wrong, so the
// client stops by itself after three requests: key exchange, hello and opening message. With the
// plain document the server judges, and its status becomes the event's value. The handle stays
// usable after both failures.
TEST(Login, WrongPasswordFailsWithItsEvent) {
  Server server;
  Host host;
  EXPECT_EQ(host.LogIn(server, kUser, "wrong"), -1);
  EXPECT_THAT(host.TakeEvents(), EndsWithOutcome(HXAPI_LOGIN_EXCHANGE_FAILED));
  EXPECT_FALSE(host.isOpen());
  EXPECT_EQ(host.TakeRequests().size(), 3u) << "no confirmation follows the opening message";

  Server plainServer({.passwordExchange = false});
  EXPECT_EQ(host.LogIn(plainServer, kUser, "wrong"), -1);
  EXPECT_EQ(host.TakeEvent(HXAPI_EVENT_LOGIN).value, kStatusBadCredentials);
  EXPECT_EQ(host.LogIn(server), 0);
}

TEST(Login, EachRefusalHasItsOutcome) {
  // Pairs of packet status and reported outcome. 1 and 4 pass through, -2 becomes 5, -3 becomes 6
  // and the rest 255. A status of 5 must not pass as 5, which stands for -2, and 256 must not be
  // cut to its low byte, which is 0 and would read as success.
  const std::pair<int16_t, int> kOutcomes[] = {{1, 1}, {4, 4}, {-2, 5}, {-3, 6}, {-1, 255}, {5, 255}, {256, 255}};
  Server server({.passwordExchange = false});
  for (const auto& [status, outcome] : kOutcomes) {
    server.Reply(kLogin, 1, {kLogin, 2, "", status});
    Host host;
    EXPECT_EQ(host.LogIn(server), -1);
    ASSERT_THAT(host.events, ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED), IsEvent(HXAPI_EVENT_LOGIN, outcome),
                                         IsEvent(HXAPI_EVENT_LOGIN_RESULT, outcome)));
    // The refusal brings no document, so the login type is -1 and cannot be mistaken for type 0 of
    // a completed login.
    EXPECT_EQ(host.events[2].As<HXAPI_LoginResult>().loginType, -1);
    EXPECT_FALSE(host.isOpen());
  }
}

TEST(Login, BadAnswerToThePasswordExchangeEndsTheConnection) {
  const std::string point = Unhex(kDefaultPointM);
  // Builds the head of 16 bytes: four little-endian words, of which the second and third give the
  // lengths of the two fields behind it.
  const auto head = [](uint32_t first, uint32_t second) { return Le32(0) + Le32(first) + Le32(second) + Le32(0); };
  // Answers that cannot be taken apart end as unknown, readable ones that prove nothing as a
  // failed exchange. Lengths 56 and 32 need 88 bytes, one more than the 87 given. 0xFFFFFFF0 +
  // 0x30 wraps to 32 in 32 bits, which would seem to fit. A server that accepts the login without
  // a proof must fail too, since it has not shown that it knows the password.
  const struct {
    const char* name;
    Packet answer;
    int outcome;
  } kCases[] = {
      {"short head", {kLogin, 5, Noise(15)}, HXAPI_LOGIN_UNKNOWN},
      {"fields beyond the end", {kLogin, 5, head(56, 32) + Noise(87)}, HXAPI_LOGIN_UNKNOWN},
      {"lengths that wrap", {kLogin, 5, head(0xFFFFFFF0, 0x30) + Noise(88)}, HXAPI_LOGIN_UNKNOWN},
      {"no value", {kLogin, 5, ExchangeMessage("", Noise(32))}, HXAPI_LOGIN_UNKNOWN},
      {"no proof", {kLogin, 5, ExchangeMessage(point, "")}, HXAPI_LOGIN_UNKNOWN},
      {"value off the curve", {kLogin, 5, ExchangeMessage(Noise(56), Noise(32))}, HXAPI_LOGIN_EXCHANGE_FAILED},
      {"wrong proof", {kLogin, 5, ExchangeMessage(point, Noise(32))}, HXAPI_LOGIN_EXCHANGE_FAILED},
      {"short proof", {kLogin, 5, ExchangeMessage(point, Noise(31))}, HXAPI_LOGIN_EXCHANGE_FAILED},
      {"accepted without proof",
       {kLogin, 2, Document(R"(<Users><User LoginType="0" Role="5"/></Users>)")},
       HXAPI_LOGIN_EXCHANGE_FAILED},
      {"accepted without proof or document", {kLogin, 4}, HXAPI_LOGIN_EXCHANGE_FAILED},
  };
  Server server;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    server.Reply(kLogin, 5, test.answer);
    Host host;
    EXPECT_EQ(host.LogIn(server), -1);
    EXPECT_THAT(host.events, EndsWithOutcome(test.outcome));
    EXPECT_FALSE(host.isOpen());
  }
}

// The message is well formed, with fields of 56 and 32 bytes; it fails because this session has
// not opened an exchange.
TEST(Login, ExchangeMessageOutOfTurnEndsTheConnection) {
  Session session;
  EXPECT_FALSE(session.Push(kLogin, 5, ExchangeMessage(Noise(56), Noise(32))));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_LOGIN, HXAPI_LOGIN_UNKNOWN)));
}

TEST(Login, PointsComeFromTheEnvironment) {
  // With M and N swapped on the server alone the exchange fails. Once the environment swaps them
  // for the client too, the same login succeeds.
  Server swapped({.pointM = kDefaultPointN, .pointN = kDefaultPointM});
  EXPECT_EQ(Host().LogIn(swapped), -1);
  const ScopedEnv m("HXAPI_SPAKE2_M", kDefaultPointN);
  const ScopedEnv n("HXAPI_SPAKE2_N", kDefaultPointM);
  EXPECT_EQ(Host().LogIn(swapped), 0);

  // The second value has the 112 digits of a point, so its length alone does not rule it out. Both
  // must stop the login before a login packet is sent. The inner variable replaces the swapped M
  // for one pass only.
  for (const std::string& value : {std::string("abc"), std::string(112, '1')}) {
    const ScopedEnv malformed("HXAPI_SPAKE2_M", value.c_str());
    Host host;
    EXPECT_EQ(host.LogIn(swapped), -1);
    EXPECT_THAT(host.events, EndsWithOutcome(HXAPI_LOGIN_NOT_SENT));
  }
}

TEST(Login, PasswordIsNeverSentWithoutAKey) {
  Server server({.offerKey = false});
  Host host;
  // The hello is handed in by the test and offers no key. The login then fails within the call,
  // and no request reaches the server, not even a plain login document.
  host.Open(server).Push({kHello, 2, Document(R"(<Servers><Server Serial="1"/></Servers>)")});
  EXPECT_EQ(HXAPI_Login(host, kUser, kPassword), -1);
  EXPECT_THAT(host.events, EndsWithOutcome(HXAPI_LOGIN_NOT_SENT));
  EXPECT_THAT(host.TakeRequests(), IsEmpty());
}

// The server dials the test's own listener, and the accepted socket is given to the handle. A
// password must not go out on a socket that the handle did not open itself. The last login opens
// its own, which lifts the ban.
TEST(Login, PasswordIsNeverSentOverAnAdoptedSocket) {
  Server server({.passwordExchange = false});
  const OwnedFd listener = ListenOn(0);
  Host host;
  host.Attach(server.Dial(LocalPort(listener.get())));
  // Waits at most 30 seconds for the server to dial, so that accept cannot block for good.
  pollfd waiting{listener.get(), POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 30'000), 1);
  ASSERT_EQ(HXAPI_SetSocket(host, accept(listener.get(), nullptr, nullptr)), 0);
  EXPECT_EQ(HXAPI_Login(host, kUser, kPassword), -1);
  EXPECT_THAT(host.events, EndsWithOutcome(HXAPI_LOGIN_NOT_SENT));
  EXPECT_THAT(host.TakeRequests(), Not(Contains(IsPacket(kLogin, 1))));
  EXPECT_EQ(host.LogIn(server), 0) << "a socket of its own is trusted again";
}

TEST(Login, TimeOutLeavesTheConnectionOpen) {
  FakeClock clock;
  Server server;
  // Moves the clock 1 ms past the time-out while the login waits for the status, and pushes a
  // packet that is no status and so cannot complete it.
  server.On(kStatus, 1, [&](Peer& peer, const Packet&) {
    clock.Advance(2001ms);
    peer.Push({kHello, 1});
  });
  Host host;
  HXAPI_SetTimeout(host, 2);
  EXPECT_EQ(host.LogIn(server), -1);
  EXPECT_TRUE(host.Sync());
}

TEST(Login, FailsWhenTheServerHangsUpAtAnyStep) {
  // The requests whose answers a blocking login waits for. The last one comes after the server has
  // accepted the user, and losing the connection there still makes the login fail.
  const std::pair<uint32_t, uint32_t> kSteps[] = {{kKeyExchange, 2}, {kHello, 1}, {kLogin, 5}, {kStatus, 1}};
  for (const auto& [type, subtype] : kSteps) {
    Server server;
    server.On(type, subtype, [](Peer& peer, const Packet&) { peer.HangUp(); });
    Host host;
    EXPECT_EQ(host.LogIn(server), -1) << type;
    EXPECT_FALSE(host.isOpen());
  }
}

// The server never answers the status request, so the failed config has to end the login, and with
// success. The event shows the status as 16 unsigned bits: -1 becomes 65535.
TEST(Login, ConfigWithStatusMinusOneEndsTheWait) {
  Server server;
  server.Reply(kConfig, 1, {kConfig, 2, "", -1});
  server.Ignore(kStatus, 1);
  Host host;
  EXPECT_EQ(host.LogIn(server), 0);
  EXPECT_THAT(host.events.back(), IsEvent(HXAPI_EVENT_CONFIG, 65535));
}

// Type 1 raises the result event alone, type 2 the login event as well. Neither requests config or
// status, as a login of type 0 does.
TEST(Login, ResultOfAnotherLoginTypeFetchesNothing) {
  Session session;
  ASSERT_TRUE(session.Push(kLogin, 2, Document(R"(<Users><User LoginType="1"/></Users>)")));
  ASSERT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_LOGIN_RESULT, 0)));
  EXPECT_EQ(session.TakeEvents()[0].As<HXAPI_LoginResult>().loginType, 1);
  ASSERT_TRUE(session.Push(kLogin, 2, Document(R"(<Users><User LoginType="2"/></Users>)")));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_LOGIN, 0), IsEvent(HXAPI_EVENT_LOGIN_RESULT, 0)));
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// A directory result that answers the login itself counts as the session's own and leads to the
// fetches. The same packet pushed later raises just its event. The second pass shows that a new
// login on the handle starts this afresh.
TEST(Login, FirstDirectoryResultOfEachLoginIsTheSessionsOwn) {
  const Packet result{kLogin, 2, Document(R"(<Users><LDAP ID="S-1-5" LoginType="1"/></Users>)")};
  Server server({.passwordExchange = false});
  server.Reply(kLogin, 1, result);
  Host host;
  HXAPI_SetNonBlocking(host, 1);
  for (int login = 0; login < 2; ++login) {
    host.LogIn(server);
    EXPECT_THAT(host.TakeEvents(), IsWholeLogin());
    host.peer().Push(result);
    EXPECT_THAT(host.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_LOGIN_RESULT)));
  }
}

TEST(Login, UnsentTokenDoesNotServeTheNextUser) {
  Server server({.accounts = {{}, {.user = "guest@site.invalid", .token = "another"}}});
  Host host;
  HXAPI_SetNonBlocking(host, 1);
  // This token is not yet sent when the next login replaces it. A name with a domain tries a token
  // first, so one left over would log in the wrong user, and the events would show a negotiated
  // login.
  ASSERT_EQ(LogInWithToken(host, server), 0);
  ASSERT_EQ(host.LogIn(server, "guest@site.invalid"), 0);
  EXPECT_THAT(host.TakeEvents(), IsWholeLogin());
  EXPECT_EQ(host.peer().user(), "guest@site.invalid");
}

TEST(Login, NextUserOfAHandleStartsWithoutTheRightsOfTheLast) {
  // The guest's login result names a role that grants nothing by itself, and no Users section follows.
  Server server({.accounts = {{}, {.user = "guest", .password = "", .role = HXAPI_ROLE_LIVE_ONLY}}});
  Host host;
  ASSERT_EQ(host.LogIn(server), 0);
  EXPECT_EQ(HXAPI_SetServerDescription(host, "by the admin"), 0);
  EXPECT_THAT(host.TakeRequests(), Contains(IsPacket(kConfig, 3)));
  // The guest follows on the same handle. The refusal must come from the handle itself, as no
  // config packet of subtype 3 may reach the server.
  ASSERT_EQ(host.LogIn(server, "guest", ""), 0);
  EXPECT_EQ(HXAPI_SetServerDescription(host, "by the guest"), HXAPI_SERVER_NO_RIGHTS);
  EXPECT_THAT(host.TakeRequests(), Not(Contains(IsPacket(kConfig, 3))));
}

TEST(Login, BareHelloNeitherLogsInAgainNorForgetsTheServer) {
  FakeClock clock;
  Session session;
  // An empty hello raises its event with the status, here 3, and sends nothing. Two hours later
  // the session logs in anew, which works only if the serial from the earlier hello has outlived
  // the empty one.
  ASSERT_TRUE(session.Push(kHello, 2, "", 3));
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_CONNECTED, 3)));
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  clock.Advance(2h);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_ACCEPTED) << "the exchange needs the serial";
}

TEST(Login, SelfAuditingIsAnnouncedBeforeTheFetches) {
  Server server({.passwordExchange = false});
  Host host;
  // The value -1 gives 0, and 7 gives 1. Once it is on, the audit packet goes out after the login
  // is accepted and before config and status are requested.
  EXPECT_EQ(HXAPI_SetSelfAuditing(host, -1), 0);
  EXPECT_EQ(HXAPI_SetSelfAuditing(host, 7), 1);
  ASSERT_EQ(host.LogIn(server), 0);
  EXPECT_THAT(host.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, 1),
                                               IsPacket(kAudit, 1, ""), IsPacket(kConfig, 1), IsPacket(kStatus, 1)));
}

TEST(Login, StatusInPlaceOfTheHelloOrTheProofDoesNotCompleteIt) {
  // A status document normally ends the wait of a blocking login. Sent too early it must raise its
  // event and no more, so that the hang-up behind it makes the login fail.
  for (const auto& [type, subtype] : {std::pair(1u, 1u), std::pair(2u, 5u)}) {
    Server server;
    server.On(type, subtype, [](Peer& peer, const Packet&) {
      peer.Push({kStatus, 2, Document()});
      peer.HangUp();
    });
    Host host;
    EXPECT_EQ(host.LogIn(server), -1) << type;
    EXPECT_THAT(host.events, ::testing::Contains(IsEvent(HXAPI_EVENT_STATUS))) << type;
  }
}

}  // namespace
}  // namespace hx::test
