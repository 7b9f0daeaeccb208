#pragma once

#include <memory>

#include "decode/decore/decore.h"
#include "decode/video/video_decoder.h"

namespace hx {

/// Our own MPEG-4 decoder, checking the watermark. It shows each picture one frame late and cannot be drained: a drain
/// drops the held frame. Null when it refuses the size or the options.
std::unique_ptr<VideoDecoder> OpenDecoreDecoder(Size size, const decore::WatermarkOptions& options);

}  // namespace hx
