#include "media/pictures/dib.h"

#include <algorithm>
#include <cstring>

#include "core/buffer.h"
#include "platform/file.h"

namespace hx {
namespace {

constexpr int32_t kBytesPerPixel = 3;
constexpr int32_t kRowAlignment = 4;
constexpr uint32_t kFileHeaderSize = 14;
static_assert(HXAPI_PICTURE_MAX_SIDE == kMaxPictureSide);

int64_t Stride(int32_t width) {
  return (int64_t{width} * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

}  // namespace

int32_t DibTarget::Begin(Size size) const {
  if (!header) return HXAPI_FAILED;
  if (size.empty() || std::max(size.width, size.height) > HXAPI_PICTURE_MAX_SIDE ||
      Stride(size.width) > INT32_MAX / size.height) {
    return HXAPI_PICTURE_BAD_SIZE;
  }

  *header = {};
  header->size = sizeof *header;
  header->width = size.width;
  header->height = size.height;
  header->planes = 1;
  header->bitCount = 8 * kBytesPerPixel;
  header->imageSize = static_cast<uint32_t>(Stride(size.width) * size.height);
  if (buffer.size < header->imageSize) return static_cast<int32_t>(header->imageSize);
  return buffer.data ? HXAPI_OK : HXAPI_FAILED;
}

Picture DibTarget::pixels() const {
  return Picture::InBuffer(PixelFormat::kBgr24, {header->width, header->height}, buffer.bytes(),
                           static_cast<int32_t>(Stride(header->width)));
}

void DibTarget::Finish() const {
  const Picture picture = pixels();
  const int32_t used = picture.size.width * kBytesPerPixel;
  if (const auto padding = static_cast<size_t>(picture.pitches[0] - used); padding > 0) {
    for (int32_t row = 0; row < picture.size.height; ++row) std::memset(picture.Row(0, row) + used, 0, padding);
  }
  header->height = -header->height;
}

bool SaveBmp(const char* path, const std::function<int32_t(DibTarget)>& draw) {
  HXAPI_BitmapHeader header;
  const int32_t size = draw({{nullptr, 0}, &header});
  if (size <= 0) return false;
  Buffer pixels;
  pixels.Reserve(static_cast<size_t>(size));
  if (draw({{pixels.data(), static_cast<uint32_t>(size)}, &header}) != 0) return false;

  // Some readers take the file's length from here, so it must be true; the two reserved fields stay 0.
  constexpr uint32_t kPixelOffset = kFileHeaderSize + sizeof header;
  Bytes fileHeader;
  ByteWriter(fileHeader)
      .Put(AsBytes("BM"))
      .Le<uint32_t>(static_cast<uint32_t>(kPixelOffset + pixels.size()))
      .Zeros(4)
      .Le<uint32_t>(kPixelOffset);
  File file = File::Create(path);
  return file.Write({fileHeader, BytesOf(header), pixels.bytes()}) && file.Close();
}

}  // namespace hx
