#include "support/fake_clock.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {1, 2, 3};
constexpr uint64_t kNever = 1'000'000'000;

class KeepAlive : public testing::Test {
 protected:
  /// Lets time pass without a word from the server. Returns the bytes that the handle has queued by then.
  int32_t Wait(Host& host, std::chrono::milliseconds time) {
    clock_.Advance(time);
    return HXAPI_IsWriting(host);
  }

  FakeClock clock_;
};

TEST_F(KeepAlive, SecondSilentIntervalIsReportedOnceAndSoIsTheReturn) {
  Session session;
  EXPECT_EQ(Wait(session, 30s), 0);
  EXPECT_EQ(Wait(session, 1ms), kHeaderSize);
  EXPECT_THAT(session.events, IsEmpty());
  EXPECT_EQ(Wait(session, 30001ms), 2 * kHeaderSize);
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_SERVER_SILENT, 1)));
  EXPECT_EQ(Wait(session, 30001ms), 3 * kHeaderSize);

  EXPECT_THAT(session.TakeRequests(), testing::AllOf(testing::SizeIs(3), testing::Each(IsPacket(kHello, 1, ""))));
  EXPECT_THAT(session.events,
              ElementsAre(IsEvent(HXAPI_EVENT_SERVER_SILENT, 1), IsEvent(HXAPI_EVENT_SERVER_SILENT, 0)));
}

TEST_F(KeepAlive, DataBetweenSilentIntervalsRaisesNothing) {
  Session session;
  for (int i = 0; i < 3; ++i) {
    clock_.Advance(31s);
    EXPECT_THAT(session.TakeRequest(), IsPacket(kHello, 1, ""));
  }
  EXPECT_THAT(session.events, IsEmpty());
}

TEST_F(KeepAlive, ServerThatNeverSpokeIsSilentAfterOneInterval) {
  Server server({.offerKey = false});
  Host host;
  host.Open(server);
  clock_.Advance(31s);
  EXPECT_GE(HXAPI_Select(host, 0), 0);
  EXPECT_THAT(host.events, ElementsAre(IsEvent(HXAPI_EVENT_SERVER_SILENT, 1)));
}

TEST_F(KeepAlive, IntervalIsToldToTheServerAndKept) {
  Server server;
  Host host;
  EXPECT_EQ(HXAPI_SetDiscoverInterval(host, 5), 5000u);
  ASSERT_EQ(host.LogIn(server), 0);
  EXPECT_EQ(AttributeAt(host.TakeRequests().at(1).payload, "Client", "HeartbeatTimeout"), "5");
  EXPECT_EQ(Wait(host, 5s), 0);
  EXPECT_EQ(Wait(host, 1ms), kHeaderSize);
}

TEST_F(KeepAlive, HugeIntervalsDoNotWrapIntoThePast) {
  Session session;
  constexpr uint64_t kLongest = UINT64_MAX / 1000;  // The most seconds whose milliseconds 64 bits hold.
  const struct {
    uint64_t seconds;
    uint32_t result;
  } cases[] = {
      {4'294'968, static_cast<uint32_t>(uint64_t{4'294'968'000})},
      {uint64_t{INT64_MAX} / 1000, static_cast<uint32_t>(uint64_t{INT64_MAX} / 1000 * 1000)},
      {uint64_t{INT64_MAX} / 1000 + 1, static_cast<uint32_t>((uint64_t{INT64_MAX} / 1000 + 1) * 1000)},
      {kLongest, static_cast<uint32_t>(kLongest * 1000)},
      // These stop at the longest interval: wrapped, the first would be 384 ms.
      {kLongest + 1, UINT32_MAX},
      {UINT64_MAX, UINT32_MAX},
  };
  for (const auto& [seconds, result] : cases) {
    EXPECT_EQ(HXAPI_SetDiscoverInterval(session, seconds), result);
    EXPECT_EQ(HXAPI_SetReauthenticationInterval(session, seconds), result);
    EXPECT_EQ(Wait(session, 2h), 0) << seconds;
  }
}

TEST_F(KeepAlive, ClosedHandleDoesNothing) {
  Session session;
  HXAPI_Close(session);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Wait(session, 2h), 0);
  EXPECT_THAT(session.events, IsEmpty());
}

TEST_F(KeepAlive, DiscoverQueuesOneAtOnce) {
  Session session;
  EXPECT_EQ(HXAPI_Discover(session), 0);
  EXPECT_THAT(session.TakeRequest(), IsPacket(kHello, 1, ""));
}

TEST_F(KeepAlive, CallbackMayCleanUpWhenTheServerGoesSilentOrReturns) {
  for (const intptr_t silent : {1, 0}) {
    Session session;
    session.onEvent = [&](const Event& event) {
      if (event.code == HXAPI_EVENT_SERVER_SILENT && event.value == silent) session.Cleanup();
    };
    Wait(session, 31s);
    clock_.Advance(31s);
    session.peer().Push({kStatus, 2});
    session.PollUntilClosed();
    EXPECT_THAT(session.events.back(), IsEvent(HXAPI_EVENT_SERVER_SILENT, silent));
  }
}

using Reauthentication = KeepAlive;

/// Checks that the server has answered one re-authentication: it switched the key, and the documents came again.
void ExpectOneReauthentication(Session& session, const SessionKey& before) {
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsPacket(kLogin, 5), IsPacket(kLogin, 5), IsPacket(kConfig, 1), IsPacket(kStatus, 1)));
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_LOGIN, 0), IsEvent(HXAPI_EVENT_LOGIN_RESULT, 0),
                                                IsEvent(HXAPI_EVENT_CONFIG), IsEvent(HXAPI_EVENT_STATUS)));
  EXPECT_NE(session.peer().key(), before);
}

TEST_F(Reauthentication, SwitchesKeysEveryHourAndFetchesTheDocumentsAgain) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  for (int hour = 0; hour < 2; ++hour) {
    const SessionKey before = session.peer().key();
    EXPECT_EQ(Wait(session, 1h), 0);
    clock_.Advance(1ms);
    ExpectOneReauthentication(session, before);
  }
}

TEST_F(Reauthentication, UnansweredOneGivesWayToTheNextAtTheFollowingInterval) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  const SessionKey before = session.peer().key();
  session.server().Ignore(kLogin, 5);
  clock_.Advance(1h + 1ms);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kLogin, 5)));
  EXPECT_EQ(Wait(session, 1h), 0) << "the interval counts from the unanswered start";

  session.server().On(kLogin, 5, nullptr);
  clock_.Advance(1ms);
  ExpectOneReauthentication(session, before);
  EXPECT_TRUE(session.isOpen());
}

TEST_F(Reauthentication, AStartThatFindsTheQueueFullIsRetriedAnIntervalLater) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  const SessionKey before = session.peer().key();
  // Fills the queue to the last byte while the server reads nothing, so that not even an opening fits.
  session.peer().Stall();
  const std::string data = Noise(1'000'000);
  while (HXAPI_PutBinaryData(session, kKey, data.data(), data.size()) == 0) HXAPI_Send(session);
  for (uint32_t size = data.size() / 2; size > 0; size /= 2) HXAPI_PutBinaryData(session, kKey, data.data(), size);
  clock_.Advance(1h + 1ms);
  const int32_t full = HXAPI_IsWriting(session);
  EXPECT_EQ(HXAPI_IsWriting(session), full) << "the opening found no room";

  session.peer().Resume();
  ASSERT_TRUE(session.PollUntil([&] { return HXAPI_IsWriting(session) == 0; }));
  for (const Packet& request : session.TakeRequests()) EXPECT_FALSE(request.Is(kLogin, 5)) << "retried at once";
  EXPECT_EQ(Wait(session, 1h), 0) << "the interval counts from the start that failed";
  session.TakeEvents(HXAPI_EVENT_BINARY_DATA_STORED);

  clock_.Advance(1ms);
  ExpectOneReauthentication(session, before);
}

TEST_F(Reauthentication, AnAnswerThatComesAfterTheNextExchangeBeganIsPassedOver) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  EXPECT_EQ(HXAPI_SetReauthenticationInterval(session, 1), 1000u);
  const SessionKey before = session.peer().key();
  // The server answers each opening only once the next has come, so that every answer is an interval late.
  std::optional<Packet> held;
  session.server().On(kLogin, 5, [&](Peer& peer, const Packet& request) {
    const bool opening = Le32At(request.payload, 8) != 0;  // It names the user, where the closing one is empty.
    if (!opening) return peer.Answer(request);
    if (held) peer.Answer(*held);
    held = request;
  });
  for (int second = 0; second < 3; ++second) {
    clock_.Advance(1001ms);
    ASSERT_TRUE(session.Sync());
  }
  EXPECT_THAT(session.TakeEvents(), IsEmpty()) << "late answers are no failures";
  EXPECT_EQ(session.peer().key(), before);

  // An answer in time still completes the exchange, after the late one.
  session.server().On(kLogin, 5, [&](Peer& peer, const Packet& request) {
    if (held) peer.Answer(*std::exchange(held, std::nullopt));
    peer.Answer(request);
  });
  clock_.Advance(1001ms);
  session.TakeRequests();
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_LOGIN, 0), IsEvent(HXAPI_EVENT_LOGIN_RESULT, 0),
                                                IsEvent(HXAPI_EVENT_CONFIG), IsEvent(HXAPI_EVENT_STATUS)));
  EXPECT_NE(session.peer().key(), before);
  EXPECT_TRUE(session.isOpen());
}

TEST_F(Reauthentication, TrafficFlowsBetweenTheTwoKeySwitches) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  session.server().On(kLogin, 5, [](Peer& peer, const Packet& request) {
    peer.Push({kBinaryData, 2, ToPayload(kKey)});
    peer.Answer(request);
  });
  // Each event makes a request: the first under the old key, the second when only the client's send key is new.
  session.onEvent = [&](const Event& event) {
    if (event.code == HXAPI_EVENT_BINARY_DATA_STORED) HXAPI_DeleteBinaryData(session, kKey);
  };
  clock_.Advance(2h);
  EXPECT_EQ(session.TakeEvents(HXAPI_EVENT_BINARY_DATA_DELETED).size(), 2u);
  EXPECT_TRUE(session.isOpen());
}

TEST_F(Reauthentication, IntervalCanBeChangedOrSwitchedOff) {
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  EXPECT_EQ(HXAPI_SetReauthenticationInterval(session, 10), 10'000u);
  clock_.Advance(11s);
  EXPECT_EQ(session.TakeEvent(HXAPI_EVENT_LOGIN).value, HXAPI_LOGIN_ACCEPTED);
  EXPECT_EQ(HXAPI_SetReauthenticationInterval(session, 0), 0u);
  EXPECT_EQ(Wait(session, 24h), 0);
}

TEST_F(Reauthentication, NeedsAnAcceptedPasswordExchangeOnThisConnection) {
  Server server;
  Server plainServer({.passwordExchange = false});
  Host host;
  HXAPI_SetDiscoverInterval(host, kNever);

  ASSERT_EQ(host.LogIn(server), 0);
  host.Open(server);
  ASSERT_TRUE(host.Sync());
  EXPECT_EQ(Wait(host, 2h), 0) << "opened again without a login";

  host.Open(server);
  ASSERT_EQ(HXAPI_LoginWithToken(host, kToken.data(), kToken.size()), 0);
  ASSERT_TRUE(host.Sync());
  EXPECT_EQ(Wait(host, 2h), 0) << "token login";

  ASSERT_EQ(host.LogIn(plainServer), 0);
  EXPECT_EQ(Wait(host, 2h), 0) << "plain login";

  server.Ignore(kLogin, 5);
  HXAPI_SetNonBlocking(host, 1);
  ASSERT_EQ(host.LogIn(server), 0);
  ASSERT_TRUE(host.Sync());
  EXPECT_EQ(Wait(host, 2h), 0) << "login not answered yet";
}

}  // namespace
}  // namespace hx::test
