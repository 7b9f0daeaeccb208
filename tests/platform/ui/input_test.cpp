/*
 * Drives the window with real pointer and key events from xdotool and compares the recorded
 * messages, in order and to the last bit, with the layout that Windows gives them. MessagesOf
 * places the pointer, throws away what that caused, runs the words and collects their effects. All
 * of the words have run before pumping starts, so the window meets their events as a backlog.
 */
#include "window_fixture.h"

namespace hx::test {
namespace {

Message Mouse(uint32_t id, uintptr_t held, int x, int y) { return {id, held, ui::PackWords(x, y)}; }

class InputTest : public WindowTest {
 protected:
  /// Everything that `words` cause, once the pointer is at `start`.
  std::vector<Message> MessagesOf(ui::Point start, const std::string& words) {
    desktop.XdotoolAt(id, start);
    Drain();
    desktop.Xdotool(words);
    return Drain();
  }

  /// The same without the message that precedes each press.
  std::vector<Message> ClicksOf(ui::Point start, const std::string& words) {
    std::vector<Message> messages = MessagesOf(start, words);
    std::erase_if(messages, [](const Message& message) { return message.id == HXPLAT_WM_MOUSEACTIVATE; });
    return messages;
  }

  // Pumps until 20 ms pass without a message, then empties the record. The round trip comes first
  // because a quiet spell alone doesn't prove that the server has finished.
  std::vector<Message> Drain() {
    // After a reply, the server has written every earlier event.
    desktop.Exists(id);
    while (HXPLAT_PumpMessages(20) > 0) continue;
    return probe.Take();
  }
};

TEST_F(InputTest, ButtonsCarryTheirPointAndWhatIsHeld) {
  // The high word of the activation's lParam is the press that follows, 0x0204 for the right
  // button, and the low word 1 means the client area. A press counts its own button as held, a
  // release no longer does: 0x02, then 0x12 with the middle button, then 0x10. Button 8 causes
  // nothing.
  EXPECT_THAT(
      MessagesOf({30, 40}, "mousedown 3 mousedown 2 mouseup 3 mouseup 2 click 8"),
      ElementsAre(Message{HXPLAT_WM_MOUSEACTIVATE, parent, 0x02040001}, Mouse(HXPLAT_WM_RBUTTONDOWN, 0x02, 30, 40),
                  Message{HXPLAT_WM_MOUSEACTIVATE, parent, 0x02070001}, Mouse(HXPLAT_WM_MBUTTONDOWN, 0x12, 30, 40),
                  Mouse(HXPLAT_WM_RBUTTONUP, 0x10, 30, 40), Mouse(HXPLAT_WM_MBUTTONUP, 0, 30, 40)));
  desktop.Xdotool("keydown ctrl keydown shift");
  // 0x0D is left button 1, shift 4 and control 8. The screen point (309, 169) less the window's
  // (110, 70) is (199, 99), its last pixel.
  EXPECT_THAT(ClicksOf({0, 0}, "mousedown 1 mousemove 309 169 mouseup 1"),
              ElementsAre(Mouse(HXPLAT_WM_LBUTTONDOWN, 0x0D, 0, 0), Mouse(HXPLAT_WM_MOUSEMOVE, 0x0D, 199, 99),
                          Mouse(HXPLAT_WM_LBUTTONUP, 0x0C, 199, 99)));
}

TEST_F(InputTest, ADoubleClickNeedsOneButtonOnePlaceAndHaste) {
  // Reads the coming press from each activation message, so a double click is visible there
  // already.
  const auto presses = [&](ui::Point start, const std::string& words) {
    std::vector<uint32_t> ids;
    for (const Message& message : MessagesOf(start, words)) {
      if (message.id == HXPLAT_WM_MOUSEACTIVATE) ids.push_back(message.lParam >> 16);
    }
    return ids;
  };
  const std::string left = " mousedown 1 mouseup 1 ";
  const std::string right = " mousedown 3 mouseup 3 ";
  constexpr uint32_t kDown = HXPLAT_WM_LBUTTONDOWN;
  // A third press starts afresh instead of making a second double click. Every case below begins
  // 20 pixels further on, so that its first press can't pair with the last press of the case
  // before.
  EXPECT_THAT(presses({10, 10}, left + left + left), ElementsAre(kDown, HXPLAT_WM_LBUTTONDBLCLK, kDown));
  EXPECT_THAT(presses({30, 10}, left + right + right),
              ElementsAre(kDown, HXPLAT_WM_RBUTTONDOWN, HXPLAT_WM_RBUTTONDBLCLK));
  EXPECT_THAT(presses({50, 10}, left + "mousemove_relative 0 3" + left), ElementsAre(kDown, kDown));
  EXPECT_THAT(presses({70, 10}, left + "sleep 0.6" + left), ElementsAre(kDown, kDown));
}

TEST_F(InputTest, TheWheelReportsAPointOnTheScreen) {
  // Wheel messages carry screen coordinates: (30, 40) in the window is (140, 110). The high word
  // is the turn, 0x0078 for 120 and 0xFF88 for -120 as a signed 16-bit number.
  const std::vector<Message> turns = MessagesOf({30, 40}, "click 4 click 5");
  ASSERT_THAT(turns, ElementsAre(Mouse(HXPLAT_WM_MOUSEWHEEL, 0x00780000, 140, 110),
                                 Mouse(HXPLAT_WM_MOUSEWHEEL, 0xFF880000, 140, 110)));
  EXPECT_EQ(turns[1].wheelDelta(), -120);
  EXPECT_EQ(probe.window.ScreenToClient(turns[1].point()), (ui::Point{30, 40}));
}

TEST_F(InputTest, OnlyACaptureFollowsADragOutOfTheWindow) {
  // The first move ends inside the window at (10, 10), the second outside at (-5, -10). Both are
  // waiting when the pump starts, and the expected lists have no message for the first.
  const std::string drag = "mousedown 1 mousemove 120 80 mousemove 105 60 mouseup 1";
  EXPECT_THAT(ClicksOf({5, 5}, drag), ElementsAre(Mouse(HXPLAT_WM_LBUTTONDOWN, 1, 5, 5)));

  // Takes the capture at the press and gives it up at the release, whose held buttons are 0. The
  // final move to (0, 0) therefore goes unreported.
  probe.onMessage = [&](const Message& message) { probe.window.SetCapture(message.holds(HXPLAT_MK_LBUTTON)); };
  const std::vector<Message> messages = ClicksOf({50, 5}, drag + " mousemove 0 0");
  ASSERT_THAT(messages, ElementsAre(Mouse(HXPLAT_WM_LBUTTONDOWN, 1, 50, 5), Mouse(HXPLAT_WM_MOUSEMOVE, 1, -5, -10),
                                    Mouse(HXPLAT_WM_LBUTTONUP, 0, -5, -10)));
  // Each half must be read as signed: 0xFFFB is -5, not 65531.
  EXPECT_EQ(messages[2].point(), (ui::Point{-5, -10}));
}

TEST_F(InputTest, KeysArriveAsVirtualKeys) {
  // The low word is the repeat count and 0x1E the scan code. A release adds the two top bits,
  // 0xC0000000: the key was down and is going up.
  EXPECT_THAT(MessagesOf({5, 5}, "key a"),
              ElementsAre(Message{HXPLAT_WM_KEYDOWN, 'A', 0x001E0001}, Message{HXPLAT_WM_KEYUP, 'A', 0xC01E0001}));

  std::vector<uintptr_t> keys;
  // 87 is the keypad's 1.
  for (const Message& message :
       MessagesOf({5, 5}, "key 7 F12 Down End Escape space period bracketleft 87 KP_Divide Num_Lock 87 shift+z")) {
    if (message.id == HXPLAT_WM_KEYDOWN) keys.push_back(message.wParam);
  }
  // The same keypad key is End before Num_Lock and the digit 1 after it. A key without a code of
  // its own, here the bracket, still arrives, as HXPLAT_VK_OTHER.
  EXPECT_THAT(keys, ElementsAre('7', HXPLAT_VK_F1 + 11, HXPLAT_VK_DOWN, HXPLAT_VK_END, HXPLAT_VK_ESCAPE,
                                HXPLAT_VK_SPACE, HXPLAT_VK_PERIOD, HXPLAT_VK_OTHER, HXPLAT_VK_END, HXPLAT_VK_DIVIDE,
                                HXPLAT_VK_NUMLOCK, HXPLAT_VK_NUMPAD0 + 1, HXPLAT_VK_SHIFT, 'Z'));
}

// X can report a repeat as a release and a new press. The window must pass on just the presses,
// with bit 30 set (0x40000000) to say that the key was already down.
TEST_F(InputTest, AHeldKeyRepeatsWithoutReleases) {
  desktop.XdotoolAt(id, {5, 5}, "keydown a");
  ASSERT_TRUE(PumpUntil([&] { return probe.CountOf(HXPLAT_WM_KEYDOWN) >= 3; }));
  EXPECT_EQ(probe.CountOf(HXPLAT_WM_KEYUP), 0u);
  EXPECT_EQ(probe.messages.back(), (Message{HXPLAT_WM_KEYDOWN, 'A', 0x401E0001}));
}

}  // namespace
}  // namespace hx::test
