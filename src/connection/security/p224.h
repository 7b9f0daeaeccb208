#pragma once

#include <optional>
#include <span>

#include "connection/security/p224_field.h"
#include "core/bytes.h"
#include "core/secret.h"

// The group of the NIST curve P-224. Nothing here allocates, and only decoding takes a time that depends on its input.
namespace hx {

inline constexpr size_t kP224ScalarSize = 28;
inline constexpr size_t kP224PointSize = 2 * P224Element::kSize;

/// Big-endian. It need not be below the group's order.
using P224Scalar = std::span<const uint8_t, kP224ScalarSize>;

/// The affine x, then y, both big-endian. All zero for the point at infinity.
using P224Encoding = SecretArray<kP224PointSize>;

/// The point (x/z, y/z); by default the point at infinity. It is wiped when it goes away.
struct P224Point {
  ~P224Point();

  P224Element x{};
  P224Element y = P224Element::One();
  P224Element z{};
};

P224Point P224Add(const P224Point& a, const P224Point& b);
P224Point P224Negate(const P224Point& point);
P224Point P224ScalarMult(const P224Point& point, P224Scalar scalar);
P224Point P224ScalarBaseMult(P224Scalar scalar);

P224Encoding P224PointToBytes(const P224Point& point);
/// Nothing unless `bytes` is 56 bytes that name a point on the curve, which infinity's encoding does not.
std::optional<P224Point> P224PointFromBytes(ByteView bytes);

}  // namespace hx
