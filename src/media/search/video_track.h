#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"

namespace hx {

/// What a decoder of a camera must be opened for.
struct DecoderFormat {
  int32_t standard = -1;
  Size size;

  bool operator==(const DecoderFormat&) const = default;
};

/// One camera's frames among those of a search. An *index* counts the video frames of all cameras, a *position* those
/// of this one.
class VideoTrack {
 public:
  /// Frames of one format, which one decoder can take.
  struct Run {
    uint32_t begin;
    uint32_t end;
    DecoderFormat format;
  };

  /// A frame of unknown format continues the last run.
  void Append(uint32_t index, bool isKeyFrame, std::optional<DecoderFormat> format);

  uint32_t IndexAt(uint32_t position) const { return indexes_[position]; }
  /// The position of the latest frame at or before an index.
  std::optional<uint32_t> LatestFrame(uint32_t index) const;

  /// The position must be that of a frame.
  const Run& RunAt(uint32_t position) const;
  /// The run's first key frame, and its last one before a position.
  std::optional<uint32_t> FirstKeyFrame(const Run& run) const;
  std::optional<uint32_t> KeyFrameBefore(const Run& run, uint32_t position) const;

 private:
  std::vector<uint32_t> indexes_;
  std::vector<uint32_t> keyPositions_;
  std::vector<Run> runs_;
};

}  // namespace hx
