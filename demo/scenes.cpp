/*
 * Builds the scenes as plain data for the tracer. Small functions put props together from boxes,
 * balls and lamps around a point, and each scene function places them, sets the eye, the light and
 * the mover, and supplies a function that colours the ground by position. The eye stands at
 * negative z and looks towards positive z in each scene, so the front of a prop is its -z side.
 * Many details show only because one solid stands a few centimetres out of another.
 */
#include "scenes.h"

#include <array>
#include <cmath>

namespace hx::demo {
namespace {

using enum Solid::Shape;

constexpr uint32_t kWhite = 0xF0F0EC;
constexpr uint32_t kBlack = 0x1E2024;
constexpr uint32_t kSteel = 0x8A9098;
constexpr uint32_t kGlass = 0x34506A;
constexpr uint32_t kYellow = 0xF2BC28;
constexpr uint32_t kRed = 0xD0342C;
constexpr uint32_t kLeaves = 0x4E9040;
constexpr uint32_t kWood = 0xA06E42;
constexpr uint32_t kLampLight = 0xFFF0C0;

/// Whether `position` lies on one of the stripes that begin at each multiple of `period`.
bool OnStripe(float position, float period, float width) {
  // Rounding down, not towards zero, carries the pattern on below zero: for -0.5 and a period of 2
  // the floor is -1, which puts the position at 1.5 within its period.
  return position - period * std::floor(position / period) < width;
}

/// Turns a prop that faces the camera's end of the z axis so that it faces along x.
Prop Sideways(Prop prop) {
  // Swapping is enough because solids are aligned with the axes: what was at -z is then at -x.
  // `at` is left alone, so the prop turns on the spot.
  for (Solid& solid : prop.solids) {
    std::swap(solid.base.x, solid.base.z);
    std::swap(solid.size.x, solid.size.z);
  }
  return prop;
}

// The headlights mark the front, at -z. The strip of paint across the glass is 3 cm wider than the
// glass, and the black base 12 cm longer than the body, so both can be seen.
Prop Car(Vec at, uint32_t paint, uint32_t headlights = kWhite) {
  Prop car{at,
           {{{0, 0.25, 0}, {1.8, 0.62, 4.3}, paint},
            {{0, 0.87, 0.3}, {1.6, 0.5, 2.3}, kGlass},
            {{0, 0.87, 0.4}, {1.63, 0.5, 0.16}, paint},
            {{0, 1.37, 0.3}, {1.64, 0.07, 2.34}, paint},
            {{0, 0.25, 0}, {1.7, 0.18, 4.42}, kBlack}}};
  for (const float side : {-1.0f, 1.0f}) {
    car.solids.push_back({{0.62f * side, 0.58, -2.15}, {0.4, 0.17, 0.05}, headlights, kLamp});
    // Balls 0.3 wide, centred 0.88 from the middle, reach out to 1.03, past the side of the body
    // at 0.9, so the wheels bulge from it.
    for (const float axle : {-1.35f, 1.35f})
      car.solids.push_back({{0.88f * side, 0, axle}, {0.3, 0.7, 0.7}, kBlack, kBall});
  }
  return car;
}

// The hair is wider than the head and sits higher and 3 cm further back, which leaves the face
// open towards -z.
Prop Person(Vec at, uint32_t coat, uint32_t hair = 0x40302A) {
  Prop person{at,
              {{{0, 0.72, 0}, {0.48, 0.8, 0.34}, coat, kBall},
               {{0, 1.48, 0}, {0.24, 0.28, 0.24}, 0xE0AE8A, kBall},
               {{0, 1.57, 0.03}, {0.26, 0.22, 0.26}, hair, kBall}}};
  for (const float side : {-1.0f, 1.0f}) {
    person.solids.push_back({{0.1f * side, 0, 0}, {0.15, 0.9, 0.17}, 0x30384A});
    person.solids.push_back({{0.26f * side, 0.76, 0}, {0.15, 0.66, 0.16}, coat, kBall});
  }
  return person;
}

Prop Tree(Vec at, float height, uint32_t pot = 0x5A4430) {
  Prop tree{at,
            {{{}, {0.18, 0.16, 0.18}, pot},
             {{}, {0.05, 0.5, 0.05}, 0x5A4430},
             {{0, 0.42, 0}, {0.55, 0.58, 0.55}, kLeaves, kBall},
             {{0.19, 0.36, -0.08}, {0.38, 0.36, 0.38}, 0x62A648, kBall},
             {{-0.18, 0.38, -0.1}, {0.4, 0.38, 0.4}, 0x42803A, kBall}}};
  // The parts are laid out for a tree one unit tall, whose highest leaves end at 0.42 + 0.58 = 1,
  // so the factor is the height in metres. `at` is not scaled.
  for (Solid& solid : tree.solids) solid = {solid.base * height, solid.size * height, solid.color, solid.shape};
  return tree;
}

/// A block with rows of windows in its front.
Prop Building(Vec at, Vec size, uint32_t wall, uint32_t windows, Solid::Shape kind = kBox) {
  Prop building{at, {{{}, size, wall}, {{0, size.y, 0}, {size.x + 0.4f, 0.2, size.z + 0.4f}, kSteel}}};
  // A row needs 1.5 m below the top of the wall: with a height of 7, rows start at 1 and 3.8, and
  // 6.6 no longer fits. Columns are 3 m apart, so a width of 54 gets 18 of them and a width of 3
  // gets one.
  for (float y = 1; y + 1.5f < size.y; y += 2.8f) {
    for (float x = 1.5f - size.x / 2; x + 1 < size.x / 2; x += 3) {
      // Centred on the front face, so that half its depth, 3 cm, stands out of the wall. With
      // kLamp as `kind` the windows glow.
      building.solids.push_back({{x, y, -size.z / 2}, {2.2, 1.4, 0.06}, windows, kind});
    }
  }
  return building;
}

Prop Sofa(Vec at, uint32_t cloth) {
  return {at,
          {{{0, 0.08, 0}, {2.2, 0.36, 0.85}, cloth},
           {{0, 0.08, 0.4}, {2.2, 0.8, 0.22}, cloth},
           {{-1.15, 0.08, 0.04}, {0.2, 0.56, 0.95}, cloth},
           {{1.15, 0.08, 0.04}, {0.2, 0.56, 0.95}, cloth},
           {{0.7, 0.42, 0.2}, {0.5, 0.42, 0.24}, kYellow, kBall}}};
}

/// One bay of shelving. `seed` chooses its load.
Prop Rack(Vec at, unsigned seed) {
  constexpr std::array<uint32_t, 5> kLoads{0xC89858, 0xDAB27A, 0xB48448, 0xE8E8E0, 0xC89858};
  Prop rack{at, {}};
  // Posts stand at the left end only; a neighbouring bay 3 m along supplies those at the right.
  for (const float z : {-0.55f, 0.55f}) rack.solids.push_back({{-1.5, 0, z}, {0.12, 4.4, 0.12}, 0x2462C0});
  for (const float y : {0.1f, 1.6f, 3.1f}) {
    rack.solids.push_back({{0, y, 0}, {3, 0.13, 1.2}, 0xF07820});
    for (const float x : {-0.95f, 0.0f, 0.95f}) {
      // The same seed gives the same load each time. From 11 comes 803 % 251 = 50, hence a height
      // of 0.6 + 0.15 * 2 = 0.9 and the first colour. A multiple of 7 leaves the place empty, and
      // a seed of 0 would stay 0 and empty the whole bay.
      seed = seed * 73 % 251;
      const float height = 0.6f + 0.15f * float(seed % 4);
      if (seed % 7 != 0) rack.solids.push_back({{x, y + 0.13f, 0}, {0.8, height, 1}, kLoads[seed % kLoads.size()]});
    }
  }
  return rack;
}

// `height` is that of the load alone, without the 0.14 of wood below. The white band is 1 cm
// taller and 2 cm deeper than the load, so it shows on the top and the front.
Prop Pallet(Vec at, float height) {
  return {at,
          {{{}, {1.3, 0.14, 1.3}, kWood},
           {{0, 0.14, 0}, {1.15, height, 1.15}, 0xD2A468},
           {{0, 0.14, 0}, {0.14, height + 0.01f, 1.17}, kWhite}}};
}

// The front is at -z. The load rests on the wood at 0.3 + 0.12 = 0.42 and belongs to the same
// prop, so it moves with the truck.
Prop Forklift(Vec at) {
  Prop truck{at,
             {{{0, 0.2, 0.2}, {1.15, 0.6, 2}, kYellow},
              {{0, 0.8, 0.9}, {1.15, 0.4, 0.6}, kYellow},
              {{0, 2.05, 0.1}, {1.15, 0.07, 1.3}, kBlack},
              {{0, 0.8, 0.25}, {0.5, 0.75, 0.4}, 0xF06020, kBall},
              {{0, 1.5, 0.22}, {0.27, 0.3, 0.27}, kWhite, kBall},
              {{0, 0.3, -1.6}, {1.1, 0.12, 1.2}, kWood},
              {{0, 0.42, -1.6}, {1, 0.85, 1}, 0xD2A468}}};
  for (const float side : {-1.0f, 1.0f}) {
    truck.solids.push_back({{0.35f * side, 0.1, -0.92}, {0.12, 2.4, 0.14}, kBlack});
    for (const float axle : {-0.5f, 0.7f}) {
      truck.solids.push_back({{0.52f * side, 0.8, axle}, {0.07, 1.25, 0.07}, kBlack});
      truck.solids.push_back({{0.58f * side, 0, axle}, {0.3, 0.62, 0.62}, kBlack, kBall});
    }
  }
  return truck;
}

Prop Fence(Vec at, float length) {
  Prop fence{at, {{{0, 0.3, 0}, {length, 0.06, 0.06}, kSteel}, {{0, 1.8, 0}, {length, 0.06, 0.06}, kSteel}}};
  // Steps of a half are exact in float, so the last post is not lost to rounding: a length of 12
  // has 25 posts, from -6 to 6.
  for (float x = -length / 2; x <= length / 2; x += 0.5f) fence.solids.push_back({{x, 0, 0}, {0.06, 2, 0.06}, kSteel});
  return fence;
}

}  // namespace

Scene CarPark() {
  Scene scene{
      .eye = {-10, 10.5, -17},
      .lookAt = {0.5, 0, 3},
      .ground = [](float x, float z) -> uint32_t {
        // Going away from the camera, a pale strip runs to 9.7, then grass to 14, then pale ground
        // again.
        if (z > 9.4f) return z < 9.7f || z > 14 ? 0xC8C6BE : 0x6EA24C;
        // The lines begin at -1.45 and every 2.8 m from there, which puts them midway between the
        // parked cars, whose x is a multiple of 2.8.
        if (std::abs(z - 1) > 3.2f) return OnStripe(x + 1.45f, 2.8f, 0.12f) && z > -7.5f ? kWhite : 0x6A6C72;
        return std::abs(z - 1) < 0.07f && OnStripe(x, 3, 1.6f) ? kYellow : 0x62646A;
      },
      .sky = {0.45, 0.52, 0.64},
      .lightAt = {-500, 620, -150},
      .light = {0.95, 0.85, 0.68},
      .props = {Building({13, 0, 21}, {54, 7, 10}, 0xD8A488, 0x5A8CB4), Person({-3.2, 0, 3.4}, kRed)},
      .mover = Sideways(Car({2.5, 0, -0.5}, kYellow)),
      .swing = {0.7, 0, 0},
  };
  // 0 marks an empty bay, so pure black cannot serve as a paint here.
  constexpr std::array<uint32_t, 9> kPaints{0x2C66C4, kWhite, 0, kRed, 0x3C424A, 0x28968C, 0, 0xB8BEC6, 0xE47A2A};
  for (size_t bay = 0; bay < kPaints.size(); ++bay) {
    const float x = 2.8f * (float(bay) - 3);
    if (const uint32_t paint = kPaints[bay]) scene.props.push_back(Car({x, 0, 6.8}, paint));
    // The near row takes the same paints five places further on: its bay 0 has entry 5, and its
    // bay 1 has entry 6 and stays empty.
    if (const uint32_t paint = kPaints[(bay + 5) % kPaints.size()]; paint && bay < 7) {
      scene.props.push_back(Car({x, 0, -4.9}, paint));
    }
    if (bay % 2 == 0) scene.props.push_back(Tree({1.3f * x + 2, 0, 11.8}, 4.4f));
  }
  return scene;
}

Scene Lobby() {
  // Placed at the origin, so the bases are scene coordinates. Only the back and the left have
  // walls; the eye and the light are on the open sides, and a wall there could block them. The two
  // grey panels leave a gap of 4 cm, through which the black behind shows as a seam.
  const Prop walls{{},
                   {{{0, 0, 6}, {30, 6, 0.2}, 0xEEE6DA},
                    {{-6, 0, 0}, {0.2, 6, 20}, 0xEEE6DA},
                    {{1.5, 0, 5.9}, {5.4, 6, 0.2}, 0x1E7078},
                    {{1.5, 1.9, 5.8}, {2.6, 0.12, 0.05}, kLampLight, kLamp},
                    {{-3.6, 0, 5.9}, {1.9, 2.5, 0.1}, kBlack},
                    {{-4.03, 0, 5.85}, {0.82, 2.4, 0.1}, 0xB8BEC4},
                    {{-3.17, 0, 5.85}, {0.82, 2.4, 0.1}, 0xB8BEC4},
                    {{-5.9, 1.3, 0.2}, {0.08, 1.2, 1}, 0xE4644A},
                    {{-5.9, 1.3, 1.5}, {0.08, 1.2, 1}, kYellow},
                    {{-5.9, 1.3, 2.8}, {0.08, 1.2, 1}, 0x3A78B0}}};
  const Prop desk{{1.5, 0, 3.6},
                  {{{}, {4, 1, 0.8}, kWood},
                   {{0, 1, 0}, {4.2, 0.07, 1}, kWhite},
                   {{-1.1, 1.07, 0.2}, {0.62, 0.42, 0.05}, kBlack},
                   {{1.5, 1.07, 0}, {0.34, 0.36, 0.34}, kLampLight, kBall}}};
  const Prop table{{-3.2, 0, -0.2},
                   {{{}, {0.3, 0.4, 0.9}, kBlack},
                    {{0, 0.4, 0}, {0.9, 0.05, 1.5}, kWhite},
                    {{0, 0.45, 0.2}, {0.3, 0.04, 0.4}, kRed}}};
  return {
      .eye = {5, 4.6, -7.5},
      .lookAt = {-1.2, 0.6, 2.2},
      .ground = [](float x, float z) -> uint32_t {
        if (x < -1.6f && z > -2.2f && z < 2.8f) return 0xB4503C;
        // The paler colour appears where both directions are on a stripe or neither is, which
        // makes a chequerboard of 1 m squares.
        return OnStripe(x, 2, 1) == OnStripe(z, 2, 1) ? 0xE6DCCA : 0xCDBFA8;
      },
      .sky = {0.56, 0.53, 0.5},
      .lightAt = {16, 15, -4},
      .light = {0.72, 0.62, 0.48},
      .props = {walls, desk, table, Sofa({-3.2, 0, 2}, 0x3A5A8C), Tree({-5, 0, 4.4}, 2.3f, kWhite),
                Tree({-5, 0, -2.4}, 2.1f, kWhite), Tree({-1.8, 0, 5.1}, 2, kWhite), Person({1.6, 0, 4.7}, kWhite),
                Person({2.4, 0, 2.4}, 0x7A48A0, kYellow)},
      .mover = Person({0.2, 0, -0.4}, 0x2A9060),
      .swing = {0, 0, 0.3},
  };
}

Scene Warehouse() {
  Scene scene{
      .eye = {-8, 7, -11},
      .lookAt = {1, 1, 2},
      .ground = [](float x, float z) -> uint32_t {
        // The two absolute values give two lines, 3.2 m to either side of z = -0.5: at -3.7 and at
        // 2.7, where the green path begins.
        if (std::abs(std::abs(z + 0.5f) - 3.2f) < 0.08f) return kYellow;
        if (z > 2.7f && z < 3.9f) return 0x4A9470;
        return OnStripe(x, 4, 0.04f) || OnStripe(z, 4, 0.04f) ? 0x8C9094 : 0xAEB2B4;
      },
      .sky = {0.5, 0.53, 0.57},
      .lightAt = {-9, 24, -14},
      .light = {0.7, 0.68, 0.62},
      .props = {{{0, 0, 11}, {{{}, {90, 12, 0.2}, 0xB8C4CC}}},
                Pallet({-4.4, 0, 0.6}, 1),
                Pallet({2, 0, -4.8}, 1.3f),
                Pallet({3.6, 0, -4.8}, 0.7f),
                Pallet({7.5, 0, 1.2}, 1.5f),
                Person({-1.6, 0, 3.2}, 0xD8F030, kWhite)},
      .mover = Sideways(Forklift({2.4, 0, -0.6})),
      .swing = {0.5, 0, 0},
  };
  // Bays are spaced by the width of a shelf, so nine of them join into one rack from -7.5 to 19.5.
  // Each has its own seed, so that the loads differ.
  for (unsigned bay = 0; bay < 9; ++bay) scene.props.push_back(Rack({3 * float(bay) - 6, 0, 5}, 11 + 5 * bay));
  return scene;
}

Scene NightGate() {
  Prop barrier{{0, 0, 1},
               {{{-3.4, 0, 0}, {0.45, 1.2, 0.45}, kYellow}, {{-3.4, 1.2, 0}, {0.2, 0.2, 0.2}, 0xFF4030, kLamp}}};
  // Eight pieces of 0.8 m, centred from -2.8 to 2.8, join into an arm from -3.2 to 3.2, just wider
  // than the road, which ends at 3.1 on either side.
  for (int part = 0; part < 8; ++part) {
    barrier.solids.push_back({{0.8f * float(part) - 2.8f, 0.95, 0}, {0.8, 0.14, 0.1}, part % 2 ? kWhite : kRed});
  }
  // The glowing box hangs at x = 4 - 1.9 = 2.1 with its underside at 5.42, and `lightAt` is 12 cm
  // below it. Moving the light up into or above the box would put the ground in its shadow,
  // because Follow counts lamps as obstacles.
  const Prop lamp{{4, 0, -0.5},
                  {{{}, {0.14, 5.6, 0.14}, kSteel},
                   {{-1, 5.6, 0}, {2.2, 0.1, 0.14}, kSteel},
                   {{-1.9, 5.42, 0}, {0.8, 0.18, 0.36}, kLampLight, kLamp}}};
  // Glowing windows and headlights light nothing around them; that comes from `lightAt` and the
  // sky alone. The car's front comes no nearer than about z = 1.7 as it swings, short of the
  // barrier at 1.
  return {
      .eye = {6.5, 6.5, -14},
      .lookAt = {-0.5, 1.4, 2},
      .ground = [](float x, float z) -> uint32_t {
        if (std::abs(x) > 3.1f) return std::abs(x) < 4.8f ? 0xA8A8A4 : 0x588450;
        if (z > -3.4f && z < -1) return OnStripe(x, 0.9f, 0.5f) ? kWhite : 0x74767C;
        return std::abs(x) < 0.07f && OnStripe(z, 3, 1.6f) ? kWhite : 0x74767C;
      },
      .sky = {0.05, 0.085, 0.22},
      .lightAt = {2.1, 5.3, -0.5},
      .light = {1.9, 1.3, 0.62},
      .props = {barrier, lamp, Building({-5.6, 0, 1.6}, {3, 2.9, 3}, kWhite, 0xFFD680, kLamp),
                Building({-13, 0, 17}, {18, 9, 8}, 0xA0A8B8, 0xC8A860, kLamp),
                Building({12, 0, 24}, {15, 6.5, 8}, 0xA0A8B8, 0x6AA0C8, kLamp), Fence({-13.2, 0, 1}, 12),
                Fence({9.6, 0, 1}, 12), Tree({7, 0, 6}, 4.6f), Tree({-9.5, 0, 6}, 4.2f),
                Person({-3.7, 0, -1.2}, 0xD8F030)},
      .mover = Car({-0.9, 0, 4.4}, 0x3A78D0, kLampLight),
      .swing = {0, 0, 0.5},
  };
}

}  // namespace hx::demo
