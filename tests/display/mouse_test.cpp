/*
 * Drives a window with scripted mouse input and checks the messages to its parent, the digital-PTZ
 * views and their source rectangles, the painted picture and the cursor. A typical test streams
 * cameras, sends a picture and waits until it is painted, since notches and boxes are measured
 * against what is shown. The mouse then makes a view, whose id counts up from kView, and RectOf
 * reads back its x, y, width and height in picture pixels. Repeated moves depend on the fixture's
 * clock, which the test advances before it lets the window settle.
 */
#include <hxapi/plugins/common.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "display/direction_cursors.h"
#include "display/viewer.h"
#include "display/window_connection.h"
#include "support/cursor_files.h"
#include "support/test_plugins.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kMove = HXPLAT_WM_MOUSEMOVE, kDown = HXPLAT_WM_LBUTTONDOWN, kUp = HXPLAT_WM_LBUTTONUP,
                   kWheel = HXPLAT_WM_MOUSEWHEEL;
/// The id of the first digital-PTZ camera that a handle makes.
constexpr uint32_t kView = 1;

class WindowMouse : public Viewer {
 protected:
  // Drops the messages logged so far, so that later counts start with the mouse. A failed ASSERT
  // leaves just this helper, and the calling test goes on.
  void ShowAlone(uint32_t camera) {
    Stream({CameraId(camera)});
    Send(camera, Quarters());
    ASSERT_TRUE(Shows("RGBW"));
    log.messages.clear();
  }

  bool Exists(uint32_t view) { return HXAPI_CanDigitalPTZ(session, view, 0, 0, 0) == 0; }

  std::array<int32_t, 4> RectOf(uint32_t view) {
    std::array<int32_t, 4> rect;
    EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session, view, &rect[0], &rect[1], &rect[2], &rect[3]), 0);
    return rect;
  }

  std::vector<uint32_t> CursorAt(ui::Point point) {
    Mouse(point);
    Settle();
    return desktop.CaptureCursor().pixels;
  }

  /// What the window shows of one of its cursors.
  std::vector<uint32_t> Shown(ui::Cursor cursor) {
    // The pointer has to be over the window already; both calling tests have moved it there with
    // CursorAt.
    own().SetCursor(cursor);
    Settle();
    return desktop.CaptureCursor().pixels;
  }

  ui::Window& own() { return CWindowConnection::From(session).window(); }
};

TEST_F(WindowMouse, KeysAndButtonsReachTheParent) {
  ShowAlone(0);
  Mouse({20, 20}, "click --repeat 2 --delay 1 1 click --repeat 2 --delay 1 2 click --repeat 2 --delay 1 3");
  EXPECT_EQ(std::ranges::count(log.messages, HXPLAT_WM_MOUSEACTIVATE, &ui::Message::id), 6);
  EXPECT_EQ(std::ranges::count(log.messages, HXPLAT_WM_KEYDOWN, &ui::Message::id), 1);
  // Two clicks of the middle button give one press but two releases, while the second left and
  // right presses arrive as double clicks. Activation is still asked for at all six presses, as
  // counted above.
  EXPECT_THAT(TakeMouseMessages(), ElementsAre(kMove, kDown, kUp, HXPLAT_WM_LBUTTONDBLCLK, kUp, HXPLAT_WM_MBUTTONDOWN,
                                               HXPLAT_WM_MBUTTONUP, HXPLAT_WM_MBUTTONUP, HXPLAT_WM_RBUTTONDOWN,
                                               HXPLAT_WM_RBUTTONUP, HXPLAT_WM_RBUTTONDBLCLK, HXPLAT_WM_RBUTTONUP));
  EXPECT_FALSE(Exists(kView));
}

TEST_F(WindowMouse, TheWheelZoomsThroughAViewThatGoesWhenZoomedOut) {
  Stream({CameraId(0)});
  // A zoom step takes 12 pixels off the left and right and 9 off the top and bottom. The red frame
  // is 20 wide and 15 high, so two steps, which start the view at 24, 18, put it out of sight.
  Send(0, FrameOf("color=red:size=400x300,drawbox=20:15:360:270:blue:fill"));
  const std::vector<ui::Point> cornerAndMiddle{{4, 4}, {200, 150}};
  EXPECT_TRUE(Shows(cornerAndMiddle, "RB"));

  // Button 4 zooms in and 5 zooms out. The first notch has nothing to undo, so the other two give
  // 400 - 48 = 352 by 300 - 36 = 264.
  Mouse({50, 50}, "click 5 click 4 click 4");
  EXPECT_THAT(TakeMouseMessages(), ElementsAre(kMove, kWheel, kWheel));
  EXPECT_THAT(RectOf(kView), ElementsAre(24, 18, 352, 264));
  EXPECT_TRUE(Shows(cornerAndMiddle, "BB"));

  Mouse({50, 50}, "click 5");
  EXPECT_TRUE(Exists(kView));
  Mouse({50, 50}, "click 5");
  EXPECT_FALSE(Exists(kView));
  EXPECT_TRUE(Shows(cornerAndMiddle, "RB"));
}

/// Camera 0 is configured smaller than its pictures come: red and green above blue and white, 1280 x 960.
class LargerPictures : public WindowMouse {
 protected:
  LargerPictures() {
    session.ApplyConfig(DevicesSection({{.codec = kMjpeg, .width = 320, .height = 240, .children = "<DigPTZ/>"}}));
  }
  const MediaFrame large = ClipOf(MakeVideoStream(
      {.codec = kMjpeg,
       .width = 1280,
       .height = 960,
       .frames = 1,
       .source = "color=red:size=1280x960,drawbox=640:0:640:480:lime:fill,drawbox=0:480:640:480:blue:fill,"
                 "drawbox=640:480:640:480:white:fill"}))[0];
};

TEST_F(LargerPictures, ANewViewShowsThemWhole) {
  const uint32_t view = HXAPI_CreateDigitalPTZCamera(session, CameraId(0), HXAPI_DIGITAL_PTZ_CROP);
  ASSERT_EQ(view, kView);
  Stream({view});
  Send(0, large);
  EXPECT_TRUE(Shows("RGBW"));
  // The view was made before a picture came, so its size has to follow the 1280 x 960 picture and
  // not the configured 320 x 240.
  EXPECT_THAT(RectOf(view), ElementsAre(0, 0, 1280, 960));
}

TEST_F(LargerPictures, AWheelNotchOverAPlainTileZoomsOneStep) {
  Stream({CameraId(0)});
  Send(0, large);
  ASSERT_TRUE(Shows("RGBW"));
  Mouse({200, 150}, "click 4");
  // The step is taken from the decoded picture: 1280 - 24 = 1256 and 960 - 18 = 942.
  EXPECT_THAT(RectOf(kView), ElementsAre(12, 9, 1256, 942));
  EXPECT_TRUE(Shows("RGBW"));
}

TEST_F(LargerPictures, AWheelNotchZoomsWhatTheWindowShowsBeforeTheNextPicture) {
  // Streamed again, the camera has no picture decoded yet, while its last one is still painted. The notch zooms one
  // step of the configured size, and the next picture shows the same part of itself.
  Stream({CameraId(0)});
  Send(0, large);
  ASSERT_TRUE(Shows("RGBW"));
  Stream({CameraId(0)});
  Mouse({200, 150}, "click 4");
  EXPECT_THAT(RectOf(kView), ElementsAre(12, 9, 296, 222));
  EXPECT_TRUE(Shows("RGBW"));
  Send(0, large);
  // The rectangle grows with the picture by 1280 / 320 = 4, so 12, 9, 296, 222 becomes 48, 36,
  // 1184, 888. That happens some time after Send, hence the polling.
  EXPECT_TRUE(PumpUntil([&] { return RectOf(kView) == std::array{48, 36, 1184, 888}; }));
  EXPECT_TRUE(Shows("RGBW"));
}

TEST_F(WindowMouse, AnIdThatNamesNoCameraTakesNoTileForTheMouseEither) {
  const auto framed = [](const std::string& colour) {
    return FrameOf("color=" + colour + ":size=400x300,drawbox=20:15:360:270:blue:fill");
  };
  // The corners and middles of the top tile's picture and of the bottom left one, and the empty bottom right tile.
  const std::vector<ui::Point> points{{102, 2}, {200, 75}, {2, 152}, {100, 225}, {300, 225}};
  const struct {
    const char* what;
    uint32_t id;
  } cases[] = {{"unknown", CameraId(9)}, {"audio", AudioId(0)}, {"removed", CameraId(3)}};
  for (const auto& [what, id] : cases) {
    SCOPED_TRACE(what);
    // The id without a camera still counts for the layout, so three ids give one tile above and
    // two below. The real cameras move up in their order, and the last tile stays black.
    Stream({id, CameraId(0), CameraId(1)});
    if (id == CameraId(3)) {
      session.ApplyConfig(DevicesSection(3, {.codec = kMjpeg, .width = 400, .height = 300, .children = "<DigPTZ/>"}));
    }
    Send(0, framed("red"));
    Send(1, framed("lime"));
    ASSERT_TRUE(Shows(points, "RBGBK"));
    // Two steps in take the frame out of sight.
    Mouse({200, 75}, "click 4 click 4");
    // The notches must reach the camera painted under the pointer. If the mouse counted the dead
    // id as a tile, this corner would stay red.
    EXPECT_TRUE(Shows(points, "BBGBK"));
    Mouse({100, 225}, "click 4 click 4");
    EXPECT_TRUE(Shows(points, "BBBBK"));
  }

  // Nor does a single camera fill the window then, where the mouse would not find it.
  Stream({CameraId(9), CameraId(0)});
  Send(0, framed("red"));
  const std::vector<ui::Point> topAndBottom{{102, 2}, {200, 75}, {200, 225}};
  ASSERT_TRUE(Shows(topAndBottom, "RBK"));
  Mouse({200, 75}, "click 4 click 4");
  EXPECT_TRUE(Shows(topAndBottom, "BBK"));
}

TEST_F(WindowMouse, ABoxDrawnWithCtrlBecomesTheTilesView) {
  Stream({CameraId(0), CameraId(1), CameraId(2), CameraId(3)});
  Send(0, FrameOf("color=blue"));
  Send(1, Quarters());
  ASSERT_TRUE(Shows({{100, 75}, {250, 30}}, "BR"));

  // From the middle of the second tile to beyond its lower left corner.
  Mouse({300, 75}, "keydown ctrl mousedown 1");
  Mouse({150, 200});
  // The first four points lie on the green outline, which is cut off at the tile's edges, x = 200
  // and y = 150. The blue ones are inside the box and in the neighbouring tile.
  EXPECT_TRUE(Shows({{250, 75}, {300, 120}, {200, 120}, {250, 150}, {250, 120}, {150, 120}}, "GGGGBB"));
  Mouse({150, 200}, "mouseup 1 keyup ctrl");
  EXPECT_THAT(TakeMouseMessages(), ElementsAre(kMove));
  // From 300, 75 to the clipped corner 200, 150 is the lower left quarter of the tile, and so of
  // the 400 x 300 picture.
  EXPECT_THAT(RectOf(kView), ElementsAre(0, 150, 200, 150));
  EXPECT_TRUE(Shows({{250, 30}, {350, 30}, {300, 120}, {250, 150}}, "BBBK"));

  // The host knows the tile by its camera.
  HXAPI_StreamDelCamera(session, CameraId(1));
  EXPECT_FALSE(Exists(kView));
}

TEST_F(WindowMouse, ABoxIsFittedToWhatIsPaintedAcrossTheBars) {
  // A picture narrower than the window has bars at its sides, and a wider one above and below. A green box in a
  // picture of red, with blue beside it in the other direction; the drag covers the box.
  struct Case {
    const char* what;
    int width, height;
    std::string source;
    ui::Point from, to;  ///< The box's corners in the window; the first lies in green.
    std::array<int32_t, 4> view;
    std::vector<ui::Point> points;
    std::string colours;
  };
  // Both pictures are painted at their own size in the 400 x 300 window, with bars of 100 at the
  // sides or 75 above and below, so 225, 150 in the window is 125, 150 in the first picture. The
  // box then takes the window's shape, 4:3: 30 x 22 shrinks to 29 x 22, and 30 x 70 widens to 92 x
  // 69, which brings in red on both sides.
  const Case cases[] = {
      {"wide window",
       200,
       300,
       "color=red:size=200x300,drawbox=125:150:30:22:lime:fill,drawbox=0:0:200:100:blue:fill",
       {225, 150},
       {255, 172},
       {125, 150, 29, 22},
       {{5, 5}, {200, 150}, {5, 290}},
       "GGG"},
      {"tall window",
       400,
       150,
       "color=red:size=400x150,drawbox=150:40:30:70:lime:fill,drawbox=0:0:100:150:blue:fill",
       {150, 115},
       {180, 185},
       {118, 40, 92, 69},
       {{200, 5}, {200, 295}, {5, 150}, {395, 150}},
       "GGRR"},
  };
  uint32_t view = kView;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream({CameraId(0)});
    Send(0, ClipOf(MakeVideoStream(
                {.codec = kMjpeg, .width = c.width, .height = c.height, .frames = 1, .source = c.source}))[0]);
    ASSERT_TRUE(Shows({c.from}, "G"));
    Mouse(c.from, "keydown ctrl mousedown 1");
    Mouse(c.to, "mouseup 1 keyup ctrl");
    EXPECT_EQ(RectOf(view++), c.view);
    EXPECT_TRUE(Shows(c.points, c.colours));
  }
}

TEST_F(WindowMouse, ABoxWithoutWidthOrLetGoOfZoomsNothing) {
  ShowAlone(0);
  Mouse({20, 20}, "keydown ctrl mousedown 1");
  Mouse({100, 100});
  Mouse({100, 100}, "keyup ctrl");
  Mouse({120, 120}, "mouseup 1");
  // Letting go of Ctrl ends the box, so the move and the release after it reach the parent again.
  // The outline's upper edge ran through 60, 20, which must be red once more.
  EXPECT_THAT(TakeMouseMessages(), ElementsAre(kMove, kMove, kUp));
  EXPECT_FALSE(Exists(kView));
  EXPECT_TRUE(Shows({{60, 20}}, "R"));

  Mouse({60, 20}, "keydown ctrl mousedown 1");
  Mouse({60, 200}, "mouseup 1 keyup ctrl");
  // A box of no width still makes a view, but one of the whole picture.
  EXPECT_THAT(RectOf(kView), ElementsAre(0, 0, 400, 300));
}

TEST_F(WindowMouse, AButtonHeldInAnEdgeZoneMovesTheViewUntilItIsReleased) {
  ShowAlone(0);
  Mouse({200, 150}, "click 4");
  // Leaves room on all sides, as x may go up to 320 and y up to 240, so the picture's edge cuts no
  // move below short.
  const auto place = [&] { HXAPI_SetDigitalPTZSourceRect(session, kView, 160, 120, 80, 60); };
  const auto hold = [&](std::chrono::milliseconds time) {
    clock.Advance(time);
    Settle();
    return RectOf(kView)[0];
  };

  // The middle zone ends just short of 150 and 250 across and of 100 and 200 down. A click at x =
  // 150 moves the view by 160 - 28 = 132, and a corner moves it both ways at once.
  const struct {
    ui::Point point;
    int32_t x, y;
  } zones[] = {{{151, 101}, 160, 120}, {{249, 199}, 160, 120}, {{150, 150}, 28, 120},
               {{250, 150}, 292, 120}, {{200, 100}, 160, 20},  {{150, 200}, 28, 219}};
  for (const auto& [point, x, y] : zones) {
    place();
    Mouse(point, "click 1");
    EXPECT_THAT(RectOf(kView), ElementsAre(x, y, 80, 60)) << point.x << ", " << point.y;
  }
  EXPECT_TRUE(Shows("BBBB"));

  place();
  HXAPI_PTZSetPanSpeed(session, kView, 0);
  Mouse({390, 150}, "mousedown 1");
  // The press itself moves the view by 8, from 160 to 168, and each full 250 ms of holding by 8
  // more.
  EXPECT_EQ(hold(249ms), 168);
  EXPECT_EQ(hold(1ms), 176);
  EXPECT_EQ(hold(250ms), 184);
  // The button comes up outside the window, which must end the moves all the same.
  Mouse({500, 150}, "mouseup 1 mousemove 200 200");
  EXPECT_EQ(hold(1s), 184);

  // The view goes under the held button.
  Mouse({10, 150}, "mousedown 1");
  Stream({CameraId(1)});
  clock.Advance(250ms);
  Settle();
  EXPECT_FALSE(Exists(kView));
}

TEST_F(WindowMouse, TheCursorPointsWhereTheViewCanGo) {
  ShowAlone(0);
  const auto arrow = CursorAt({390, 150});
  Mouse({200, 150}, "click 4");
  // At x = 0 the view cannot go left, while right, up and down stay open, so the four zones
  // captured below differ from the arrow and from each other.
  HXAPI_SetDigitalPTZSourceRect(session, kView, 0, 120, 80, 60);
  EXPECT_EQ(CursorAt({200, 151}), arrow);
  EXPECT_EQ(CursorAt({10, 150}), arrow) << "the view is at the left edge";
  const std::set<std::vector<uint32_t>> shapes{arrow, CursorAt({390, 150}), CursorAt({200, 10}), CursorAt({390, 10}),
                                               CursorAt({390, 290})};
  EXPECT_EQ(shapes.size(), 5u);
  Mouse({200, 150}, "keydown ctrl");
  EXPECT_FALSE(shapes.contains(CursorAt({201, 150})));
}

TEST_F(WindowMouse, CursorFilesInTheCurrentFolderComeBeforeTheSystemsOwn) {
  constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
  const TempFolder folder;
  WriteWholeFile(folder / "CursorArrow5.cur", AsText(CursorFile(32, {}, {0, 0xFF0000, 0xFF0000, 0})));
  WriteWholeFile(folder / "CursorArrow5Disabled.cur", AsText(CursorFile(32, {}, {0, 0x00FF00, 0x00FF00, 0})));
  const std::filesystem::path before = std::filesystem::current_path();
  // The folder changes before a view exists, so the files are there when the window looks for
  // cursors. The old one is restored before the temporary folder goes.
  std::filesystem::current_path(folder.path());
  ShowAlone(0);
  Mouse({200, 150}, "click 4");
  HXAPI_SetDigitalPTZSourceRect(session, kView, 160, 120, 80, 60);
  EXPECT_EQ(CursorAt({390, 150}).at(0), kRed);
  EXPECT_NE(CursorAt({10, 150}).at(0), kRed);

  // The window itself shows only the forms for moves that are possible.
  DirectionCursors cursors(own());
  // Passing false asks for the form of a move that is not possible: the Disabled file for right,
  // and the system's kNo for left, which has no file here.
  EXPECT_EQ(Shown(cursors.For({HXAPI_PTZ_RIGHT, 0}, false)).at(0), kGreen);
  EXPECT_EQ(Shown(cursors.For({HXAPI_PTZ_LEFT, 0}, false)), Shown(own().LoadCursor(ui::SystemCursor::kNo)));
  std::filesystem::current_path(before);
}

/// What stands under a cursor file's name.
enum class NotAFile { kFifo, kLinkToFifo, kDevice };

class CursorFileKinds : public WindowMouse, public testing::WithParamInterface<NotAFile> {};

TEST_P(CursorFileKinds, ACursorFileThatIsNoRegularFileIsPassedOver) {
  const TempFolder folder;
  const std::string name = folder / "CursorArrow5.cur";
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO to read waits for a writer, and the zero device never ends, so a window that
  // read either would hang.
  switch (GetParam()) {
    case NotAFile::kFifo: std::filesystem::rename(fifo, name); break;
    case NotAFile::kLinkToFifo: std::filesystem::create_symlink(fifo, name); break;
    case NotAFile::kDevice: std::filesystem::create_symlink("/dev/zero", name); break;
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  ShowAlone(0);
  Mouse({200, 150}, "click 4");
  HXAPI_SetDigitalPTZSourceRect(session, kView, 160, 120, 80, 60);

  // A window that waits for a writer gets one, late, so that the test ends.
  std::promise<void> moved;
  bool rescued = false;
  std::thread writer([&, done = moved.get_future()] {
    if (done.wait_for(3s) == std::future_status::ready) return;
    // With O_NONBLOCK, opening a FIFO to write fails unless someone has it open to read, so
    // success shows that the window was waiting.
    const int end = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    rescued = end >= 0;
    if (rescued) close(end);
  });
  const std::vector<uint32_t> cursor = CursorAt({390, 150});
  moved.set_value();
  writer.join();
  EXPECT_FALSE(rescued) << "the window waited for a writer";
  EXPECT_EQ(cursor, Shown(own().LoadCursor(ui::SystemCursor::kSizeWestEast)));
  std::filesystem::current_path(before);
}

std::string NameOf(const testing::TestParamInfo<NotAFile>& kind) {
  // Indexed by the enumerator's value, so the order must be that of NotAFile.
  constexpr const char* kNames[] = {"Fifo", "LinkToFifo", "Device"};
  return kNames[static_cast<int>(kind.param)];
}

INSTANTIATE_TEST_SUITE_P(, CursorFileKinds, testing::Values(NotAFile::kFifo, NotAFile::kLinkToFifo, NotAFile::kDevice),
                         NameOf);

TEST_F(WindowMouse, ATileWithoutSizeTakesNoBox) {
  Stream({CameraId(0), CameraId(1), CameraId(2), CameraId(3)});
  Send(1, Quarters());
  ASSERT_TRUE(Shows({{250, 30}}, "R"));
  Mouse({300, 75}, "keydown ctrl mousedown 1");
  // The window shrinks to one pixel during the drag, too few for four tiles. The box can then not
  // be scaled to the picture, and the view shows all of it.
  desktop.Place(window, {10, 20}, {1, 1});
  Settle();
  Mouse({0, 0}, "mouseup 1 keyup ctrl");
  EXPECT_THAT(RectOf(kView), ElementsAre(0, 0, 400, 300));
}

TEST_F(WindowMouse, ACameraWithoutDigitalPtzKeepsItsTile) {
  Stream({CameraId(0), CameraId(1), CameraId(2), CameraId(3)});
  Send(3, FrameOf("color=red"));
  ASSERT_TRUE(Shows("KKKR"));
  Mouse({250, 200}, "click 4 keydown ctrl mousedown 1");
  Mouse({350, 280}, "mouseup 1 keyup ctrl");
  Send(3, FrameOf("color=blue"));
  // The change from red to blue shows that the tile still gets its camera's pictures after the
  // notch and the drag.
  EXPECT_TRUE(Shows("KKKB"));
  EXPECT_FALSE(Exists(kView));
}

TEST_F(WindowMouse, AFisheyeCameraGetsADewarpedView) {
  const ScopedDewarpPlugin plugin;
  const std::string fisheye = "<DigPTZ Mode='Fisheye' Lens='" + std::to_string(HXAPI_LAYOUT_BGRX) + "'/>";
  session.ApplyConfig(DevicesSection(1, {.codec = kMjpeg, .width = 400, .height = 300, .children = fisheye}));
  ShowAlone(0);
  Mouse({50, 50}, "click 4");
  // RGBW turned by half a circle reads WBGR, so this order shows that the picture came through the
  // plug-in.
  EXPECT_TRUE(Shows("WBGR")) << "the test plug-in's view is upside down";
}

}  // namespace
}  // namespace hx::test
