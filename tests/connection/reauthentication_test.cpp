#include <poll.h>

#include <atomic>
#include <thread>

#include "support/fake_clock.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr uint64_t kNever = 1'000'000'000;

/// The server's side of the password exchanges that follow the login.
struct ExchangeCount {
  std::atomic<int> openings = 0;
  std::atomic<int> proofs = 0;
};

/// A session whose server answers every message of the exchange at once and counts them.
void CountExchanges(Session& session, ExchangeCount& count) {
  session.server().On(kLogin, 5, [&count](Peer& peer, const Packet& request) {
    const bool opening = Le32At(request.payload, 8) != 0;  // It names the user, where the closing one is empty.
    ++(opening ? count.openings : count.proofs);
    peer.Answer(request);
  });
}

/// What a host that polls now and then does each time: one step, or steps until the socket has nothing more for now.
enum class Poll { kOneStep, kDrain };

void PollOnce(Host& host, Poll poll) {
  for (int step = 0; step < 100 && HXAPI_Select(host, 0) > 0 && poll == Poll::kDrain; ++step) {
  }
}

/// Waits in real time until the server's answer is in, or a moment has passed without one.
void LetTheServerAnswer(Host& host) {
  pollfd socket{.fd = HXAPI_GetSocket(host), .events = POLLIN};
  poll(&socket, 1, 20);
}

/// Checks that every exchange that the server answered ran to its end, and that each was accepted.
void ExpectEveryExchangeCompleted(Session& session, const ExchangeCount& count, const SessionKey& before, int atLeast) {
  EXPECT_TRUE(session.isOpen());
  int accepted = 0;
  for (const Event& event : session.events) {
    if (event.code != HXAPI_EVENT_LOGIN) continue;
    EXPECT_EQ(event.value, HXAPI_LOGIN_ACCEPTED);
    ++accepted;
  }
  EXPECT_GE(count.proofs.load(), atLeast) << "closing proofs";
  EXPECT_LE(count.openings - count.proofs, 1) << "an opening without its proof, other than the last";
  EXPECT_GE(accepted, count.proofs - 1) << "accepted exchanges";
  EXPECT_NE(session.peer().key(), before);
}

struct Pace {
  uint64_t intervalSeconds;
  milliseconds gap;
  Poll poll = Poll::kDrain;
};

void PrintTo(const Pace& pace, std::ostream* out) {
  *out << pace.intervalSeconds << " s, a poll every " << pace.gap.count() << " ms"
       << (pace.poll == Poll::kOneStep ? " of one step" : "");
}

class ReauthenticationPace : public testing::TestWithParam<Pace> {};

// A host whose polls are shorter than, about as long as or longer than the interval: the server's answer is handled
// at one poll, our proof goes at the next and its result comes at a third, while the interval may pass meanwhile.
TEST_P(ReauthenticationPace, EveryExchangeRunsToItsEndWithTheClockAtAnyPace) {
  const Pace pace = GetParam();
  FakeClock clock;
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  HXAPI_SetReauthenticationInterval(session, pace.intervalSeconds);
  ExchangeCount count;
  CountExchanges(session, count);
  const SessionKey before = session.peer().key();

  const milliseconds interval(pace.intervalSeconds * 1000);
  const milliseconds span = std::max(interval, pace.gap) * 12;
  for (milliseconds time{0}; time < span && session.isOpen(); time += pace.gap) {
    clock.Advance(pace.gap);
    PollOnce(session, pace.poll);
    LetTheServerAnswer(session);
  }
  // Each exchange takes an interval and at most four polls.
  const int expected = static_cast<int>(span / (interval + 4 * pace.gap)) - 1;
  ExpectEveryExchangeCompleted(session, count, before, std::max(expected, 1));
}

INSTANTIATE_TEST_SUITE_P(Gaps, ReauthenticationPace,
                         testing::Values(Pace{1, 450ms}, Pace{1, 1000ms}, Pace{1, 1001ms}, Pace{1, 1600ms},
                                         Pace{1, 5000ms}, Pace{3600, 450s}, Pace{3600, 1h}, Pace{3600, 3h},
                                         Pace{1, 450ms, Poll::kOneStep}, Pace{1, 1600ms, Poll::kOneStep},
                                         Pace{3600, 450s, Poll::kOneStep}, Pace{3600, 3h, Poll::kOneStep}));

class ReauthenticationInRealTime : public testing::TestWithParam<Pace> {};

TEST_P(ReauthenticationInRealTime, EveryExchangeRunsToItsEnd) {
  const milliseconds gap = GetParam().gap;
  Session session;
  HXAPI_SetDiscoverInterval(session, kNever);
  HXAPI_SetReauthenticationInterval(session, 1);
  ExchangeCount count;
  CountExchanges(session, count);
  const SessionKey before = session.peer().key();

  const auto end = std::chrono::steady_clock::now() + 6s;
  while (std::chrono::steady_clock::now() < end && session.isOpen()) {
    std::this_thread::sleep_for(gap);
    PollOnce(session, GetParam().poll);
  }
  ExpectEveryExchangeCompleted(session, count, before, 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, ReauthenticationInRealTime,
                         testing::Values(Pace{1, 450ms, Poll::kOneStep}, Pace{1, 1000ms}, Pace{1, 1600ms}));

class ReauthenticationIdentity : public testing::TestWithParam<const char*> {};

// The exchange proves the serial of the server's hello, whatever a configuration says of the server.
TEST_P(ReauthenticationIdentity, IsTheSerialOfTheHello) {
  FakeClock clock;
  Session session(GetParam());
  HXAPI_SetDiscoverInterval(session, kNever);
  HXAPI_SetReauthenticationInterval(session, 1);
  ExchangeCount count;
  CountExchanges(session, count);
  const SessionKey before = session.peer().key();
  for (int second = 0; second < 3; ++second) {
    clock.Advance(1001ms);
    ASSERT_TRUE(session.Sync());
  }
  ExpectEveryExchangeCompleted(session, count, before, 3);
}

INSTANTIATE_TEST_SUITE_P(Configurations, ReauthenticationIdentity,
                         testing::Values("", "<Servers><Server/></Servers>",
                                         R"(<Servers><Server Serial=""/></Servers>)",
                                         R"(<Servers><Server Serial="hx-0042"/></Servers>)",
                                         R"(<Servers><Server Serial="HX-0043"/></Servers>)",
                                         // The demo's, which names no serial.
                                         "<Servers><Server SupportsRemoteClient='1'/></Servers>"));

}  // namespace
}  // namespace hx::test
