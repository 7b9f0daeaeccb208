/*
 * Draws a camera picture into a caller's memory as a 24-bit bitmap, or saves it as a BMP file.
 * Begin checks the size and fills the header, pixels() lays a picture over the buffer using that
 * header, and Finish clears the row padding and flips the sign of the height. SaveBmp runs its
 * callback once to learn the size and again to draw, then writes the result behind a file header.
 */
#include "media/pictures/dib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/buffer.h"
#include "core/rights.h"
#include "platform/debug_log.h"
#include "platform/file.h"

namespace hx {
namespace {

constexpr int32_t kBytesPerPixel = 3;
constexpr int32_t kRowAlignment = 4;
constexpr uint32_t kFileHeaderSize = 14;
static_assert(HXAPI_PICTURE_MAX_SIDE == kMaxPictureSide);

int64_t Stride(int32_t width) {
  // Rounds up to whole groups of four bytes: width 5 gives 15 bytes of pixels and a stride of 16.
  // The 64-bit type keeps a large width from overflowing.
  return (int64_t{width} * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

/// Tells why a file could not be saved: errno when it is not 0.
bool Refuse(const char* what, const char* path) {
  // Copied first, because the calls below may change errno.
  const int error = errno;
  DebugLog("cannot %s %.200s: %s", what, path, FileErrorText(path, error).c_str());
  return false;
}

bool WriteBmp(const char* path, const HXAPI_BitmapHeader& header, const Buffer& pixels) {
  // Some readers take the file's length from here, so it must be true; the two reserved fields stay 0.
  constexpr uint32_t kPixelOffset = kFileHeaderSize + sizeof header;
  Bytes fileHeader;
  ByteWriter(fileHeader)
      .Put(AsBytes("BM"))
      .Le<uint32_t>(static_cast<uint32_t>(kPixelOffset + pixels.size()))
      .Zeros(4)
      .Le<uint32_t>(kPixelOffset);
  errno = 0;
  File file = File::Create(path);
  if (!file.isOpen()) return Refuse("create", path);
  const bool written = file.Write({fileHeader, BytesOf(header), pixels.bytes()});
  // Close comes first in the condition so that it also runs after a failed write.
  return file.Close() && written ? true : Refuse("write", path);
}

}  // namespace

int32_t DibTarget::Begin(Size size) const {
  if (!header) return HXAPI_FAILED;
  // The emptiness test must precede the division by the height. The last test keeps the image size
  // within int32_t, since Begin may return it as a positive number.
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
  // The header is complete by now, so a caller that only asks for the size gets it too.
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
  // For width 5 the pitch is 16 and 15 bytes are used, so one byte per row is cleared.
  if (const auto padding = static_cast<size_t>(picture.pitches[0] - used); padding > 0) {
    for (int32_t row = 0; row < picture.size.height; ++row) std::memset(picture.Row(0, row) + used, 0, padding);
  }
  // A negative height marks rows stored from the top down. pixels() needs the positive value, so
  // it cannot be called after this.
  header->height = -header->height;
}

bool MaySaveImages(const Rights& rights, const char* path) {
  if (rights.Allows(HXAPI_PRIVILEGE_SAVE_IMAGE)) return true;
  DebugLog("cannot save %.200s: the user lacks HXAPI_PRIVILEGE_SAVE_IMAGE", path);
  return false;
}

bool SaveBmp(const char* path, const std::function<int32_t(DibTarget)>& draw) {
  HXAPI_BitmapHeader header;
  int32_t result = draw({{nullptr, 0}, &header});
  if (result > 0) {
    Buffer pixels;
    pixels.Reserve(static_cast<size_t>(result));
    result = draw({{pixels.data(), static_cast<uint32_t>(result)}, &header});
    // Only 0 leads to a file. A second positive result, meaning that more room is needed, ends in
    // the debug line below.
    if (result == 0) return WriteBmp(path, header, pixels);
  }
  if (result == HXAPI_PICTURE_NONE) {
    DebugLog("cannot save %.200s: nothing has been decoded for the camera, or no camera has that id", path);
  } else {
    DebugLog("cannot save %.200s: the picture cannot be drawn (%d)", path, result);
  }
  return false;
}

}  // namespace hx
