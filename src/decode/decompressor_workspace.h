#pragma once

#include "decode/decompressor.h"
#include "decode/picture/jpeg_encoder.h"
#include "decode/picture/picture_converter.h"

namespace hx {

/// The working memory of the picture operations. A decoder whose pictures nobody reads has none.
struct CDecompressor::Workspace {
  PictureConverter converter;
  JpegEncoder jpeg;
};

}  // namespace hx
