// A small ray tracer, which gives the demo's cameras something to look at. Lengths are metres, and y points up.
#pragma once

#include <cstdint>
#include <vector>

namespace hx::demo {

/// A point, a direction, or a colour in linear light.
struct Vec {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec operator+(Vec other) const { return {x + other.x, y + other.y, z + other.z}; }
  constexpr Vec operator-(Vec other) const { return {x - other.x, y - other.y, z - other.z}; }
  constexpr Vec operator*(Vec other) const { return {x * other.x, y * other.y, z * other.z}; }
  constexpr Vec operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
};

/// The colour 0xRRGGBB, at a gamma of 2.
constexpr Vec Rgb(uint32_t value) {
  const Vec color = Vec{float(value >> 16), float(value >> 8 & 0xFF), float(value & 0xFF)} * (1.0f / 255);
  return color * color;
}

struct Solid {
  enum Shape { kBox, kBall, kLamp };  // A ball fills its box as an ellipsoid; a lamp is a box that glows.

  Vec base;  ///< The middle of its underside.
  Vec size;
  uint32_t color;
  Shape shape = kBox;
};

/// Solids that belong together, placed relative to one point.
struct Prop {
  Vec at;
  std::vector<Solid> solids;
};

struct Scene {
  Vec eye;
  Vec lookAt;
  /// The colour of the ground, the plane y = 0, at a point.
  uint32_t (*ground)(float x, float z);
  /// Light from all sides, which is also what a ray sees that meets nothing.
  Vec sky;
  Vec lightAt;
  /// As it arrives at `lookAt`; it falls off with distance.
  Vec light;
  std::vector<Prop> props;
  /// It swings this far to either side in the course of a film.
  Prop mover;
  Vec swing;
};

/// Rows of R, G, B bytes.
using Image = std::vector<uint8_t>;

/// Pictures that make a seamless loop.
std::vector<Image> Film(const Scene& scene, int width, int height, int frames);

}  // namespace hx::demo
