/*
 * Supplies the window tests with a desktop of their own, a parent window and a probe that records
 * what its window is sent. Open creates a window, checks that the creation message came alone, and
 * lets Resize wait for the first paint and empty the record. A test's body therefore starts from
 * silence and can compare all that follows exactly.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <utility>

#include "platform/ui/window.h"
#include "support/desktop.h"

namespace hx::ui {

// Has to be in the namespace of Message, where googletest looks it up by its argument. It ends
// with std::dec so that later numbers print as decimals.
inline void PrintTo(const Message& message, std::ostream* out) {
  *out << std::hex << "{0x" << message.id << ", 0x" << message.wParam << ", 0x" << message.lParam << "}" << std::dec;
}

}  // namespace hx::ui

namespace hx::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ui::Message;

/// A window that records its messages.
struct Probe final : ui::WindowListener {
  void ProcessWindowMessage(const Message& message) override {
    // Recorded before the handler runs, since the probe may be gone afterwards.
    messages.push_back(message);
    // A copy, because it may free the probe.
    if (const auto handler = onMessage) handler(message);
  }
  void OnFinalMessage() override {
    ++finalMessages;
    if (const auto handler = onFinal) handler();
  }

  size_t CountOf(uint32_t id) const { return std::ranges::count(messages, id, &Message::id); }
  std::vector<Message> Take() { return std::exchange(messages, {}); }

  ui::Window window;
  std::vector<Message> messages;
  int finalMessages = 0;
  std::function<void(const Message&)> onMessage;
  std::function<void()> onFinal;
};

inline bool MessageFdIsReadable(int timeoutMs) {
  pollfd entry{.fd = HXPLAT_GetMessageFd(), .events = POLLIN};
  // A timeout gives 0 and an interrupted wait -1; both count as not readable.
  return poll(&entry, 1, timeoutMs) == 1;
}

/// A window of 200 x 100 at (110, 70) on the screen, with nothing pending.
class WindowTest : public ::testing::Test {
 protected:
  // Limits waits that should succeed, so a passing test doesn't spend this time.
  static constexpr int kPatienceMs = 10000;

  explicit WindowTest(const std::vector<std::string>& serverArguments = {}) : desktop(serverArguments) {
    id = Open(probe);
  }

  ui::WindowId Open(Probe& opened) {
    const ui::WindowId created = opened.window.Create(parent, opened);
    // The creation message must arrive inside Create, as nothing has been pumped yet.
    EXPECT_THAT(opened.Take(), ElementsAre(Message{ui::kCreateMessage}));
    Resize(opened, {200, 100});
    return created;
  }

  void Resize(Probe& resized, ui::Size size) {
    desktop.Place(resized.window.id(), {10, 20}, size);
    // Waits for the size and for a paint, as either may come first, then pumps until 20 ms are
    // quiet.
    EXPECT_TRUE(PumpUntil([&] { return resized.window.size() == size && resized.CountOf(ui::kPaintMessage) > 0; }));
    while (HXPLAT_PumpMessages(20) > 0) continue;
    resized.Take();
  }

  // Declared first because the members below need the server, and destroyed last, so windows end
  // while it still runs.
  Desktop desktop;
  const ui::WindowId parent = desktop.MakeParent({100, 50}, {1400, 800});
  ParentLog parentLog{parent};
  Probe probe;
  ui::WindowId id = 0;
};

}  // namespace hx::test
