#include "media/pictures/pictures.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/rights.h"
#include "decode/picture/jpeg_encoder.h"

namespace hx {
namespace {

static_assert(HXAPI_JPEG_MAX_SIDE == JpegEncoder::kMaxSide);

/// What a JPEG's buffer must hold beyond the bytes of its 4:2:0 picture.
constexpr uint64_t kJpegHeadroom = 2048;

/// A side of the drawn part of a JPEG, made even for the chroma of 4:2:0. It is never emptied: the letterbox of a
/// JPEG that is one or two pixels thin leaves less than two pixels for the picture.
int32_t EvenSide(int32_t side, int32_t jpegSide) {
  return side < 1 ? side : std::max(side & ~1, std::min(2, jpegSide));
}

/// By HXAPI_YUV_* number.
constexpr std::array kYuvFormats{PixelFormat::kI420, PixelFormat::kYv12, PixelFormat::kNv12};

}  // namespace

int32_t Pictures::GetDib(SourceId camera, DibTarget target, std::optional<Size> size) const {
  const std::optional<CameraView> view = views_.FindWithPicture(camera);
  if (!view) return HXAPI_PICTURE_NONE;
  if (const int32_t refusal = target.Begin(size ? *size : view->CorrectToDisplayAspect(HXAPI_PICTURE_MAX_SIDE)))
    return refusal;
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
  const Size jpeg = size ? *size : view->CorrectToDisplayAspect(HXAPI_JPEG_MAX_SIDE, MotionJpegShape::kStored);
  if (jpeg.empty() || std::max(jpeg.width, jpeg.height) > HXAPI_JPEG_MAX_SIDE) return HXAPI_PICTURE_BAD_SIZE;
  const uint64_t needed = static_cast<uint64_t>(int64_t{jpeg.width} * jpeg.height) * 3 / 2 + kJpegHeadroom;
  if (needed > INT32_MAX) return HXAPI_PICTURE_BAD_SIZE;
  if (buffer.size < needed) return static_cast<int32_t>(needed);
  if (!buffer.data) return HXAPI_PICTURE_NO_BUFFER;

  const ViewRects rects = view->FitPictureRect(jpeg, MotionJpegShape::kStored);
  const Size even{EvenSide(rects.destination.width, jpeg.width), EvenSide(rects.destination.height, jpeg.height)};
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
