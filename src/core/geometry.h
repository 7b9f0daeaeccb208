#pragma once

#include <cstdint>

namespace hx {

struct Point {
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;

  /// A side is below 1.
  constexpr bool empty() const { return width < 1 || height < 1; }
  bool operator==(const Size&) const = default;
};

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  static constexpr Rect Whole(Size size) { return {0, 0, size.width, size.height}; }

  constexpr Size size() const { return {width, height}; }
  /// Just beyond the rectangle. 64 bits wide, since the sum of two sides may not fit one.
  constexpr int64_t right() const { return int64_t{x} + width; }
  constexpr int64_t bottom() const { return int64_t{y} + height; }
  bool operator==(const Rect&) const = default;
};

/// The shape of a picture or of one sample. 0:0 says that it is unknown.
struct Ratio {
  int32_t numerator = 0;
  int32_t denominator = 0;

  bool operator==(const Ratio&) const = default;
};

}  // namespace hx
