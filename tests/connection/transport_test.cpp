#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include "support/environment.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {1, 2, 3};

int32_t Put(HXAPI_Handle handle, const std::string& data) {
  return HXAPI_PutBinaryData(handle, kKey, data.data(), static_cast<uint32_t>(data.size()));
}

/// Blocks until the handle's socket has something to report.
void WaitForSocket(HXAPI_Handle handle) {
  pollfd watched{HXAPI_GetSocket(handle), POLLIN, 0};
  ASSERT_EQ(poll(&watched, 1, 30'000), 1);
}

TEST(Transport, NullHandleGivesEachFailureValue) {
  EXPECT_EQ(HXAPI_Cleanup(nullptr), 0);
  EXPECT_EQ(HXAPI_Open(nullptr, kLoopback, 1), -1);
  EXPECT_EQ(HXAPI_Close(nullptr), -1);
  EXPECT_EQ(HXAPI_Login(nullptr, kUser, kPassword), -1);
  EXPECT_EQ(HXAPI_LoginWithToken(nullptr, "t", 1), -1);
  EXPECT_EQ(HXAPI_Select(nullptr, 0), -1);
  EXPECT_EQ(HXAPI_Recv(nullptr), -1);
  EXPECT_EQ(HXAPI_Send(nullptr), -1);
  EXPECT_EQ(HXAPI_GetSocket(nullptr), -1);
  EXPECT_EQ(HXAPI_Discover(nullptr), 1);
  EXPECT_EQ(HXAPI_GetBinaryData(nullptr, kKey), -1);
  EXPECT_EQ(HXAPI_SetCallback(nullptr, nullptr), -1);
}

TEST(Transport, BadAddressLeavesTheOpenConnectionAlone) {
  Session session;
  EXPECT_EQ(HXAPI_Open(session, nullptr, 1), -1);
  EXPECT_EQ(HXAPI_Open(session, "", 1), -1);
  EXPECT_EQ(HXAPI_Open(session, kLoopback, 0), -1);
  EXPECT_TRUE(session.Sync());
}

TEST(Transport, RefusedConnectionFailsTheLogin) {
  const OwnedFd unused(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
  ASSERT_EQ(bind(unused.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Host host;
  EXPECT_THAT(HXAPI_Open(host, kLoopback, LocalPort(unused.get())), testing::AnyOf(0, HXAPI_SOCKET_CONNECTION_REFUSED));
  EXPECT_EQ(HXAPI_Login(host, kUser, kPassword), -1);
  EXPECT_FALSE(host.isOpen());
  EXPECT_THAT(host.events, IsEmpty());
}

TEST(Transport, ClosedHandleRefusesRequestsAndCarriesNothingOver) {
  Session session;
  ASSERT_EQ(Put(session, "never sent"), 0);
  EXPECT_EQ(HXAPI_Close(session), 0);
  EXPECT_EQ(HXAPI_Close(session), 0);
  EXPECT_EQ(Put(session, "refused"), -1);
  EXPECT_EQ(HXAPI_Discover(session), 1);
  EXPECT_EQ(HXAPI_IsWriting(session), 0);
  EXPECT_EQ(HXAPI_GetSocket(session), -1);
  EXPECT_EQ(HXAPI_Select(session, UINT32_MAX), -1);
  EXPECT_EQ(HXAPI_Recv(session), -1);
  EXPECT_EQ(HXAPI_Send(session), -1);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());

  ASSERT_EQ(session.LogIn(session.server()), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kKeyExchange, 2), IsPacket(kHello, 1), IsPacket(kLogin, 5),
                                                  IsPacket(kLogin, 5), IsPacket(kConfig, 1), IsPacket(kStatus, 1)));
}

TEST(Transport, OpenClosesTheOldConnectionAndForgetsItsHalfPacket) {
  Session session;
  Peer& old = session.peer();
  old.PushRaw(old.Encode({kStatus, 2, Document()}).substr(0, 40));
  ASSERT_GT(HXAPI_Select(session, 30'000), 0);
  EXPECT_EQ(session.LogIn(session.server()), 0);
  EXPECT_TRUE(old.WaitUntilClosed());
}

TEST(Transport, PacketIsHandledOnceWhenItsLastByteArrives) {
  Session session;
  for (const char byte : session.peer().Encode({kStatus, 2, Document(), 7})) {
    ASSERT_THAT(session.events, IsEmpty());
    session.peer().PushRaw({byte});
    ASSERT_GT(HXAPI_Select(session, 30'000), 0);
  }
  EXPECT_THAT(session.TakeEvents(), ElementsAre(IsEvent(HXAPI_EVENT_STATUS, 7)));
}

TEST(Transport, LoginWorksWithAServerThatWritesSingleBytes) {
  Server server({.singleBytes = true});
  EXPECT_EQ(Host().LogIn(server), 0);
}

TEST(Transport, PacketsOfManySizesInOneWriteArriveInOrder) {
  // Plain packets are taken only where no password was exchanged.
  Session session(ServerOptions{.passwordExchange = false});
  std::string stream;
  std::vector<std::string> sent;
  for (size_t i = 0; i < 300; ++i) {
    sent.push_back(Noise(i % 50 == 49 ? 1000 * i : 1 + 37 * i, i));
    const Packet packet{kBinaryData, 4, ToPayload(kKey) + sent.back()};
    stream += i % 3 == 0 ? EncodePlain(packet) : session.peer().Encode(packet);
  }
  ASSERT_TRUE(session.PushRaw(stream));
  ASSERT_EQ(session.events.size(), 2 * sent.size());
  for (size_t i = 0; i < sent.size(); ++i) ASSERT_TRUE(session.events[2 * i].data == sent[i]) << i;
}

TEST(Transport, LargestPacketIsTaken) {
  Session session(ServerOptions{.passwordExchange = false});
  EXPECT_TRUE(session.PushRaw(EncodePlain({99, 1, Noise(kMaxPacketSize - kHeaderSize)})));
}

TEST(Transport, QueueFillsWhileTheServerStallsAndLosesNothing) {
  Session session;
  session.peer().Stall();
  const std::string data = Noise(1'000'000);
  size_t queued = 0;
  for (; Put(session, data) == 0; ++queued) {
    ASSERT_EQ(HXAPI_Send(session), 0);
    ASSERT_LT(queued, 100u);
  }
  const int32_t waiting = HXAPI_IsWriting(session);
  EXPECT_GT(waiting, kMaxPacketSize - data.size() - 1000);
  EXPECT_LE(waiting, kMaxPacketSize);
  EXPECT_EQ(Put(session, data), -1);
  EXPECT_EQ(HXAPI_IsWriting(session), waiting);

  session.peer().Resume();
  ASSERT_TRUE(session.PollUntil([&] { return HXAPI_IsWriting(session) == 0; }));
  const std::vector<Packet> requests = session.TakeRequests();
  EXPECT_EQ(requests.size(), queued);
  for (const Packet& request : requests) EXPECT_TRUE(request.payload == ToPayload(kKey) + data);
}

TEST(Transport, WhatPrecedesAHangUpIsStillHandled) {
  Session session;
  session.peer().Push({kStatus, 2});
  session.peer().HangUp();
  session.PollUntilClosed();
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_STATUS)));
}

TEST(Transport, WritingAfterAResetClosesWithoutASignal) {
  Session session;
  session.peer().Abort();
  WaitForSocket(session);
  // Taking the pending reset makes the next write the one that would raise SIGPIPE.
  char byte = 0;
  ASSERT_EQ(read(HXAPI_GetSocket(session), &byte, 1), -1);
  ASSERT_EQ(HXAPI_Discover(session), 0);
  EXPECT_EQ(HXAPI_Send(session), -1);
  EXPECT_FALSE(session.isOpen());
}

TEST(Transport, HostDrivesTheSocketItself) {
  Server server;
  Host host;
  HXAPI_SetNonBlocking(host, 1);
  ASSERT_EQ(host.LogIn(server), 0);
  EXPECT_TRUE(fcntl(HXAPI_GetSocket(host), F_GETFD) & FD_CLOEXEC);
  while (host.events.empty() || host.events.back().code != HXAPI_EVENT_STATUS) {
    while (HXAPI_IsWriting(host) > 0) ASSERT_EQ(HXAPI_Send(host), 0);
    ASSERT_NO_FATAL_FAILURE(WaitForSocket(host));
    ASSERT_EQ(HXAPI_Recv(host), 0);
  }
  EXPECT_EQ(HXAPI_Recv(host), 0) << "nothing to read is no failure";
  host.peer().HangUp();
  WaitForSocket(host);
  EXPECT_EQ(HXAPI_Recv(host), -1);
  EXPECT_FALSE(host.isOpen());
}

TEST(Transport, SignalDoesNotEndAWaitEarly) {
  Session session;
  const auto previous = std::signal(SIGUSR1, [](int) {});
  {
    const std::jthread interrupter([waiter = pthread_self()](const std::stop_token& stop) {
      for (; !stop.stop_requested(); std::this_thread::sleep_for(1ms)) pthread_kill(waiter, SIGUSR1);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HXAPI_Select(session, 30), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 28ms);
  }
  std::signal(SIGUSR1, previous);
}

TEST(Transport, SetSocketAdoptsOnlyAUsableSocketOnAClosedHandle) {
  Server server;
  Host host;
  EXPECT_EQ(HXAPI_SetSocket(host, 0), -1);
  EXPECT_EQ(HXAPI_SetSocket(host, -5), -1);
  const int adopted = ConnectTo(server.port()).Release();
  ASSERT_EQ(HXAPI_SetSocket(host, adopted), 0);
  const OwnedFd second = ConnectTo(server.port());
  EXPECT_EQ(HXAPI_SetSocket(host, second.get()), -1);
  EXPECT_NE(fcntl(second.get(), F_GETFD), -1);
  EXPECT_EQ(HXAPI_GetSocket(host), adopted);
  EXPECT_EQ(HXAPI_Login(host, kUser, kPassword), 0);
  EXPECT_EQ(HXAPI_Recv(host), 0) << "the socket no longer blocks";

  Peer& peer = server.PeerOf(adopted);
  EXPECT_EQ(host.Cleanup(), 1);
  EXPECT_TRUE(peer.WaitUntilClosed());
}

TEST(Transport, DescriptorsAbove1023Work) {
  if (!AllowDescriptors(1200)) GTEST_SKIP() << "the system allows too few descriptors";
  std::vector<OwnedFd> fillers;
  while (fillers.empty() || fillers.back().get() < 1100) {
    ASSERT_GE(fillers.emplace_back(open("/dev/null", O_RDONLY)).get(), 0);
  }
  Session session;
  EXPECT_GT(HXAPI_GetSocket(session), 1023);
  EXPECT_TRUE(session.Push(kStatus, 2));
  EXPECT_THAT(session.events, ElementsAre(IsEvent(HXAPI_EVENT_STATUS)));
}

TEST(Transport, HandlesWorkOnDifferentThreadsAtOnce) {
  Server server;
  std::vector<std::jthread> threads;
  for (uint8_t thread = 0; thread < 8; ++thread) {
    threads.emplace_back([&server, thread] {
      for (uint8_t round = 0; round < 5; ++round) {
        Session session(server);
        const uint8_t key[HXAPI_BINARY_KEY_SIZE] = {thread, round};
        const std::string data = Noise(20'000, thread * 100u + round);
        ASSERT_EQ(HXAPI_PutBinaryData(session, key, data.data(), 20'000), 0);
        ASSERT_EQ(HXAPI_GetBinaryData(session, key), 0);
        const std::vector<Event> pieces = session.TakeEvents(HXAPI_EVENT_BINARY_DATA);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_TRUE(pieces[0].data == data);
      }
    });
  }
}

}  // namespace
}  // namespace hx::test
