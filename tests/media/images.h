// A host's side of the picture exports. Every buffer has exactly the size that the library asks for.
#pragma once

#include <gmock/gmock.h>
#include <hxapi/hxapi.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/geometry.h"
#include "support/live_feed.h"
#include "support/matchers.h"

namespace hx::test {

using Samples = std::vector<uint8_t>;

/// What buffers hold before the library writes them.
inline constexpr uint8_t kUnwritten = 0xA5;

struct Bitmap {
  using Draw = std::function<int32_t(void* buffer, uint32_t size, HXAPI_BitmapHeader* header)>;

  /// Asks `draw` for the size, then for the pixels.
  explicit Bitmap(const Draw& draw) : result(draw(nullptr, 0, &header)) {
    if (result <= 0) return;
    bytes.assign(result, kUnwritten);
    Redraw(draw);
  }

  void Redraw(const Draw& draw) { result = draw(bytes.data(), static_cast<uint32_t>(bytes.size()), &header); }

  Size size() const { return {header.width, -header.height}; }
  size_t stride() const { return bytes.size() / size().height; }

  /// The B, G, R bytes of a part, without padding.
  Samples Pixels(Rect part) const {
    Samples pixels;
    for (int32_t y = part.y; y < part.bottom(); ++y) {
      const uint8_t* row = &bytes.at(y * stride() + 3 * part.x);
      pixels.insert(pixels.end(), row, row + 3 * part.width);
    }
    return pixels;
  }
  Samples Pixels() const { return Pixels(Rect::Whole(size())); }

  /// The letter of the pure colour at a point, K for black and W for white; '?' for any other.
  char ColorAt(int32_t x, int32_t y) const {
    int index = 0;
    for (const uint8_t sample : Pixels({x, y, 1, 1})) {
      if (sample > 20 && sample < 235) return '?';
      index = 2 * index + (sample > 20);
    }
    return "KRGYBMCW"[index];
  }

  HXAPI_BitmapHeader header{};
  int32_t result;
  Samples bytes;
};

inline Bitmap GetDib(HXAPI_Handle handle, uint32_t camera) {
  return Bitmap([&](auto... target) { return HXAPI_GetDibEx(handle, camera, target...); });
}

inline Bitmap GetDib(HXAPI_Handle handle, uint32_t camera, Size size) {
  return Bitmap(
      [&](auto... target) { return HXAPI_GetDibSizedEx(handle, camera, target..., size.width, size.height); });
}

/// Empty when it fails.
inline Samples GetJpeg(const std::function<int32_t(void* buffer, uint32_t size)>& encode) {
  Samples jpeg(std::max(encode(nullptr, 0), 0));
  jpeg.resize(std::max(encode(jpeg.data(), static_cast<uint32_t>(jpeg.size())), 0));
  return jpeg;
}

/// The planes, one behind the other. Empty when it fails.
inline Samples GetYuv(HXAPI_Handle handle, uint32_t camera, Size size, int32_t format = HXAPI_YUV_I420) {
  const size_t luma = size_t{1} * size.width * size.height;
  Samples yuv(luma * 3 / 2, kUnwritten);
  const std::array planes{&yuv[0], &yuv[luma], &yuv[luma + luma / 4]};
  return HXAPI_GetYUV(handle, format, camera, planes.data(), size.width, size.height, 0) == 0 ? yuv : Samples{};
}

inline double Psnr(const Samples& a, const Samples& b) { return ComparePictures(a, b).psnr; }

/// One Motion JPEG frame of a plain colour, at 4:3.
inline MediaFrame PlainFrame(const std::string& color) {
  return ClipOf(
      MakeVideoStream({.codec = kMjpeg, .width = 64, .height = 48, .frames = 1, .source = "color=" + color}))[0];
}
inline const CameraSpec kPlainCamera{.codec = kMjpeg, .width = 64, .height = 48};

/// The `Users` section in which the logged-in user has only these privileges, given as attributes.
inline std::string UsersWith(const std::string& privileges) {
  return std::string("<Users><User Username='") + kUser +
         "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges " + privileges + "/></UserGroup></Users>";
}

}  // namespace hx::test
