/*
 * Tests what a host may do from inside its callback while events are being delivered: remove the
 * callback, read, send, close, clean up, log in again or drive another handle. Many cases act at
 * one chosen event and compare the codes seen with kLoginEvents, the full sequence of a login to
 * TalkativeServer. The common rule is that an event already under way stays intact, while nothing
 * more comes from a connection that the callback has ended.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {1, 2, 3};

/// The events of a login to TalkativeServer, in order.
const std::vector<int32_t> kLoginEvents = {HXAPI_EVENT_CONNECTED, HXAPI_EVENT_LOGIN,  HXAPI_EVENT_LOGIN_RESULT,
                                           HXAPI_EVENT_MODULES,   HXAPI_EVENT_CONFIG, HXAPI_EVENT_MEMORY_THROTTLING,
                                           HXAPI_EVENT_STATUS};

ServerOptions TalkativeServer() {
  // The module list and the memory element are there to raise HXAPI_EVENT_MODULES and
  // HXAPI_EVENT_MEMORY_THROTTLING, so that the config and the status packet each cause more than
  // one event.
  return {.config = Document(R"(<Modules><Module ID="1" Name="core"><Library Name="z"/></Module></Modules>)"),
          .status = Document(R"(<Memory Time="1" Throttling="1"/>)")};
}

std::vector<int32_t> Codes(const std::vector<Event>& events) {
  std::vector<int32_t> codes;
  for (const Event& event : events) codes.push_back(event.code);
  return codes;
}

/// Two packets that one read delivers together.
std::string TwoStatusPackets(const Peer& peer) {
  // The last number, 1 or 2, comes back as the event's value and tells the two packets apart.
  return peer.Encode({kStatus, 2, Document(), 1}) + peer.Encode({kStatus, 2, Document(), 2});
}

TEST(Callback, PlainOneTakesPrecedenceAndEitherCanBeRemoved) {
  // Static because a plain callback has no user pointer and a lambda with captures wouldn't
  // convert to one. It is reset for repeated runs in one process.
  static int plainCalls;
  plainCalls = 0;
  Session session;
  ASSERT_EQ(HXAPI_SetCallback(session, [](int32_t, intptr_t, const void*, int32_t) { return ++plainCalls; }), 0);
  // Packet 1 goes to the plain callback, packet 2 to the session's own once the plain one is
  // removed, and packet 3 to nobody, though it is still read without an error.
  session.Push(kStatus, 2, "", 1);
  HXAPI_SetCallback(session, nullptr);
  session.Push(kStatus, 2, "", 2);
  HXAPI_SetCallbackEx(session, nullptr, nullptr);
  EXPECT_TRUE(session.Push(kStatus, 2, "", 3));
  EXPECT_EQ(plainCalls, 1);
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_STATUS, 2)));
}

TEST(Callback, ReadingAgainFailsAndDisturbsNothing) {
  Session session;
  // Each of these calls would read from the connection that is being read already. They fail
  // without sending anything, and the second packet still arrives.
  session.onEvent = [&](const Event&) {
    EXPECT_EQ(HXAPI_Select(session, 0), -1);
    EXPECT_EQ(HXAPI_Recv(session), -1);
    EXPECT_EQ(HXAPI_Login(session, "intruder", "other"), -1);
    EXPECT_EQ(HXAPI_LoginWithToken(session, "t", 1), -1);
  };
  EXPECT_TRUE(session.PushRaw(TwoStatusPackets(session.peer())));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_STATUS, 1), IsEvent(HXAPI_EVENT_STATUS, 2)));
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(Callback, CloseStopsThePacketsOfTheSameRead) {
  Session session;
  // The second packet has been received by now, but closing must keep it from being delivered.
  session.onEvent = [&](const Event&) { EXPECT_EQ(HXAPI_Close(session), 0); };
  session.peer().PushRaw(TwoStatusPackets(session.peer()));
  EXPECT_EQ(HXAPI_Select(session, 30'000), -1);
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_STATUS, 1)));
}

TEST(Callback, RequestOrCloseDoesNotOverwriteTheDataBeingDelivered) {
  struct Context {
    HXAPI_Handle handle;
    std::string seen;
  };
  const auto callback = [](int32_t, intptr_t key, const void* data, int32_t size, void* user) {
    auto& context = *static_cast<Context*>(user);
    // The empty piece that ends the data has no pointer and needs no check.
    if (!data) return 0;
    // Queues more bytes than were received, sends them and frees the handle, all before the data
    // is looked at. If the buffer were shared or freed with the handle, the copy below would
    // differ.
    EXPECT_EQ(HXAPI_PutBinaryData(context.handle, kKey, Noise(90'000, 2).data(), 90'000), 0);
    EXPECT_EQ(HXAPI_Send(context.handle), 0);
    HXAPI_Cleanup(context.handle);
    context.seen.assign(reinterpret_cast<const char*>(key), HXAPI_BINARY_KEY_SIZE);
    context.seen.append(static_cast<const char*>(data), static_cast<size_t>(size));
    return 0;
  };
  for (const bool sealed : {true, false}) {
    // Plain packets are taken only where no password was exchanged.
    Server server({.passwordExchange = sealed});
    Context context{HXAPI_Init(), ""};
    ASSERT_EQ(HXAPI_Open(context.handle, kLoopback, server.port()), 0);
    ASSERT_EQ(HXAPI_Login(context.handle, kUser, kPassword), 0);
    HXAPI_SetCallbackEx(context.handle, callback, &context);
    Peer& peer = server.PeerOf(HXAPI_GetSocket(context.handle));
    // The payload's first bytes serve as the key and the rest as the data, so key and data joined
    // must equal the whole payload. The polling loop checks `seen` before it uses the handle,
    // which the callback has freed.
    const Packet packet{kBinaryData, 4, Noise(50'000)};
    peer.PushRaw(sealed ? peer.Encode(packet) : EncodePlain(packet));
    while (context.seen.empty() && HXAPI_Select(context.handle, 30'000) > 0) continue;
    EXPECT_TRUE(context.seen == packet.payload) << sealed;
  }
}

TEST(Callback, AnotherHandleCanBeDrivenFromIt) {
  Session session;
  Session other(session.server());
  // Reading on another handle is allowed from a callback, and here happens once for each of the
  // two packets.
  session.onEvent = [&](const Event&) { EXPECT_TRUE(other.Push(kStatus, 2, Document("<Other/>"), 9)); };
  EXPECT_TRUE(session.PushRaw(TwoStatusPackets(session.peer())));
  EXPECT_EQ(session.events.size(), 2u);
  EXPECT_EQ(other.events.size(), 2u);
}

TEST(Callback, ReopeningAfterARefusalKeepsTheNewConnection) {
  for (const bool passwordExchange : {true, false}) {
    Server server({.passwordExchange = passwordExchange});
    Host host;
    // Without blocking, the login started inside the callback returns at once, and the polling
    // below carries it through.
    HXAPI_SetNonBlocking(host, 1);
    host.onEvent = [&](const Event& event) {
      if (event.code == HXAPI_EVENT_LOGIN && event.value != HXAPI_LOGIN_ACCEPTED) host.LogIn(server);
    };
    host.LogIn(server, kUser, "wrong");
    EXPECT_TRUE(host.PollUntilEvent(HXAPI_EVENT_STATUS));
    EXPECT_EQ(host.peer().user(), kUser);
  }
}

// Runs each test once for every event of a login, so that each action is tried at every stage.
class DuringLogin : public testing::TestWithParam<int32_t> {
 protected:
  /// Makes the callback do `action` at the first event with the parameter's code.
  void AtTheEvent(std::function<void()> action) {
    host_.onEvent = [action = std::move(action), done = false](const Event& event) mutable {
      // The action may log in again and meet the same event, so it runs once; the flag is set
      // before the action starts.
      if (event.code == GetParam() && !std::exchange(done, true)) action();
    };
  }

  Server server_{TalkativeServer()};
  Host host_;
};

TEST_P(DuringLogin, CleanupClosesAtOnceAndNoEventFollows) {
  AtTheEvent([&] {
    EXPECT_EQ(host_.Cleanup(), 1);
    EXPECT_TRUE(host_.peer().WaitUntilClosed());
  });
  host_.LogIn(server_);
  // Expects the events up to and including the chosen one. For HXAPI_EVENT_LOGIN_RESULT these are
  // connected, login and login result.
  EXPECT_EQ(Codes(host_.events), std::vector(kLoginEvents.begin(), std::ranges::find(kLoginEvents, GetParam()) + 1));
}

TEST_P(DuringLogin, CloseEndsItAndTheHandleLogsInAgain) {
  AtTheEvent([&] { HXAPI_Close(host_); });
  const int32_t result = host_.LogIn(server_);
  // The status event is the last of a login, so closing there is left out of this check.
  if (GetParam() != HXAPI_EVENT_STATUS) {
    EXPECT_EQ(result, -1) << "the status had not been applied";
  }
  EXPECT_FALSE(host_.isOpen());
  host_.events.clear();
  EXPECT_EQ(host_.LogIn(server_), 0);
  EXPECT_EQ(Codes(host_.events), kLoginEvents);
}

TEST_P(DuringLogin, ReopeningGivesACleanConnection) {
  HXAPI_SetNonBlocking(host_, 1);
  bool reopened = false;
  AtTheEvent([&] { reopened = host_.LogIn(server_) == 0; });
  host_.LogIn(server_);
  ASSERT_TRUE(host_.PollUntil([&] { return reopened; }));
  // Drops the first connection's events; the second login has only been started and raises its own
  // later.
  host_.events.clear();
  // One complete login and no leftovers: a request kept from the first connection would appear
  // here as an extra packet.
  EXPECT_THAT(host_.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, 5),
                                                IsPacket(kLogin, 5), IsPacket(kConfig, 1), IsPacket(kStatus, 1)));
  EXPECT_EQ(Codes(host_.events), kLoginEvents);
}

TEST(Callback, AfterCloseThePacketInHandRaisesNothingMore) {
  // Each of these is followed by another event of the same packet.
  const int32_t cases[] = {HXAPI_EVENT_LOGIN, HXAPI_EVENT_MODULES, HXAPI_EVENT_MEMORY_THROTTLING};
  Server server(TalkativeServer());
  for (const int32_t closeAt : cases) {
    Host host;
    // Closes at the first login only, so the second one on the same handle can run to its end.
    host.onEvent = [&, closed = false](const Event& event) mutable {
      if (event.code == closeAt && !std::exchange(closed, true)) HXAPI_Close(host);
    };
    host.LogIn(server);
    EXPECT_EQ(Codes(host.events), std::vector(kLoginEvents.begin(), std::ranges::find(kLoginEvents, closeAt) + 1))
        << "closed at event " << closeAt;
    host.events.clear();
    EXPECT_EQ(host.LogIn(server), 0) << "the handle's events are heard again";
    EXPECT_EQ(Codes(host.events), kLoginEvents);
  }
}

// The printed codes become the test names, so kLoginEvents may hold each code only once.
INSTANTIATE_TEST_SUITE_P(Event, DuringLogin, testing::ValuesIn(kLoginEvents), testing::PrintToStringParamName());

}  // namespace
}  // namespace hx::test
