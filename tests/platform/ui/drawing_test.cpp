/*
 * Checks what the X server really displays: a test draws into a window's frame, shows it, and
 * compares a capture of the desktop with pixels it worked out itself. BeginFrame hands out the
 * memory and nothing counts as drawn until ShowFrame. The server runs apart from the test, so
 * comparisons pump messages until the picture matches or patience runs out. Cursors are checked
 * likewise, from the bytes of a cursor file to the pointer's image on the screen.
 */
#include <cstring>
#include <set>

#include "core/bytes.h"
#include "platform/ui/cursor_file.h"
#include "support/cursor_files.h"
#include "window_fixture.h"

namespace hx::test {
namespace {

/// With and without memory shared with the server.
class DrawingTest : public WindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  DrawingTest() : WindowTest({GetParam() ? "+extension" : "-extension", "MIT-SHM"}) {}

  /// Fills a frame with pixels that all differ, and returns them.
  std::vector<uint32_t> Draw(uint32_t first) {
    // Leaves the frame unshown, so the caller decides when ShowFrame runs. Because the values
    // count upwards, a row or pixel that lands in the wrong place can't match by chance.
    const ui::Frame frame = probe.window.BeginFrame();
    std::vector<uint32_t> pixels(frame.size.width * frame.size.height);
    for (uint32_t& pixel : pixels) pixel = first++;
    // One memcpy for the whole frame is right only while rows have no padding, which this size
    // check establishes.
    EXPECT_EQ(frame.bytes.size(), 4 * pixels.size());
    std::memcpy(frame.bytes.data(), pixels.data(), frame.bytes.size());
    return pixels;
  }

  bool Shows(const std::vector<uint32_t>& pixels) {
    return PumpUntil([&] { return desktop.Capture(id).pixels == pixels; });
  }
};

TEST_P(DrawingTest, ShowsFramesAtEverySize) {
  // No frame has been shown yet, so all 20,000 pixels must be white.
  EXPECT_TRUE(Shows(std::vector<uint32_t>(200 * 100, 0xFFFFFF)));
  uint32_t first = 0;
  for (const ui::Size size : {ui::Size{33, 7}, {1280, 720}, {1, 1}}) {
    Resize(probe, size);
    for (int frame = 0; frame < 3; ++frame) {
      // Nine steps of 0x123456 reach 0xA3D706, so values stay within 24 bits of colour while each
      // frame differs from the one before.
      const std::vector<uint32_t> pixels = Draw(first += 0x123456);
      probe.window.ShowFrame();
      EXPECT_TRUE(Shows(pixels)) << size.width << ", frame " << frame;
    }
  }
}

TEST_P(DrawingTest, APolylineLiesOverTheFrameThatWasShown) {
  std::vector<uint32_t> pixels = Draw(0x800000);
  probe.window.ShowFrame();
  // Begins another frame and never shows it. The line must go over the first frame, and no pixel
  // of this one may appear.
  Draw(0);
  const ui::Point box[] = {{10, 20}, {60, 20}, {60, 50}, {10, 50}, {10, 20}};
  probe.window.DrawPolyline(box, 0x00FF00);
  // A pixel's index is y * 200 + x, so the corner (10, 20) is 4010. Both ends of a segment are
  // painted, hence the inclusive limits.
  for (int x = 10; x <= 60; ++x) pixels[20 * 200 + x] = pixels[50 * 200 + x] = 0x00FF00;
  for (int y = 20; y <= 50; ++y) pixels[y * 200 + 10] = pixels[y * 200 + 60] = 0x00FF00;
  EXPECT_TRUE(Shows(pixels));
}

// The lambda supplies the last part of the test's name, as in ShowsFramesAtEverySize/Shared, and
// must give a different word for each value.
INSTANTIATE_TEST_SUITE_P(, DrawingTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Shared" : "Sent"; });

class LargeFrameTest : public WindowTest {
 protected:
  // Without shared memory the pixels travel inside requests, and the last two arguments lower the
  // server's limit for a long request to 1 MB.
  LargeFrameTest() : WindowTest({"-extension", "MIT-SHM", "-maxbigreqsize", "1"}) {}
};

TEST_F(LargeFrameTest, AFrameLongerThanARequestGoesInBands) {
  // 4000 * 700 pixels of 4 bytes are 11,200,000 bytes, which can't fit in one request under that
  // limit.
  Resize(probe, {4000, 700});
  const ui::Frame frame = probe.window.BeginFrame();
  // Marks the first pixel of each row with the row's number, so a band drawn at the wrong height
  // shows up.
  for (int y = 0; y < 700; ++y) StoreLe<uint32_t>(&frame.bytes[y * frame.pitch()], y);
  probe.window.ShowFrame();
  // The window starts at (10, 20) in its parent, so its row y is the parent's row 20 + y. Once the
  // last row has arrived, a single capture must hold all the others.
  ASSERT_TRUE(PumpUntil([&] { return desktop.Capture(parent).at(10, 20 + 699) == 699; }));
  const Screenshot shot = desktop.Capture(parent);
  for (int y = 0; y < 700; ++y) ASSERT_EQ(shot.at(10, 20 + y), uint32_t(y));
}

TEST_F(WindowTest, PaintsOnlyWhileShownAndAfterShrinking) {
  desktop.Show(id, false);
  // Waits for the event that reports the hiding. If it came later, the window could still count as
  // shown and the invalidation would paint.
  ASSERT_TRUE(MessageFdIsReadable(kPatienceMs));
  probe.window.Invalidate();
  EXPECT_EQ(HXPLAT_PumpMessages(20), 0);
  desktop.Show(id, true);
  EXPECT_EQ(HXPLAT_PumpMessages(kPatienceMs), 1);
  desktop.Place(id, {10, 20}, {20, 10});
  EXPECT_EQ(HXPLAT_PumpMessages(kPatienceMs), 1);
  // Each of the last two pumps delivered one message, and this shows that both were paints.
  EXPECT_EQ(probe.CountOf(ui::kPaintMessage), 2u);
  EXPECT_EQ(probe.window.size(), (ui::Size{20, 10}));
}

// Two rows of two ARGB pixels, top row first: opaque red and black, then transparent and black.
const std::vector<uint32_t> kCursorPixels{0xFFFF0000, 0xFF000000, 0, 0xFF000000};

TEST(CursorFileTest, ReadsEveryDepthAndRefusesWhatIsCut) {
  const std::vector<uint32_t> palette{0, 0xFF0000};
  // Bitmap rows are stored from the bottom up. At one bit per pixel, 0x80 is binary 10, so the top
  // row takes palette entries 1 and 0: red, black. The last case has real alpha and comes out
  // premultiplied: 0x80FF0000 becomes 0x80800000, as 255 * 128 / 255 is 128. Where no pixel has
  // alpha, as in the case before it, the result is that of the lower depths.
  const std::pair<Bytes, std::vector<uint32_t>> cases[] = {
      {CursorFile(1, palette, {0x40, 0x80}), kCursorPixels},
      {CursorFile(4, palette, {0x01, 0x10}), kCursorPixels},
      {CursorFile(8, palette, {0x0100, 0x0001}), kCursorPixels},
      {CursorFile(24, {}, {0, 0xFF00, 0xFF0000, 0}), kCursorPixels},
      {CursorFile(32, {}, {0, 0xFF0000, 0xFF0000, 0}), kCursorPixels},
      {CursorFile(32, {}, {0xFF0000FF, 0x00FFFFFF, 0x80FF0000, 0}), {0x80800000, 0, 0xFF0000FF, 0}},
  };
  for (const auto& [file, pixels] : cases) {
    const auto image = ui::ParseCursorFile(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, pixels);
    EXPECT_EQ(image->hotY, 1);
    // A file cut at any length is refused. One with a byte set to 0xFF may still be read, but must
    // yield 2 x 2 pixels.
    for (size_t at = 0; at < file.size(); ++at) {
      EXPECT_FALSE(ui::ParseCursorFile(Bytes(file.begin(), file.begin() + at)));
      Bytes damaged = file;
      damaged[at] = 0xFF;
      if (const auto read = ui::ParseCursorFile(damaged)) {
        EXPECT_EQ(read->pixels.size(), 4u);
      }
    }
  }
  // The palette has entries 0 and 1, so the pixel index 2 points past its end.
  EXPECT_FALSE(ui::ParseCursorFile(CursorFile(8, palette, {2, 0})));
}

TEST_F(WindowTest, ACursorHoldsUntilTheNextMouseMessageOutsideACapture) {
  int x = 0;
  // Moves one pixel further each time, because a pointer that stays put causes no mouse message.
  // Older messages are dropped first so that just the new move counts.
  const auto moved = [&] {
    probe.Take();
    desktop.XdotoolAt(id, {++x, 5});
    return PumpUntil([&] { return probe.CountOf(HXPLAT_WM_MOUSEMOVE) > 0; });
  };
  const auto shown = [&] { return desktop.CaptureCursor().pixels; };
  std::set<std::vector<uint32_t>> seen{shown()};
  // Looking also records: insert succeeds only for an image not seen before, so each shape must
  // differ from all earlier ones.
  const auto showsANewOne = [&] { return PumpUntil([&] { return seen.insert(shown()).second; }); };
  ASSERT_TRUE(moved() && showsANewOne());
  const std::vector<uint32_t> arrow = shown();
  for (size_t shape = 1; shape < ui::kSystemCursorCount; ++shape) {
    probe.window.SetCursor(probe.window.LoadCursor(ui::SystemCursor(shape)));
    ASSERT_TRUE(showsANewOne()) << shape;
  }

  const TempFolder folder;
  EXPECT_EQ(probe.window.LoadCursorFromFile(folder / "own.cur"), ui::Cursor::kNone);
  WriteWholeFile(folder / "own.cur", AsText(CursorFile(1, {0, 0xFF0000}, {0x40, 0x80})));
  probe.window.SetCursor(probe.window.LoadCursorFromFile(folder / "own.cur"));
  // During the capture a mouse move must leave the cursor alone; after it, the next move brings
  // the arrow back.
  probe.window.SetCapture(true);
  EXPECT_TRUE(PumpUntil([&] { return shown() == kCursorPixels; }));
  ASSERT_TRUE(moved());
  EXPECT_FALSE(PumpUntil([&] { return shown() != kCursorPixels; }, std::chrono::milliseconds(50)));
  probe.window.SetCapture(false);
  EXPECT_TRUE(moved() && PumpUntil([&] { return shown() == arrow; }));
}

}  // namespace
}  // namespace hx::test
