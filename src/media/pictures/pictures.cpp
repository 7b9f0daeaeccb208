#include "media/pictures/pictures.h"

#include <array>
#include <utility>

#include "core/rights.h"

namespace hx {
namespace {

/// What a JPEG's buffer must hold beyond the bytes of its 4:2:0 picture.
constexpr uint64_t kJpegHeadroom = 2048;

/// By HXAPI_YUV_* number.
constexpr std::array kYuvFormats{PixelFormat::kI420, PixelFormat::kYv12, PixelFormat::kNv12};

}  // namespace

int32_t Pictures::GetDib(SourceId camera, DibTarget target, std::optional<Size> size) const {
  const std::optional<CameraView> view = views_.FindWithPicture(camera);
  if (!view) return HXAPI_PICTURE_NONE;
  if (const int32_t refusal = target.Begin(size ? *size : view->CorrectToDisplayAspect())) return refusal;
  const int32_t result = view->RenderDecodedFrame(target.pixels());
  target.Finish();
  return result;
}

bool Pictures::SaveDib(SourceId camera, const char* path) const {
  return MaySaveImages(rights_, path) && SaveBmp(path, [&](DibTarget target) { return GetDib(camera, target); });
}

int32_t Pictures::GetJpeg(SourceId camera, ImageBuffer buffer, uint8_t quality, std::optional<Size> size) const {
  const std::optional<CameraView> view = views_.FindWithPicture(camera);
  if (!view) return HXAPI_PICTURE_NONE;
  const Size jpeg = size ? *size : view->CorrectToDisplayAspect(MotionJpegShape::kStored);
  if (jpeg.empty()) return HXAPI_PICTURE_BAD_SIZE;
  const uint64_t needed = static_cast<uint64_t>(int64_t{jpeg.width} * jpeg.height) * 3 / 2 + kJpegHeadroom;
  if (needed > INT32_MAX) return HXAPI_PICTURE_BAD_SIZE;
  if (buffer.size < needed) return static_cast<int32_t>(needed);
  if (!buffer.data) return HXAPI_PICTURE_NO_BUFFER;

  const ViewRects rects = view->FitPictureRect(jpeg, MotionJpegShape::kStored);
  const Size even{rects.destination.width & ~1, rects.destination.height & ~1};
  return view->decoder.GetJpeg({buffer.bytes(), buffer.size}, quality, jpeg, rects.source, even, view->dewarper());
}

int32_t Pictures::GetYUV(SourceId camera, int32_t format, uint8_t* const* planes, Size size, int32_t pitch) const {
  const std::optional<CameraView> view = views_.FindWithPicture(camera);
  if (!view) return HXAPI_PICTURE_NONE;
  if (size.width % 2 != 0 || size.height % 2 != 0) return HXAPI_FAILED;
  if (format < 0 || std::cmp_greater_equal(format, kYuvFormats.size())) return HXAPI_FAILED;

  const ViewRects rects = view->FitPictureRect(size);
  return view->decoder.GetYUV(kYuvFormats[static_cast<size_t>(format)], planes, size, pitch == 0 ? size.width : pitch,
                              rects.source, rects.destination.size(), view->dewarper());
}

}  // namespace hx
