/*
 * Renders a scene into the pictures of a loop, painting the whole picture only once. Film paints
 * each pixel of the first picture and notes those whose rays pass through the space that the mover
 * sweeps; for the other pictures it shifts the mover and repaints just these. Paint averages
 * several samples, and Shade sends up to three rays for each: from the eye, towards the sky and
 * towards the light. They all go through Follow, which sets nearMover_ for Paint to return.
 */
#include "ray_tracer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hx::demo {
namespace {

constexpr int kSamples = 6;
constexpr float kFar = 1e4f;
// Rays that leave a surface start this far above it, or rounding could make them hit that same
// surface.
constexpr float kClearance = 2e-3f;
/// What is nearer than this to a surface takes some of the sky's light from it.
constexpr float kShadeReach = 1.2f;
constexpr float kLightSpread = 0.04f;
constexpr float kFocalLength = 0.9f;  // In picture widths.
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec v) { return v * (1 / std::sqrt(Dot(v, v))); }
Vec Inverse(Vec v) { return {1 / v.x, 1 / v.y, 1 / v.z}; }
Vec Min(Vec a, Vec b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec Max(Vec a, Vec b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float Fraction(float value) { return value - std::floor(value); }

// `length` starts as the farthest distance of interest and shrinks to the nearest hit. `inverse`
// is worked out once from `direction`, so a ray must not be turned after it is made.
struct Ray {
  Vec from;
  Vec direction;
  float length;
  Vec inverse = Inverse(direction);
};

struct Bounds {
  // The corners start inside out, so the first Add replaces them both.
  Vec low{kFar, kFar, kFar};
  Vec high{-kFar, -kFar, -kFar};

  void Add(Bounds other) { *this = {Min(low, other.low), Max(high, other.high)}; }

  /// How far along the ray the box begins; kFar when the ray misses it.
  float Entry(const Ray& ray) const {
    const Vec a = (low - ray.from) * ray.inverse;
    const Vec b = (high - ray.from) * ray.inverse;
    const Vec near = Min(a, b);
    const Vec far = Max(a, b);
    // The ray is in the box from its last entry between a pair of faces to its first exit.
    // Entering at 2, -1 and 0 and leaving at 5, 4 and 3, it hits at 2, because 2 <= 3. A start
    // inside gives 0.
    const float entry = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
    return entry <= std::min(std::min(far.x, far.y), far.z) ? entry : kFar;
  }
};

struct Body {
  Bounds bounds;
  Vec color;
  Solid::Shape shape;

  /// In the space where the body is the unit cube or sphere.
  Vec scale() const { return Inverse((bounds.high - bounds.low) * 0.5f); }
  Vec Local(Vec point) const { return (point - (bounds.low + bounds.high) * 0.5f) * scale(); }

  float Distance(const Ray& ray) const {
    const float entry = bounds.Entry(ray);
    if (shape != Solid::kBall || entry == kFar) return entry;
    const Vec from = Local(ray.from);
    // Left at its scaled length, so that the root below is a distance along the original ray and
    // can be compared with those of boxes.
    const Vec direction = ray.direction * scale();
    const float a = Dot(direction, direction);
    const float b = Dot(from, direction);
    const float discriminant = b * b - a * (Dot(from, from) - 1);
    // The nearer root of the quadratic. From z = -3 straight at the unit sphere, a = 1, b = -3 and
    // the discriminant is 9 - 8 = 1, so the result is 2. With b above 0 the ray is heading away
    // from the centre.
    return discriminant < 0 || b > 0 ? kFar : (-b - std::sqrt(discriminant)) / a;
  }

  Vec Normal(Vec point) const {
    const Vec local = Local(point);
    if (shape == Solid::kBall) return Unit(local * scale());
    const Vec square = local * local;
    if (square.x > square.y && square.x > square.z) return Unit({local.x, 0, 0});
    return Unit(square.y > square.z ? Vec{0, local.y, 0} : Vec{0, 0, local.z});
  }
};

struct Group {
  Group(const Prop& prop, Vec shift) {
    for (const Solid& solid : prop.solids) {
      // `base` is the middle of the underside, so half the width and depth come off but none of
      // the height: base y 0.25 with size 0.62 spans 0.25 to 0.87.
      const Vec low = prop.at + shift + solid.base - solid.size * Vec{0.5f, 0, 0.5f};
      bodies.push_back({{low, low + solid.size}, Rgb(solid.color), solid.shape});
      bounds.Add(bodies.back().bounds);
    }
  }

  Bounds bounds;
  std::vector<Body> bodies;
};

class Tracer {
 public:
  Tracer(const Scene& scene, int width, int height) : scene_(scene), width_(width), height_(height) {
    for (const Prop& prop : scene.props) groups_.emplace_back(prop, Vec{});
    groups_.emplace_back(scene.mover, Vec{});
    // The sine in PlaceMover stays within -1 and 1, so the boxes at both ends of the swing enclose
    // every position between.
    for (const float side : {-1.0f, 1.0f}) swept_.Add(Group(scene.mover, scene.swing * side).bounds);
  }

  void PlaceMover(float phase) { groups_.back() = Group(scene_.mover, scene_.swing * std::sin(kTurn * phase)); }

  /// Returns whether the mover can ever change the pixel.
  bool Paint(int pixel, Image& image) {
    nearMover_ = false;
    const float x = float(pixel % width_);
    const float y = float(pixel / width_);
    // Neighbouring pixels sample the light from different sides, which the eye then averages.
    const float twist = Fraction(52.98292f * Fraction(0.06711056f * x + 0.00583715f * y));
    Vec sum;
    for (int sample = 0; sample < kSamples; ++sample) {
      const float even = (float(sample) + 0.5f) / kSamples;
      const float scattered = Fraction(float(sample) * std::numbers::phi_v<float>);
      const float across = (x + even - float(width_) / 2) / float(width_);
      // Divided by the width too, not the height, which keeps the pixels square.
      const float down = (y + scattered - float(height_) / 2) / float(width_);
      const float rise = 1 - 2 * even;
      const float angle = kTurn * (scattered + twist);
      const float radius = std::sqrt(1 - rise * rise);
      sum = sum + Shade({scene_.eye, Unit(forward_ * kFocalLength + right_ * across - up_ * down), kFar},
                        {radius * std::cos(angle), rise, radius * std::sin(angle)});
    }
    // The square root undoes the squaring in Rgb: an average light of 0.25 becomes 127. Anything
    // brighter than 1 is cut off.
    const auto encode = [](float light) { return uint8_t(255 * std::sqrt(std::min(light / kSamples, 1.0f))); };
    image[3 * pixel] = encode(sum.x);
    image[3 * pixel + 1] = encode(sum.y);
    image[3 * pixel + 2] = encode(sum.z);
    return nearMover_;
  }

 private:
  /// Cuts the ray at the first thing that it meets. Null for the ground, or nothing.
  const Body* Follow(Ray& ray) {
    if (ray.direction.y < 0) ray.length = std::min(ray.length, -ray.from.y * ray.inverse.y);
    // Tested against the whole swept space, and before props shorten the ray. This may mark a
    // pixel too many, but testing the mover's present place would miss pixels that it reaches
    // later.
    nearMover_ = nearMover_ || swept_.Entry(ray) < ray.length;
    const Body* first = nullptr;
    for (const Group& group : groups_) {
      if (group.bounds.Entry(ray) >= ray.length) continue;
      for (const Body& body : group.bodies) {
        if (const float distance = body.Distance(ray); distance < ray.length) {
          ray.length = distance;
          first = &body;
        }
      }
    }
    return first;
  }

  /// `stray` is the direction in which this sample departs from the middle of the light, and of the sky.
  Vec Shade(Ray ray, Vec stray) {
    const Body* body = Follow(ray);
    if (ray.length == kFar) return scene_.sky;
    if (body && body->shape == Solid::kLamp) return body->color;
    const Vec point = ray.from + ray.direction * ray.length;
    const Vec normal = body ? body->Normal(point) : Vec{0, 1, 0};
    const Vec above = point + normal * kClearance;

    // The unit normal outweighs the 0.95, so the sum cannot vanish and the ray leaves the surface
    // outwards.
    Ray toSky{above, Unit(normal + stray * 0.95f), kShadeReach};
    Follow(toSky);
    // An open sky counts in full; something met at 0.6 m, half of kShadeReach, leaves 0.4 + 0.3 =
    // 0.7 of it.
    Vec light = scene_.sky * ((0.4f + 0.6f * toSky.length / kShadeReach) * (0.85f + 0.15f * normal.y));

    const Vec path = scene_.lightAt - point;
    // The ray ends at the light, so what lies beyond the light casts no shadow.
    Ray toLight{above, Unit(Unit(path) + stray * kLightSpread), std::sqrt(Dot(path, path))};
    const float facing = Dot(normal, toLight.direction);
    if (facing > 0 && !Follow(toLight)) {
      const Vec usual = scene_.lightAt - scene_.lookAt;
      // Falls with the square of the distance, measured against that of `lookAt`: the factor is 1
      // there and a quarter twice as far from the light.
      light = light + scene_.light * (facing * Dot(usual, usual) / Dot(path, path));
    }
    return (body ? body->color : Rgb(scene_.ground(point.x, point.z))) * light;
  }

  const Scene& scene_;
  const int width_;
  const int height_;
  const Vec forward_ = Unit(scene_.lookAt - scene_.eye);
  const Vec right_ = Unit(Cross({0, 1, 0}, forward_));
  const Vec up_ = Cross(forward_, right_);
  std::vector<Group> groups_;  // The mover is the last.
  Bounds swept_;
  bool nearMover_ = false;
};

}  // namespace

std::vector<Image> Film(const Scene& scene, int width, int height, int frames) {
  Tracer tracer(scene, width, height);
  Image first(size_t{3} * width * height);
  std::vector<int> changing;
  for (int pixel = 0; pixel < width * height; ++pixel) {
    if (tracer.Paint(pixel, first)) changing.push_back(pixel);
  }

  std::vector<Image> film(frames, first);
  for (int frame = 1; frame < frames; ++frame) {
    // With 25 frames the last phase is 24/25. The next would be 1, where the mover is back at its
    // place in the first picture, so the loop closes.
    tracer.PlaceMover(float(frame) / float(frames));
    for (const int pixel : changing) tracer.Paint(pixel, film[frame]);
  }
  return film;
}

}  // namespace hx::demo
