/*
 * Describes how each pixel format lies in memory and derives plane addresses, row sizes and
 * offsets from that, without reading or writing a pixel. FindLayout yields the table entry from
 * whose shifts and plane count InBuffer, IsValid and Part work. Part uses the entry without a
 * check, so the format has to be a known one by then.
 */
#include "decode/picture/picture.h"

#include <hxapi/plugins/common.h>

#include <algorithm>
#include <utility>

namespace hx {
namespace {

using enum PixelFormat;

constexpr PixelLayout kLayouts[] = {
    // format, planes, bytes per pixel, chroma shifts, RGB, writable
    {kI420, 3, 1, 1, 1, false, true},  {kYv12, 3, 1, 1, 1, false, true},   //
    {kNv12, 2, 1, 1, 1, false, true},  {kYuy2, 1, 2, 1, 0, false, true},   //
    {kUyvy, 1, 2, 1, 0, false, true},  {kBgra, 1, 4, 0, 0, true, true},    //
    {kBgr24, 1, 3, 0, 0, true, true},  {kRgb24, 1, 3, 0, 0, true, true},   //
    {kRgb565, 1, 2, 0, 0, true, true}, {kRgb555, 1, 2, 0, 0, true, true},  //
    {kI422, 3, 1, 1, 0, false, false}, {kI444, 3, 1, 0, 0, false, false},  //
    {kI440, 3, 1, 0, 1, false, false}, {kI411, 3, 1, 2, 0, false, false},  //
    {kGray, 1, 1, 0, 0, false, false}, {kI420Deep, 3, 2, 1, 1, false, false},
};

constexpr std::pair<int32_t, PixelFormat> kPluginLayouts[] = {
    {HXAPI_LAYOUT_YV12, kYv12},     {HXAPI_LAYOUT_NV12, kNv12},   {HXAPI_LAYOUT_YUY2, kYuy2},
    {HXAPI_LAYOUT_UYVY, kUyvy},     {HXAPI_LAYOUT_I420, kI420},   {HXAPI_LAYOUT_BGRX, kBgra},
    {HXAPI_LAYOUT_BGR24, kBgr24},   {HXAPI_LAYOUT_RGB24, kRgb24}, {HXAPI_LAYOUT_RGB565, kRgb565},
    {HXAPI_LAYOUT_RGB555, kRgb555},
};

// Divides by 2^shift and rounds up: 5 at shift 1 gives (4 >> 1) + 1 = 3. Zero stays zero, which
// Part needs for an offset of 0.
constexpr int32_t ShiftUp(int32_t value, int shift) { return ((value - 1) >> shift) + 1; }

}  // namespace

Size PixelLayout::PlaneExtent(size_t plane, Size picture) const {
  const int32_t chromaWidth = ShiftUp(picture.width, chromaShiftX);
  // With two planes, Cb and Cr share the second, which doubles the bytes in its rows.
  if (plane > 0) return {chromaWidth * bytesPerPixel * (planes == 2 ? 2 : 1), ShiftUp(picture.height, chromaShiftY)};
  // Packed 4:2:2 holds whole pairs: 5 pixels of kYuy2 take 3 pairs, (3 << 1) * 2 = 12 bytes.
  return {(planes == 1 ? chromaWidth << chromaShiftX : picture.width) * bytesPerPixel, picture.height};
}

const PixelLayout* FindLayout(PixelFormat format) {
  const auto* found = std::ranges::find(kLayouts, format, &PixelLayout::format);
  return found == std::end(kLayouts) ? nullptr : found;
}

std::optional<PixelFormat> FormatOfPluginLayout(int32_t code) {
  for (const auto& [known, format] : kPluginLayouts) {
    if (known == code) return format;
  }
  return std::nullopt;
}

Picture Picture::InBuffer(PixelFormat format, Size size, uint8_t* data, int32_t pitch) {
  Picture picture{format, size, {data}, {pitch}};
  const PixelLayout* layout = FindLayout(format);
  // IsValid turns down whatever returns here, since it meets the same condition again.
  if (!layout || !data || size.empty() || pitch < 1) return picture;

  for (size_t plane = 1; std::cmp_less(plane, layout->planes); ++plane) {
    // Row works with the address and pitch just set for the plane before, so the planes must be
    // filled in ascending order.
    picture.planes[plane] = picture.Row(plane - 1, ShiftUp(size.height, plane == 1 ? 0 : layout->chromaShiftY));
    picture.pitches[plane] = layout->planes == 2 ? pitch : ShiftUp(pitch, layout->chromaShiftX);
  }
  return picture;
}

bool Picture::IsValid() const {
  const PixelLayout* layout = FindLayout(format);
  if (!layout || size.empty() || std::max(size.width, size.height) > kMaxPictureSide) return false;
  for (size_t plane = 0; std::cmp_less(plane, layout->planes); ++plane) {
    if (!planes[plane] || pitches[plane] < layout->PlaneExtent(plane, size).width) return false;
  }
  return true;
}

Picture Picture::Part(Rect rect) const {
  const PixelLayout& layout = *FindLayout(format);
  Picture part = *this;
  part.size = rect.size();
  // Packed pairs and chroma can only be entered at a whole group: x = 5 in kYuy2 becomes 4. Planar
  // luma keeps the exact x.
  const int32_t chromaX = rect.x >> layout.chromaShiftX << layout.chromaShiftX;
  for (size_t plane = 0; std::cmp_less(plane, layout.planes); ++plane) {
    const bool holdsChroma = plane > 0 || layout.planes == 1;
    const int32_t row = plane > 0 ? rect.y >> layout.chromaShiftY : rect.y;
    // The extent of a picture x pixels wide is also the number of bytes to the left of x: 4 pixels
    // of kYuy2 give 8.
    part.planes[plane] = Row(plane, row) + layout.PlaneExtent(plane, {holdsChroma ? chromaX : rect.x, 0}).width;
  }
  return part;
}

}  // namespace hx
