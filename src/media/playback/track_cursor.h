#pragma once

#include <cstdint>
#include <optional>

#include "core/buffer.h"
#include "media/search/video_track.h"

namespace hx {

class CDecompressor;
class SearchStore;

/// How far a camera's decoder has got in its track, and the shortest way from there to another picture.
///
/// A decoder that reorders gives its pictures late, so the picture of position p is the one that it has after frame
/// p + delay. The delay is measured once for each run, at its first key frame. The decoder's own pending count would
/// not do after a jump: it also counts the frames that were dropped for lack of a reference.
class TrackCursor {
 public:
  /// The most frames that a decoder may hold back.
  static constexpr uint32_t kMaxDelay = 16;

  /// What a move works with. Between moves nobody else may feed the decoder, and the track may only grow.
  struct Source {
    const SearchStore& store;
    const VideoTrack& track;
    CDecompressor& decoder;
    Buffer& buffer;
  };

  /// A frame that cannot be read or decoded is passed over, as it is in live video.
  void DecodeUpTo(const Source& source, uint32_t position);

 private:
  using Run = VideoTrack::Run;

  uint32_t MeasureDelay(const Source& source, const Run& run);
  void Restart(const Source& source, uint32_t position);
  void Advance(const Source& source, const Run& run, uint32_t position, uint32_t delay);
  void DecodeStoredFrame(const Source& source, uint32_t index);

  std::optional<uint32_t> runBegin_;
  std::optional<uint32_t> delay_;
  /// The position to feed next. Beyond the run's end it counts the pictures drained.
  uint32_t next_ = 0;
  /// Where the run ended when draining began.
  std::optional<uint32_t> drainedAt_;
  /// A picture has come out since the restart.
  bool gotPicture_ = false;
};

}  // namespace hx
