#include "media/search/video_track.h"

#include <algorithm>

namespace hx {

void VideoTrack::Append(uint32_t index, bool isKeyFrame, std::optional<DecoderFormat> format) {
  const auto position = static_cast<uint32_t>(indexes_.size());
  // The index comes last, so that a shortage of memory leaves no frame without its run.
  if (runs_.empty() || (format && *format != runs_.back().format)) {
    runs_.push_back({position, position, format.value_or(DecoderFormat{})});
  }
  if (isKeyFrame) keyPositions_.push_back(position);
  indexes_.push_back(index);
  runs_.back().end = position + 1;
}

std::optional<uint32_t> VideoTrack::LatestFrame(uint32_t index) const {
  const auto count = static_cast<uint32_t>(std::ranges::upper_bound(indexes_, index) - indexes_.begin());
  return count == 0 ? std::nullopt : std::optional(count - 1);
}

const VideoTrack::Run& VideoTrack::RunAt(uint32_t position) const {
  return *std::ranges::upper_bound(runs_, position, {}, &Run::end);
}

std::optional<uint32_t> VideoTrack::FirstKeyFrame(const Run& run) const {
  const auto key = std::ranges::lower_bound(keyPositions_, run.begin);
  return key != keyPositions_.end() && *key < run.end ? std::optional(*key) : std::nullopt;
}

std::optional<uint32_t> VideoTrack::KeyFrameBefore(const Run& run, uint32_t position) const {
  const auto next = std::ranges::lower_bound(keyPositions_, position);
  return next != keyPositions_.begin() && next[-1] >= run.begin ? std::optional(next[-1]) : std::nullopt;
}

}  // namespace hx
