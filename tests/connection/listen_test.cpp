#include "support/link.h"
#include "support/matchers.h"
#include "support/private_network.h"

namespace hx::test {
namespace {

const std::string kConnections = R"(<AutoConnections ID="{StreamPI}">
    <AutoConnection Number="2" Address="127.0.0.1" Port="4100" Enabled="1"/></AutoConnections>)";

/// A listening handle takes every address of the machine, so these tests run where the machine has only loopback.
class Listening : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = Machine::KeepOnlyLoopback()) {
      GTEST_SKIP() << "Listening is tested only in a network namespace, and this system grants none: " << *why;
    }
  }

  /// Listens on a port that the system chooses, and returns that port.
  static uint16_t Listen(Host& listener) {
    if (HXAPI_Listen(listener, 0) != 0) throw std::runtime_error("the handle does not listen");
    return LocalPort(HXAPI_GetSocket(listener));
  }
};

TEST_F(Listening, EachServerThatConnectsBecomesAHandleThatLogsIn) {
  Server server({.config = ConfigDocument(kConnections)});
  Host listener;
  std::vector<std::unique_ptr<Host>> accepted;
  std::vector<std::pair<std::string, uint16_t>> peers;
  listener.onEvent = [&](const Event& event) {
    const auto record = event.As<HXAPI_AcceptedConnection>();
    peers.emplace_back(record.address, record.port);
    accepted.push_back(std::make_unique<Host>(record.handle));
  };
  const uint16_t port = Listen(listener);
  std::vector<Peer*> dialled = {&server.Dial(port), &server.Dial(port)};
  ASSERT_TRUE(listener.PollUntil([&] { return accepted.size() == 2; }));
  EXPECT_THAT(listener.events, ElementsAre(IsEvent(HXAPI_EVENT_ACCEPTED, 0), IsEvent(HXAPI_EVENT_ACCEPTED, 0)));

  for (size_t i = 0; i < accepted.size(); ++i) {
    Host& host = *accepted[i];
    host.Attach(*dialled[i]);
    EXPECT_EQ(peers[i], std::pair(std::string(kLoopback), RemotePort(HXAPI_GetSocket(host))));
    ASSERT_EQ(HXAPI_Login(host, kUser, kPassword), 0);
    EXPECT_THAT(host.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, 5),
                                                 IsPacket(kLogin, 5), IsPacket(kConfig, 1), IsPacket(kStatus, 1)));
  }

  Host& first = *accepted[0];
  EXPECT_EQ(HXAPI_NumAutoConnections(first), 1);
  ASSERT_EQ(HXAPI_GetAutoConnectionId(first, 0), kStreamModule | 2);
  HXAPI_AutoConnectionInfo info{.size = sizeof info, .id = kStreamModule | 2, .port = 4200, .enabled = 0};
  EXPECT_EQ(HXAPI_UpdateAutoConnection(first, &info), 0);
  EXPECT_EQ(HXAPI_CloneAutoConnection(first), 0);
  EXPECT_THAT(
      first.TakeRequests(),
      ElementsAre(IsConfigChange(R"(<AutoConnections ID="{StreamPI}">
                                              <AutoConnection Number="2" Address="127.0.0.1" Port="4200" Enabled="0"/>
                                            </AutoConnections>)"),
                  IsRequest(kStatus, 1, Envelope(R"(<AutoConnections ID="{StreamPI}"><Clone/></AutoConnections>)"))));

  // Closed, the handle can listen on the same port again at once.
  ASSERT_EQ(HXAPI_Close(listener), 0);
  EXPECT_EQ(HXAPI_GetSocket(listener), -1);
  EXPECT_EQ(HXAPI_Listen(listener, port), 0);
}

TEST_F(Listening, WithoutACallbackEachConnectionIsClosedAtOnce) {
  Server server;
  const HXAPI_Handle listener = HXAPI_Init();
  ASSERT_EQ(HXAPI_Listen(listener, 0), 0);
  Peer& peer = server.Dial(LocalPort(HXAPI_GetSocket(listener)));
  EXPECT_EQ(HXAPI_Select(listener, 30'000), 1);
  EXPECT_TRUE(peer.WaitUntilClosed());
  EXPECT_EQ(HXAPI_Select(listener, 0), 0);
  HXAPI_Cleanup(listener);
}

TEST_F(Listening, OnlyAClosedHandleListensAndAFailureLeavesItClosed) {
  Server server;
  Host connected;
  ASSERT_EQ(connected.LogIn(server), 0);
  EXPECT_EQ(HXAPI_Listen(connected, 0), -1);
  EXPECT_TRUE(connected.Sync());

  Host listener;
  const uint16_t port = Listen(listener);
  EXPECT_EQ(HXAPI_Listen(listener, port), -1);
  const OwnedFd copy(dup(HXAPI_GetSocket(connected)));
  EXPECT_EQ(HXAPI_SetSocket(listener, copy.get()), -1);
  Host other;
  EXPECT_EQ(HXAPI_Listen(other, port), HXAPI_SOCKET_ADDRESS_IN_USE);
  EXPECT_EQ(HXAPI_GetSocket(other), -1);
}

}  // namespace
}  // namespace hx::test
