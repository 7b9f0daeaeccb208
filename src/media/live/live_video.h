#pragma once

#include <cstdint>
#include <optional>

#include "media/media_frame.h"

namespace hx {

class Cameras;
class Decoders;
class SourceSelection;

/// Feeds each live video frame to its camera's decoder.
class LiveVideo {
 public:
  /// All three must outlive this object.
  LiveVideo(const Cameras& cameras, const SourceSelection& selection, Decoders& decoders)
      : cameras_(cameras), selection_(selection), decoders_(decoders) {}

  void EnableDecompression(bool on) { decompressionEnabled_ = on; }

  /// Returns what to tell the host about the frame; nothing when it belongs to no camera that is streamed.
  std::optional<FrameInfo> Take(const MediaFrame& frame);

 private:
  /// Returns whether the camera has a picture afterwards.
  bool Decode(SourceId camera, const MediaFrame& frame);

  const Cameras& cameras_;
  const SourceSelection& selection_;
  Decoders& decoders_;
  bool decompressionEnabled_ = true;
  uint32_t liveFrameCounter_ = 0;
};

}  // namespace hx
