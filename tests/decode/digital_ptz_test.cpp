/*
 * Pan, tilt and zoom steps are applied to a crop of the source picture, and the resulting
 * rectangles are compared with worked-out ones. The fixture starts with a picture and an output of
 * 640 x 480 and the whole picture as crop. Changes go in through the setters and the movement
 * calls, and come out as the crop or as the view, the pair of source and destination to draw. A
 * last test makes random calls and checks only that the destination stays in the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "decode/ptz/normal_digital_ptz.h"

namespace hx {

// gtest finds this function by the namespace of its argument, so it must stand in hx beside Rect
// and not in the test namespace.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << rect.width << "x" << rect.height << " at " << rect.x << "," << rect.y;
}

namespace test {
namespace {

class Crop : public testing::Test {
 protected:
  Crop() { Show({640, 480}, {640, 480}); }

  void Show(Size picture, Size output) {
    ptz.SetSourceSize(picture);
    // Must follow the size: a crop that still fits survives a new picture size, so the one from an
    // earlier case would otherwise remain.
    ptz.SetSourceRect(Rect::Whole(picture));
    ptz.SetOutputSize(output);
  }

  NormalDigitalPTZ ptz;
};

TEST_F(Crop, PansAndTiltsByItsSpeedUpToTheEdges) {
  ptz.SetSourceRect({0, 0, 320, 240});
  // Direction 0 counts as possible.
  EXPECT_TRUE(ptz.CanPan(1) && ptz.CanTilt(1) && ptz.CanPan(0));
  EXPECT_FALSE(ptz.CanPan(-1) || ptz.CanTilt(-1));
  // Speeds count from 0, and a step is in proportion to speed + 1: for a crop 320 wide, speed 0
  // moves it by 4 and speed 32 by 33 x 4 = 132.
  ptz.Pan(1, 32);
  ptz.Tilt(1, 32);
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{132, 99, 320, 240}));
  ptz.Tilt(1, 32);
  ptz.Pan(-1, 0);
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{128, 199, 320, 240}));
  ptz.Pan(1, 100);
  ptz.Tilt(1, 100);
  // The far edge stops the crop at 640 - 320 = 320 and 480 - 240 = 240.
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{320, 240, 320, 240}));
  EXPECT_FALSE(ptz.CanPan(1) || ptz.CanTilt(1));
  EXPECT_TRUE(ptz.CanPan(-1) && ptz.CanTilt(-1));
}

TEST_F(Crop, ZoomsBetweenTheWholePictureAndTheLeastCrop) {
  EXPECT_FALSE(ptz.CanZoom(-1));
  ptz.Zoom(1, 0);
  // Speed 0 takes 8 off the width and 6 off the height, half on each side, so centre and
  // proportions stay.
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{4, 3, 632, 474}));
  EXPECT_TRUE(ptz.CanZoom(1) && ptz.CanZoom(-1));
  // Each step takes 33 x 8 = 264 off the width: 632, 368, 104, and then the limit of 80 holds.
  for (int i = 0; i < 5; ++i) ptz.Zoom(1, 32);
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{280, 210, 80, 60}));
  EXPECT_FALSE(ptz.CanZoom(1));
  ptz.Zoom(-1, 100);
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{0, 0, 640, 480}));

  ptz.ZoomAt(1, 39, {420, 140});
  // Speed 39 takes off 40 x 8 = 320, and the crop is centred on the given point: 420 - 160 = 260
  // and 140 - 120 = 20.
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{260, 20, 320, 240}));

  // The whole picture is already smaller than the least crop of 80 x 60, so zooming in must not
  // enlarge the crop beyond it.
  Show({64, 48}, {640, 480});
  ptz.Zoom(1, 0);
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{0, 0, 64, 48}));
}

TEST_F(Crop, ZoomsToABoxInTheOutput) {
  // The crop takes the picture's proportions, so a box of 200 x 20 gives 200 x 150. Negative sizes
  // are boxes drawn backwards, and an empty box centres the least crop on its point. In the last
  // case the picture fills 320 x 240 below a bar of 120 rows: x is 50 x 2 = 100, and y is (170 -
  // 120) x 2 = 100.
  const struct {
    Size output;
    Rect box;
    Rect crop;
  } cases[] = {
      {{640, 480}, {100, 100, 200, 20}, {100, 100, 200, 150}},
      {{640, 480}, {300, 250, -200, -150}, {100, 100, 200, 150}},
      {{640, 480}, {100, 100, 10, 10}, {100, 100, 80, 60}},
      {{640, 480}, {100, 100, 0, 0}, {60, 70, 80, 60}},
      {{640, 480}, {600, 470, 160, 120}, {480, 360, 160, 120}},
      {{640, 480}, {-50, -50, 5000, 10}, {0, 0, 640, 480}},
      {{320, 480}, {50, 170, 100, 10}, {100, 100, 200, 150}},
  };
  for (const auto& each : cases) {
    Show({640, 480}, each.output);
    ptz.ZoomToRect(each.box);
    EXPECT_EQ(ptz.GetSourceRect(), each.crop);
  }
}

TEST_F(Crop, ViewIsLetterboxedAndSpreadsIntoTheBarsWhenZoomed) {
  // The scale comes from the crop, and then the source grows into the bars as far as the picture
  // reaches. In the third case it is 640 / 1024 = 0.625. The output could show 480 / 0.625 = 768
  // rows, but the picture has 720, which fill 450 and leave bars of 15. In the second case bars of
  // 1.5 rows are dropped and the picture is stretched slightly.
  const struct {
    Size picture;
    float aspect;
    Size output;
    Rect crop;
    ViewRects view;
  } cases[] = {
      {{1280, 720}, 0, {640, 480}, {0, 0, 1280, 720}, {{0, 0, 1280, 720}, {0, 60, 640, 360}}},
      {{1280, 720}, 0, {640, 363}, {0, 0, 1280, 720}, {{0, 0, 1280, 720}, {0, 0, 640, 363}}},
      {{1280, 720}, 0, {640, 480}, {128, 72, 1024, 576}, {{128, 0, 1024, 720}, {0, 15, 640, 450}}},
      {{1280, 720}, 0, {640, 480}, {320, 180, 640, 360}, {{320, 120, 640, 480}, {0, 0, 640, 480}}},
      {{640, 480}, 0, {960, 480}, {64, 48, 512, 384}, {{0, 48, 640, 384}, {80, 0, 800, 480}}},
      {{640, 480}, 0, {960, 480}, {0, 0, 320, 240}, {{0, 0, 480, 240}, {0, 0, 960, 480}}},
      {{640, 480}, 0, {640, 480}, {400, 0, 320, 240}, {{0, 0, 640, 480}, {0, 0, 640, 480}}},
      {{640, 160}, 2, {400, 200}, {0, 40, 320, 80}, {{0, 40, 320, 80}, {0, 0, 400, 200}}},
  };
  for (const auto& each : cases) {
    Show(each.picture, each.output);
    ptz.SetAspect(each.aspect);
    ptz.SetSourceRect(each.crop);
    EXPECT_EQ(ptz.GetViewRects().source, each.view.source);
    EXPECT_EQ(ptz.GetViewRects().destination, each.view.destination);
  }
}

TEST_F(Crop, SurvivesANewPictureSizeOnlyIfItIsSmaller) {
  ptz.SetSourceRect({10, 10, 320, 240});
  ptz.SetSourceSize({1280, 720});
  // The crop ends at 330, 250. That lies inside 1280 x 720 but below the 240 rows of the next
  // size, where the whole picture replaces it.
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{10, 10, 320, 240}));
  ptz.SetSourceSize({352, 240});
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{0, 0, 352, 240}));
}

TEST(NormalDigitalPTZ, DoesNotMoveBeforeAPictureIsKnown) {
  NormalDigitalPTZ ptz;
  ptz.SetOutputSize({640, 480});
  ptz.SetSourceRect({5, 6, 100, 75});
  ptz.Pan(1, 3);
  ptz.Tilt(1, 3);
  ptz.ZoomAt(1, 3, {10, 10});
  ptz.ZoomToRect({1, 1, 50, 50});
  // The crop is stored as given, but none of the movements touches it while the source size is not
  // set.
  EXPECT_EQ(ptz.GetSourceRect(), (Rect{5, 6, 100, 75}));
}

// Callers write pixels at the destination, and a server's presets supply the rectangles.
TEST_F(Crop, DestinationStaysInTheOutputWhateverItIsGiven) {
  constexpr std::array kNumbers{INT32_MIN, -640, -1, 0, 1, 2, 79, 333, 480, 640, 1920, INT32_MAX};
  constexpr std::array kAspects{0.0f, -1.0f, 1e-9f, 0.5f, 1.78f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
  // Default seeding gives the same numbers in every run, so a failing step number can be found
  // again.
  std::mt19937 random;
  const auto any = [&] { return kNumbers[random() % kNumbers.size()]; };
  // Output sides are never negative here, since no destination could lie inside such an output.
  // The other numbers may be anything.
  const auto side = [&] { return std::max(any(), 0); };
  const auto direction = [&] { return static_cast<int32_t>(random() % 3) - 1; };
  const std::function<void()> steps[] = {
      [&] {
        ptz.SetSourceSize({any(), any()});
      },
      [&] {
        ptz.SetOutputSize({side(), side()});
      },
      [&] { ptz.SetAspect(kAspects[random() % kAspects.size()]); },
      [&] { ptz.SetAspectFromOutput(random() % 2); },
      [&] {
        ptz.SetSourceRect({any(), any(), any(), any()});
      },
      [&] { ptz.Pan(direction(), any()); },
      [&] { ptz.Tilt(direction(), any()); },
      [&] {
        ptz.ZoomAt(direction(), any(), {any(), any()});
      },
      [&] {
        ptz.ZoomToRect({any(), any(), any(), any()});
      },
  };
  for (int i = 0; i < 50000; ++i) {
    steps[random() % std::size(steps)]();
    const Rect drawn = ptz.GetViewRects().destination;
    const Size output = ptz.GetOutputSize();
    ASSERT_TRUE(std::min({drawn.x, drawn.y, drawn.width, drawn.height}) >= 0 && drawn.right() <= output.width &&
                drawn.bottom() <= output.height)
        << testing::PrintToString(drawn) << " in step " << i;
  }
}

}  // namespace
}  // namespace test
}  // namespace hx
