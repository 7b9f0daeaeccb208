#pragma once

#include <array>
#include <cstdint>

#include "core/buffer.h"
#include "decode/picture/picture.h"
#include "decode/picture/plane_scaler.h"

namespace hx {

struct ConversionOptions {
  /// Blends the two fields of the source.
  bool deinterlace = false;
  /// A YUV target gets the matrix of BT.601. Otherwise it keeps the source's.
  bool toBt601 = false;
};

/// Scales pictures and converts their format and range. It keeps its working memory from one picture to the next.
class PictureConverter {
 public:
  /// Fills `target` with all of `source`. False, with nothing written, when either is not valid or the target's format
  /// cannot be written.
  bool Convert(const Picture& source, const Picture& target, ConversionOptions options = {});

 private:
  using Planes = std::array<Plane, 3>;

  Picture Unpack(const Picture& source);
  void Deinterlace(Planes& planes);

  std::array<PlaneScaler, 3> scalers_;
  Buffer unpacked_;
  Buffer deinterlaced_;
  Buffer wideRows_;
};

}  // namespace hx
