#pragma once

#include <memory>

#include "decode/video/video_decoder.h"

namespace hx {

/// A stream may not announce a larger picture: it would cost that memory many times over.
inline constexpr int64_t kMaxDecodedPixels = int64_t{8192} * 8192;

/// A libavcodec decoder, helped by the hardware-decoder plug-in for H.264 and H.265. Null when there is no libavcodec,
/// or it lacks the codec. One that libavcodec refuses to open is returned all the same, and refuses every frame.
std::unique_ptr<VideoDecoder> OpenAvcodecDecoder(VideoCodec codec, Size size, int32_t threads);

}  // namespace hx
