#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "support/desktop.h"
#include "support/fake_clock.h"
#include "support/live_feed.h"
#include "support/matchers.h"

namespace hx::test {

/// A logged-in host with a window of 400 x 300 at (110, 70) on the screen. The library's clock stands still.
class Viewer : public ::testing::Test {
 protected:
  static constexpr uint32_t kNotification = HXPLAT_WM_USER + 7;
  static constexpr ui::Size kSize{400, 300};
  /// Cameras 0 to 2 offer digital PTZ, and camera 3 does not.
  static std::string Cameras() {
    std::vector<CameraSpec> cameras(4, {.codec = kMjpeg, .width = 400, .height = 300, .children = "<DigPTZ/>"});
    cameras[3].children = "";
    return DevicesSection(cameras);
  }

  Viewer() {
    log.onMessage = [this](const ui::Message& message) {
      if (message.id == kNotification && message.wParam == HXAPI_WINDOW_PAINTED) {
        ++paints;
        paintedTime = *reinterpret_cast<const HXAPI_LocalTime*>(message.lParam);
      }
      if (onMessage) onMessage(message);
    };
    window = HXAPI_CreateWindow(session, parent, kNotification);
    desktop.Place(window, {10, 20}, kSize);
    EXPECT_TRUE(PumpUntil([&] { return paints > 0; }));
    Settle();
  }

  /// One frame from a filter graph whose pictures have the cameras' size.
  static MediaFrame FrameOf(const std::string& source) {
    return ClipOf(MakeVideoStream({.codec = kMjpeg, .width = 400, .height = 300, .frames = 1, .source = source}))[0];
  }
  /// Red and green above blue and white.
  static MediaFrame Quarters() {
    return FrameOf(
        "color=red:size=400x300,drawbox=200:0:200:150:lime:fill,drawbox=0:150:200:150:blue:fill,"
        "drawbox=200:150:200:150:white:fill");
  }

  /// Sends a live frame, which only a pump will receive.
  void Send(uint32_t camera, const MediaFrame& frame) { session.peer().Push(FramePacket(CameraStream(camera), frame)); }

  void Stream(const std::vector<uint32_t>& ids) {
    EXPECT_EQ(HXAPI_StreamMultiCamera(session, ids.data(), std::ssize(ids)), 0);
  }

  static void Settle() {
    while (HXPLAT_PumpMessages(20) > 0) continue;
  }

  /// Runs xdotool from a point of the window, and pumps until all of its input has been handled.
  void Mouse(ui::Point point, const std::string& words = "") {
    // The release of a key marks the end. It is not a message that the tests look at.
    desktop.XdotoolAt(window, point, words + " key F9");
    const auto isMark = [](const ui::Message& message) {
      return message.id == HXPLAT_WM_KEYUP && message.wParam == HXPLAT_VK_F1 + 8;
    };
    EXPECT_TRUE(PumpUntil([&] { return std::erase_if(log.messages, isMark) > 0; }));
  }

  /// The ids of the parent's messages since the last call, from `first` to `last`.
  std::vector<uint32_t> TakeMessages(uint32_t first, uint32_t last) {
    std::vector<uint32_t> ids;
    for (const ui::Message& message : std::exchange(log.messages, {})) {
      if (message.id >= first && message.id <= last) ids.push_back(message.id);
    }
    return ids;
  }
  std::vector<uint32_t> TakeMouseMessages() { return TakeMessages(HXPLAT_WM_MOUSEMOVE, HXPLAT_WM_MOUSEWHEEL); }

  /// Pumps until the colours at these points are the given letters of "KBGCRMYW", black to white. With
  /// HXAPI_TEST_SCREENSHOTS naming a folder, the last look goes there as a PNG, for a person to see.
  ::testing::AssertionResult Shows(const std::vector<ui::Point>& points, const std::string& expected) {
    std::string seen;
    Screenshot shot;
    const bool shown = PumpUntil([&] {
      shot = desktop.Capture(window);
      seen.clear();
      for (const ui::Point point : points) {
        const uint32_t pixel = shot.at(point.x, point.y);
        seen += "KBGCRMYW"[(pixel >> 21 & 4) | (pixel >> 14 & 2) | (pixel >> 7 & 1)];
      }
      return seen == expected;
    });
    if (const char* folder = std::getenv("HXAPI_TEST_SCREENSHOTS")) {
      const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(test.test_suite_name()) + "." + test.name();
      std::ranges::replace(name, '/', '_');
      shot.Save(std::string(folder) + "/" + name + "-" + std::to_string(++screenshots) + "-" + seen + ".png");
    }
    return shown ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the window shows " << seen;
  }
  /// The same for the middles of the window's quarters.
  ::testing::AssertionResult Shows(const std::string& expected) {
    return Shows({{100, 75}, {300, 75}, {100, 225}, {300, 225}}, expected);
  }

  FakeClock clock;
  Desktop desktop;
  const ui::WindowId parent = desktop.MakeParent({100, 50}, {1000, 800});
  ParentLog log{parent};
  std::function<void(const ui::Message&)> onMessage;
  int paints = 0;
  int screenshots = 0;
  HXAPI_LocalTime paintedTime{.year = 1};
  Session session{Cameras()};
  ui::WindowId window = 0;
};

}  // namespace hx::test
