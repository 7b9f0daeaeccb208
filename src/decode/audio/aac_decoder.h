// Brings in FFmpeg's headers: include it from source files only.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "decode/avcodec_library.h"

namespace hx {

/// Decodes the raw access units of one mono AAC-LC stream with libavcodec.
class AacDecoder {
 public:
  /// Null when libavcodec or its AAC decoder is missing. A rate without an index of AAC's own counts as 8000 Hz.
  static std::unique_ptr<AacDecoder> Open(uint32_t sampleRate);

  /// Returns the samples written. Nothing, with `pcm` untouched, for a damaged unit or too little room.
  std::optional<size_t> Decode(std::span<int16_t> pcm, ByteView accessUnit);

 private:
  explicit AacDecoder(AvPtr<AVCodecContext> context) : context_(std::move(context)) {}

  AvPtr<AVCodecContext> context_;
  AvPtr<AVPacket> packet_ = MakeAvPacket();
  AvPtr<AVFrame> frame_ = MakeAvFrame();
};

}  // namespace hx
