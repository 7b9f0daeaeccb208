/*
 * Tests the message pump, which delivers paints, timers, socket events and X input to a thread's
 * windows, and the ways in which a window ends. HXPLAT_PumpMessages takes a time limit in
 * milliseconds and returns how many messages it delivered, so most checks compare that count, the
 * probe's record and whether the message descriptor is readable. The later tests end windows by a
 * call, from inside handlers, with their parent and with the display, and expect one final message
 * per window.
 */
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/socket.h"
#include "support/fake_clock.h"
#include "window_fixture.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;
using ui::SocketEvent;

constexpr Message kPaint{ui::kPaintMessage};
constexpr Message Tick(uintptr_t timer) { return {ui::kTimerMessage, timer}; }

struct SocketPair {
  SocketPair() {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_TRUE(ours.Adopt(ends[0]) && theirs.Adopt(ends[1]));
  }
  // Builds the message expected for an event at `ours`, the end that windows watch; `theirs` plays
  // the remote side.
  Message operator()(SocketEvent event) const {
    return {ui::kSocketMessage, uintptr_t(ours.descriptor()), intptr_t(event)};
  }

  Socket ours;
  Socket theirs;
};

// The count includes the descriptor that listing the folder opens. It is there each time, so two
// counts can still be compared.
size_t OpenDescriptors() { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); }

TEST(MessageLoopTest, WithoutADisplayThereIsNoWindowAndAllElseWorks) {
  const ScopedEnv noDisplay("DISPLAY", nullptr);
  Probe probe;
  EXPECT_EQ(probe.window.Create(1, probe), 0u);
  // None of these calls may fail badly or leave work behind: the pump waits ten times the timer's
  // period and delivers nothing.
  probe.window.SetTimer(1, 1);
  probe.window.Invalidate();
  EXPECT_THAT(probe.window.BeginFrame().bytes, IsEmpty());
  EXPECT_EQ(HXPLAT_PumpMessages(10), 0);
  EXPECT_FALSE(MessageFdIsReadable(0));
  EXPECT_FALSE(probe.window.Destroy());
  EXPECT_THAT(probe.messages, IsEmpty());
  EXPECT_EQ(probe.finalMessages, 0);
  EXPECT_EQ(HXPLAT_SetParentProc(0, nullptr, nullptr), -1);
}

TEST(MessageLoopTest, ASignalDoesNotEndTheWait) {
  // The handler does nothing but must be in place before the signal, whose default action ends the
  // process.
  const auto previous = signal(SIGUSR1, [](int) {});
  const auto start = std::chrono::steady_clock::now();
  // The init capture runs pthread_self() here, on the thread that will pump; inside the body it
  // would name the interrupter itself.
  std::thread interrupter([waiter = pthread_self()] {
    std::this_thread::sleep_for(20ms);
    pthread_kill(waiter, SIGUSR1);
  });
  EXPECT_EQ(HXPLAT_PumpMessages(150), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  interrupter.join();
  signal(SIGUSR1, previous);
}

TEST_F(WindowTest, RefusesAnUnknownParentAndASecondCreation) {
  Probe orphan;
  // 0 and an id that belongs to no window are both refused, without any message to the listener.
  for (const ui::WindowId unknown : {0u, parent + 1000}) EXPECT_EQ(orphan.window.Create(unknown, orphan), 0u);
  EXPECT_THAT(orphan.messages, IsEmpty());
  EXPECT_EQ(probe.window.Create(parent, probe), 0u);
  EXPECT_EQ(probe.window.id(), id);
}

TEST_F(WindowTest, TimersFollowTheReplaceableClock) {
  FakeClock clock;
  const auto after = [&](std::chrono::milliseconds time) {
    clock.Advance(time);
    HXPLAT_PumpMessages(0);
    return probe.Take();
  };
  probe.window.SetTimer(1, 10);
  probe.window.SetTimer(2, 250);
  // 30 ms of real time pass, but the fake clock stands still, so the 10 ms timer isn't due.
  EXPECT_EQ(HXPLAT_PumpMessages(30), 0);
  EXPECT_THAT(after(9ms), IsEmpty());
  EXPECT_THAT(after(1ms), ElementsAre(Tick(1)));
  // The clock goes from 10 to 105 and passes the ticks due at 20 to 100, which come as one. The
  // next stays due at 110, not 115, so another 5 ms are enough.
  EXPECT_THAT(after(95ms), ElementsAre(Tick(1))) << "missed ticks come as one";
  EXPECT_THAT(after(5ms), ElementsAre(Tick(1))) << "a late tick does not shift the next";

  probe.window.KillTimer(1);
  // Setting a timer again restarts it: at 110 it becomes due at 360, so nothing comes at 359
  // although its first due time, 250, has passed.
  probe.window.SetTimer(2, 250);
  EXPECT_THAT(after(249ms), IsEmpty());
  probe.onMessage = [&](const Message& message) {
    if (message != Tick(2)) return;
    probe.window.KillTimer(2);
    probe.window.Invalidate();
  };
  // The paint that the handler asks for still comes in the same pump, after the tick.
  EXPECT_THAT(after(1ms), ElementsAre(Tick(2), kPaint));
  EXPECT_THAT(after(1000ms), IsEmpty());
}

TEST_F(WindowTest, TheDescriptorIsReadableExactlyWhileThereIsWork) {
  const SocketPair pair;
  // Order matters: the write to the far end can wake the pump only because the cause before it has
  // set up the watch.
  const std::function<void()> causes[] = {
      [&] { probe.window.Invalidate(); },
      [&] { probe.window.SetTimer(1, 5); },
      [&] { probe.window.WatchSocket(pair.ours.descriptor()); },
      [&] { pair.theirs.Write(std::array<uint8_t, 1>{}); },
      [&] {
        desktop.XdotoolAt(id, {5, 5});
      },
      [&] {
        // The first frame waits for replies, which takes the event off the display's socket.
        desktop.XdotoolAt(id, {6, 6});
        probe.window.BeginFrame();
      },
  };
  // Removes whatever caused the message. An unread byte or a running timer would make the
  // descriptor readable again and fail the next round's first check.
  probe.onMessage = [&](const Message&) {
    std::array<uint8_t, 1> byte;
    pair.ours.Read(byte);
    probe.window.KillTimer(1);
  };
  for (const auto& cause : causes) {
    SCOPED_TRACE(&cause - causes);
    ASSERT_FALSE(MessageFdIsReadable(10));
    cause();
    ASSERT_TRUE(MessageFdIsReadable(kPatienceMs));
    ASSERT_EQ(HXPLAT_PumpMessages(-1), 1);
  }
}

TEST_F(WindowTest, ReadsToTheEndBeforeItClosesAndPaintsOnceAfterwards) {
  SocketPair pair;
  ASSERT_TRUE(probe.window.WatchSocket(pair.ours.descriptor()));
  pair.theirs.Write(std::array<uint8_t, 3>{});
  pair.theirs.Close();
  // Takes one byte per message, so three bytes need three read messages, and the close has to wait
  // for the last. Pumping from inside a handler is refused with -1.
  probe.onMessage = [&](const Message& message) {
    if (message != pair(SocketEvent::kRead)) return;
    std::array<uint8_t, 1> byte;
    EXPECT_EQ(pair.ours.Read(byte).count, 1u);
    EXPECT_EQ(HXPLAT_PumpMessages(0), -1);
    probe.window.Invalidate();
  };
  // One message for room to write, three reads, the close and one paint, although the handler
  // invalidated three times.
  EXPECT_EQ(HXPLAT_PumpMessages(0), 6);
  const Message read = pair(SocketEvent::kRead);
  EXPECT_THAT(probe.Take(),
              ElementsAre(pair(SocketEvent::kWrite), read, read, read, pair(SocketEvent::kClose), kPaint));
  // The socket is still open and at its end, yet it must not keep waking the pump once the close
  // was reported.
  EXPECT_FALSE(MessageFdIsReadable(0));
}

TEST_F(WindowTest, ReportsRoomAfterAWriteThatDidNotFit) {
  const SocketPair pair;
  ASSERT_TRUE(probe.window.WatchSocket(pair.ours.descriptor()));
  EXPECT_EQ(HXPLAT_PumpMessages(0), 1);
  // Writes until the buffer is full, which needs a socket that doesn't block. Room is reported
  // once at the start and again only after such a failed write, when the far end has been read
  // empty.
  std::vector<uint8_t> bytes(65536);
  while (pair.ours.Write(bytes).count > 0) continue;
  EXPECT_EQ(HXPLAT_PumpMessages(0), 0);
  while (pair.theirs.Read(bytes).count > 0) continue;
  EXPECT_EQ(HXPLAT_PumpMessages(0), 1);
  EXPECT_THAT(probe.Take(), ElementsAre(pair(SocketEvent::kWrite), pair(SocketEvent::kWrite)));
}

TEST_F(WindowTest, AnEndlessStreamStarvesNothing) {
  const SocketPair pair;
  pair.theirs.Write(std::array<uint8_t, 1>{});
  ASSERT_TRUE(probe.window.WatchSocket(pair.ours.descriptor()));
  // Never reads the byte, so the socket stays readable for good. The pump must return all the
  // same, and must fit in the paint, just once for all the requests.
  probe.onMessage = [&](const Message&) { probe.window.Invalidate(); };
  EXPECT_GT(HXPLAT_PumpMessages(0), 1);
  EXPECT_EQ(probe.CountOf(ui::kPaintMessage), 1u);
}

TEST_F(WindowTest, ASocketClosedBeforeItsWatchLeavesNoTrace) {
  SocketPair old;
  ASSERT_TRUE(probe.window.WatchSocket(old.ours.descriptor()));
  // As in a forked child, the socket lives on elsewhere; and its number goes to another window's.
  const int elsewhere = dup(old.ours.descriptor());
  Probe other;
  Open(other);
  old.ours.Close();
  old.theirs.Close();
  // New descriptors get the lowest free numbers, so this pair can take over those just closed.
  // Ending the old watch afterwards must not end the other window's watch on the same number.
  const SocketPair fresh;
  ASSERT_TRUE(other.window.WatchSocket(fresh.ours.descriptor()));
  probe.window.UnwatchSocket();
  probe.Take();

  EXPECT_EQ(HXPLAT_PumpMessages(0), 1);
  EXPECT_THAT(other.Take(), ElementsAre(fresh(SocketEvent::kWrite)));
  EXPECT_FALSE(MessageFdIsReadable(0));
  close(elsewhere);
  EXPECT_FALSE(probe.window.WatchSocket(-1));
}

TEST_F(WindowTest, MessagesGoToThePresentParentsProcedure) {
  const ui::WindowId second = desktop.MakeParent({0, 0}, {50, 50});
  const ParentLog secondLog(second);
  probe.window.SendToParent({0x500, 1, -2});
  desktop.Reparent(id, second);
  // The window learns of its new parent through the pump; the paint shows that this has happened
  // before the next message is sent.
  ASSERT_TRUE(PumpUntil([&] { return probe.CountOf(ui::kPaintMessage) > 0; }));
  probe.window.SendToParent({0x501});
  // With the procedure removed, 0x502 reaches neither log.
  HXPLAT_SetParentProc(second, nullptr, nullptr);
  probe.window.SendToParent({0x502});
  EXPECT_THAT(parentLog.messages, ElementsAre(Message{0x500, 1, -2}));
  EXPECT_THAT(secondLog.messages, ElementsAre(Message{0x501}));
}

TEST_F(WindowTest, EachThreadPumpsItsOwnWindows) {
  probe.window.Invalidate();
  Probe other;
  // Open pumps on the new thread, which must leave the paint pending for the first window alone.
  // The thread is joined at once, so what it captured by reference outlives it.
  std::thread([&, mainFd = HXPLAT_GetMessageFd()] {
    EXPECT_NE(HXPLAT_GetMessageFd(), mainFd);
    Open(other);
  }).join();
  EXPECT_THAT(probe.messages, IsEmpty());
  EXPECT_TRUE(other.window.Destroy()) << "a window outlives its thread";
}

TEST_F(WindowTest, DestroyingGivesEverythingBack) {
  EXPECT_TRUE(probe.window.Destroy());
  EXPECT_FALSE(desktop.Exists(id));
  EXPECT_FALSE(probe.window.Destroy());
  EXPECT_EQ(probe.finalMessages, 1);

  const SocketPair pair;
  // Counted after the pair is open, so that a difference can only come from the window in the
  // block below.
  const size_t descriptors = OpenDescriptors();
  {
    // Leaves the block with a watch, a timer, a frame and a paint outstanding; the probe's
    // destruction has to release them all.
    Probe busy;
    Open(busy);
    busy.window.WatchSocket(pair.ours.descriptor());
    busy.window.SetTimer(1, 1);
    busy.window.BeginFrame();
    busy.window.Invalidate();
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);
  // Waits longer than the 1 ms timer, which would fire by now if it had survived.
  EXPECT_FALSE(MessageFdIsReadable(10));
  // A window that its host destroys isn't reported to the parent, unlike one that ends with its
  // parent or display.
  EXPECT_THAT(parentLog.messages, IsEmpty());
}

TEST_F(WindowTest, AHandlerMayFreeItsOwnWindowAndOthers) {
  const SocketPair pair;
  pair.theirs.Write(std::array<uint8_t, 1>{});
  for (const uint32_t fatal :
       {uint32_t{HXPLAT_WM_MOUSEACTIVATE}, ui::kSocketMessage, ui::kTimerMessage, ui::kPaintMessage}) {
    std::unique_ptr<Probe> probes[2];
    int finalMessages = 0;
    for (auto& doomed : probes) {
      doomed = std::make_unique<Probe>();
      Open(*doomed);
    }
    // Handlers are set once both windows are open. Open itself pumps paints, so a handler set
    // earlier could destroy a window halfway through.
    for (auto& doomed : probes) {
      // Deletes the probe from inside its own final callback, so the pump may not touch that
      // window afterwards, nor the other one, which still has messages due.
      doomed->onFinal = [&] { ++finalMessages, doomed.reset(); };
      doomed->onMessage = [&](const Message& message) {
        if (message.id != fatal) return;
        for (auto& each : probes) each->window.Destroy();
      };
      doomed->window.WatchSocket(pair.ours.descriptor());
      doomed->window.SetTimer(1, 1);
      doomed->window.SetTimer(2, 1);
      doomed->window.Invalidate();
    }
    // All the windows lie at the same place and X puts a new one on top, so this click lands on a
    // doomed window.
    desktop.XdotoolAt(id, {5, 5}, "mousedown 1 mouseup 1");
    EXPECT_TRUE(PumpUntil([&] { return finalMessages > 0; })) << fatal;
    EXPECT_EQ(finalMessages, 2);
  }
}

TEST_F(WindowTest, EndsOnceWithItsParentEvenIfTheHostCleansUpToo) {
  Probe cleanedUpBefore;
  Probe cleanedUpInside;
  Open(cleanedUpBefore);
  const ui::WindowId inside = Open(cleanedUpInside);
  // Destroys the window while its end is being reported to the parent. That must not produce a
  // second final message.
  parentLog.onMessage = [&](const Message& message) {
    if (message.wParam == inside) cleanedUpInside.window.Destroy();
  };
  desktop.Destroy(parent);
  // The server has already destroyed this window, but the pump hasn't run. The host's own call
  // ends it first, which is why the parent's log lacks it.
  cleanedUpBefore.window.Destroy();
  ASSERT_TRUE(PumpUntil([&] { return !probe.window.exists() && !cleanedUpInside.window.exists(); }));
  for (const Probe* each : {&probe, &cleanedUpBefore, &cleanedUpInside}) EXPECT_EQ(each->finalMessages, 1);
  EXPECT_THAT(parentLog.messages,
              ::testing::UnorderedElementsAre(Message{HXPLAT_WM_DESTROY, id}, Message{HXPLAT_WM_DESTROY, inside}));
}

TEST_F(WindowTest, EndsWithTheDisplayAndANewDisplayWorks) {
  desktop.Stop();
  // Drawing on a lost connection must simply return; the end is reported by the next pump.
  probe.window.BeginFrame();
  probe.window.ShowFrame();
  EXPECT_TRUE(MessageFdIsReadable(kPatienceMs));
  EXPECT_EQ(HXPLAT_PumpMessages(0), 1);
  EXPECT_EQ(probe.finalMessages, 1);
  EXPECT_THAT(parentLog.messages, ElementsAre(Message{HXPLAT_WM_DESTROY, id}));
  EXPECT_FALSE(MessageFdIsReadable(0));

  Desktop next;
  // The same window object is created again, so nothing of the lost display may be kept.
  EXPECT_NE(probe.window.Create(next.MakeParent({}, {10, 10}), probe), 0u);
}

}  // namespace
}  // namespace hx::test
