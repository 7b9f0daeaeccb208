#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/geometry.h"

namespace hx {

/// No side of a picture, decoded or converted, is longer.
inline constexpr int32_t kMaxPictureSide = 0xFFFF;

/// Subsampled chroma, and the pixel pairs of packed 4:2:2, round up where a side is odd.
enum class PixelFormat {
  kI420 = 0,   ///< Planes Y, Cb, Cr; chroma at half width and height.
  kYuy2 = 1,   ///< Bytes Y0 Cb Y1 Cr.
  kRgb24 = 2,  ///< Bytes R, G, B.
  kBgr24 = 3,  ///< Bytes B, G, R.
  kBgra = 6,   ///< Bytes B, G, R, 255.
  kRgb565 = 9,
  kRgb555 = 10,
  kUyvy = 21,  ///< Bytes Cb Y0 Cr Y1.
  kNv12 = 22,  ///< Plane Y, and a plane of interleaved Cb, Cr at half height.
  kYv12 = 23,  ///< As kI420 with planes Y, Cr, Cb.

  // Decoders also deliver these planar formats. They are read, never written.
  kI422 = 100,
  kI444,
  kI440,
  kI411,
  kGray,
  kI420Deep,  ///< 10 bits in 16.
};

/// How a format lies in memory.
struct PixelLayout {
  PixelFormat format;
  int planes;
  int bytesPerPixel;  ///< In the first plane.
  int chromaShiftX;   ///< Chroma has one sample for 2^shift pixels.
  int chromaShiftY;
  bool rgb;
  bool writable;

  /// The bytes in a row of `plane`, and its rows.
  Size PlaneExtent(size_t plane, Size picture) const;
};

/// Null for a number that names no format.
const PixelLayout* FindLayout(PixelFormat format);

/// The format behind a plug-in's HXAPI_LAYOUT_* code.
std::optional<PixelFormat> FormatOfPluginLayout(int32_t code);

/// Describes pixels that someone else owns. Rows run top-down.
struct Picture {
  PixelFormat format = PixelFormat::kI420;
  Size size;
  std::array<uint8_t*, 3> planes{};
  std::array<int32_t, 3> pitches{};  ///< Bytes from row to row.
  bool fullRange = false;            ///< YUV samples span 0 to 255, where video has luma from 16 to 235.
  bool bt709 = false;                ///< YUV uses the matrix of BT.709, not that of BT.601.

  /// A picture in one block. Further planes follow the first without a gap, at its pitch scaled like their width.
  static Picture InBuffer(PixelFormat format, Size size, uint8_t* data, int32_t pitch);

  /// The format is known, the sides are within 1 and kMaxPictureSide, and every plane has an address and room for a
  /// row.
  bool IsValid() const;

  uint8_t* Row(size_t plane, int32_t row) const { return planes[plane] + ptrdiff_t{row} * pitches[plane]; }

  /// The part of a valid picture that lies under `rect`. Subsampled planes start at the sample that holds its corner.
  Picture Part(Rect rect) const;
};

}  // namespace hx
