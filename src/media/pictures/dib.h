#pragma once

#include <hxapi/pictures.h>

#include <cstdint>
#include <functional>

#include "decode/picture/picture.h"

namespace hx {

class Rights;

/// The memory that a host offers for an image. With a size that is too small, `data` may be null.
struct ImageBuffer {
  void* data;
  uint32_t size;

  uint8_t* bytes() const { return static_cast<uint8_t*>(data); }
};

/// Where a 24-bit bitmap is to go.
struct DibTarget {
  ImageBuffer buffer;
  HXAPI_BitmapHeader* header;

  /// Fills the header. Returns 0 when the pixels can be written; else the bytes needed, or a negative code.
  int32_t Begin(Size size) const;

  // The rest follows a Begin that returned 0.

  Picture pixels() const;
  /// Zeroes the padding of the rows, and marks the header as that of a filled bitmap.
  void Finish() const;
};

/// Whether the user may save pictures; a refusal is told in a debug line.
bool MaySaveImages(const Rights& rights, const char* path);

/// Writes a BMP file of what `draw` gives. It is called twice, first for the size, and answers as HXAPI_GetDib does.
/// A failure is told in a debug line, with the system's reason where the file is at fault.
bool SaveBmp(const char* path, const std::function<int32_t(DibTarget)>& draw);

}  // namespace hx
