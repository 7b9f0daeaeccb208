#pragma once

#include <hxapi/window.h>

#include <cstdint>
#include <optional>

namespace hx {

class CurrentFrame;
class SearchStore;

/// Decides which frame of a search is due. Time is counted from one anchor frame, so that late ticks do not add up.
class PlaybackPacer {
 public:
  /// Both must outlive this object.
  PlaybackPacer(const SearchStore& store, const CurrentFrame& currentFrame)
      : store_(store), currentFrame_(currentFrame) {}

  /// In percent; negative plays backwards.
  void SetSpeed(int32_t percent) { speed_ = percent; }

  /// The frame to show now, if that is another one. The caller shows it before it asks again.
  std::optional<uint32_t> Step(int64_t nowMs);

 private:
  /// Playing at one speed from one frame on. Another search, another speed or a jump by the host starts a new run.
  struct Run {
    uint64_t search;
    int32_t speed;
    int64_t shown;
    int64_t anchorMs;  ///< The recorded time of its first frame.
    int64_t startMs;   ///< By the clock.
    int64_t skippedMs = 0;
  };

  std::optional<uint32_t> Advance(Run& run, int64_t nowMs) const;
  bool Exists(int64_t index) const;
  int64_t TimeOf(int64_t index) const;

  const SearchStore& store_;
  const CurrentFrame& currentFrame_;
  int32_t speed_ = HXAPI_NORMAL_PLAY_SPEED;
  std::optional<Run> run_;
};

}  // namespace hx
