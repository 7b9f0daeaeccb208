/*
 * Adds, multiplies, encodes and decodes points of P-224 in projective coordinates, so that only
 * encoding needs a field inversion. Scalar multiplication is built from P224Add alone, and base
 * multiplication is the same loop on the curve's base point. Bytes become a point only through the
 * curve equation in P224PointFromBytes.
 */
#include "connection/security/p224.h"

#include "platform/wipe.h"

namespace hx {
namespace {

constexpr size_t kCoordinateSize = P224Element::kSize;
using Coordinate = std::array<uint8_t, kCoordinateSize>;

// FIPS 186-4, appendix D.1.2.2: the curve is y^2 = x^3 - 3x + b.
constexpr Coordinate kB = {0xb4, 0x05, 0x0a, 0x85, 0x0c, 0x04, 0xb3, 0xab, 0xf5, 0x41, 0x32, 0x56, 0x50, 0x44,
                           0xb0, 0xb7, 0xd7, 0xbf, 0xd8, 0xba, 0x27, 0x0b, 0x39, 0x43, 0x23, 0x55, 0xff, 0xb4};
constexpr Coordinate kBaseX = {0xb7, 0x0e, 0x0c, 0xbd, 0x6b, 0xb4, 0xbf, 0x7f, 0x32, 0x13, 0x90, 0xb9, 0x4a, 0x03,
                               0xc1, 0xd3, 0x56, 0xc2, 0x11, 0x22, 0x34, 0x32, 0x80, 0xd6, 0x11, 0x5c, 0x1d, 0x21};
constexpr Coordinate kBaseY = {0xbd, 0x37, 0x63, 0x88, 0xb5, 0xf7, 0x23, 0xfb, 0x4c, 0x22, 0xdf, 0xe6, 0xcd, 0x43,
                               0x75, 0xa0, 0x5a, 0x07, 0x47, 0x64, 0x44, 0xd5, 0x81, 0x99, 0x85, 0x00, 0x7e, 0x34};

const P224Element& CurveB() {
  // Converted to the field's form once, on first use, and shared by later calls.
  static const P224Element b = P224Element::FromBytes(kB);
  return b;
}

P224Element Triple(const P224Element& value) { return value + value + value; }

}  // namespace

P224Point::~P224Point() { Wipe(this, sizeof *this); }

// The complete addition law of a curve of prime order (Renes, Costello and Batina, 2016), with a = -3. It also holds
// for equal points, opposite points and infinity, so there is no case to branch on.
P224Point P224Add(const P224Point& a, const P224Point& b) {
  const P224Element xx = a.x * b.x;
  const P224Element yy = a.y * b.y;
  const P224Element zz = a.z * b.z;
  // Gives a.x * b.y + a.y * b.x with one multiplication in place of two: (2 + 3) * (4 + 5) - 8 -
  // 15 = 22 = 2 * 5 + 3 * 4. The next two lines do the same.
  const P224Element xy = (a.x + a.y) * (b.x + b.y) - xx - yy;
  const P224Element yz = (a.y + a.z) * (b.y + b.z) - yy - zz;
  const P224Element xz = (a.x + a.z) * (b.x + b.z) - xx - zz;

  const P224Element u = Triple(CurveB() * zz - xz);
  const P224Element v = Triple(CurveB() * xz - xx - Triple(zz));
  const P224Element w = Triple(xx - zz);
  const P224Element sum = yy + u;
  const P224Element difference = yy - u;
  return {xy * difference - yz * v, sum * difference + w * v, yz * sum + xy * w};
}

// Infinity stays infinity, since z remains zero.
P224Point P224Negate(const P224Point& point) { return {point.x, P224Element() - point.y, point.z}; }

// Double and add from the highest bit down, starting at infinity: the bits 101 give the point, its
// double, then four times the point plus one, which is five.
P224Point P224ScalarMult(const P224Point& point, P224Scalar scalar) {
  P224Point result;
  for (const uint64_t byte : scalar) {
    for (int position = 7; position >= 0; --position) {
      result = P224Add(result, result);
      // Computed for every bit, set or not, and then kept or dropped by CopyIf. A branch on the
      // bit would let the time taken reveal the scalar.
      const P224Point sum = P224Add(result, point);
      const uint64_t bit = byte >> position & 1;
      result.x.CopyIf(bit, sum.x);
      result.y.CopyIf(bit, sum.y);
      result.z.CopyIf(bit, sum.z);
    }
  }
  return result;
}

P224Point P224ScalarBaseMult(P224Scalar scalar) {
  return P224ScalarMult({P224Element::FromBytes(kBaseX), P224Element::FromBytes(kBaseY), P224Element::One()}, scalar);
}

P224Encoding P224PointToBytes(const P224Point& point) {
  const P224Element scale = point.z.Inverse();  // Zero at infinity, and so are both coordinates then.
  P224Encoding bytes;
  const std::span<uint8_t, kP224PointSize> out(bytes);
  (point.x * scale).ToBytes(out.first<kCoordinateSize>());
  (point.y * scale).ToBytes(out.last<kCoordinateSize>());
  return bytes;
}

std::optional<P224Point> P224PointFromBytes(ByteView bytes) {
  if (bytes.size() != kP224PointSize) return std::nullopt;
  const auto x = P224Element::FromBytes(bytes.first<kCoordinateSize>());
  const auto y = P224Element::FromBytes(bytes.last<kCoordinateSize>());
  // The addition law holds only for points of this curve. For all-zero bytes the left side comes
  // to b, which is not zero, so they are refused.
  if (!(x * x * x - Triple(x) + CurveB() - y * y).IsZero()) return std::nullopt;
  return P224Point{x, y, P224Element::One()};
}

}  // namespace hx
