/*
 * Tells which recorded frame is due by comparing the time played since a run began with the
 * recorded time since its anchor frame. Step starts a run or hands it to Advance, which notes the
 * returned frame in the run. The caller must make that frame current before the next Step, or the
 * mismatch starts a new run.
 */
#include "display/playback_pacer.h"

#include <cstdlib>
#include <utility>

#include "media/current_frame.h"
#include "media/search/search_store.h"

namespace hx {
namespace {

/// A longer pause in the recording is not waited for.
constexpr int64_t kLongestWaitMs = 1000;

}  // namespace

std::optional<uint32_t> PlaybackPacer::Step(int64_t nowMs) {
  const int64_t shown = currentFrame_.GetFrame();
  if (!Exists(shown)) return Exists(0) && speed_ >= 0 ? std::optional(0u) : std::nullopt;
  if (!run_ || run_->search != store_.generation() || run_->speed != speed_ || run_->shown != shown) {
    run_ = Run{store_.generation(), speed_, shown, TimeOf(shown), nowMs};
    return std::nullopt;
  }
  return speed_ == 0 ? std::nullopt : Advance(*run_, nowMs);
}

std::optional<uint32_t> PlaybackPacer::Advance(Run& run, int64_t nowMs) const {
  const int64_t direction = run.speed < 0 ? -1 : 1;
  int64_t next = run.shown + direction;
  if (!Exists(next)) return std::nullopt;

  // Going backwards, the first frame is not waited for either.
  if (next != 0) {
    const int64_t gapMs = std::abs(TimeOf(next) - TimeOf(run.shown));
    // Distances count from the anchor and include the pause, so crediting all of it makes the next
    // frame due at once.
    if (gapMs > kLongestWaitMs) run.skippedMs += gapMs;

    // At twice normal speed, 500 ms by the clock give 1000 ms played; the direction keeps the
    // product positive when going backwards.
    const uint64_t scaled = static_cast<uint64_t>(nowMs - run.startMs) * static_cast<uint64_t>(direction * run.speed);
    const int64_t playedMs = static_cast<int64_t>(scaled / HXAPI_NORMAL_PLAY_SPEED) + run.skippedMs;
    const auto distanceMs = [&](int64_t index) { return std::abs(TimeOf(index) - run.anchorMs); };
    if (playedMs < distanceMs(next)) return std::nullopt;
    while (Exists(next + direction) && distanceMs(next + direction) < playedMs) next += direction;
  }
  run.shown = next;
  return static_cast<uint32_t>(next);
}

bool PlaybackPacer::Exists(int64_t index) const { return index >= 0 && std::cmp_less(index, store_.video().size()); }

int64_t PlaybackPacer::TimeOf(int64_t index) const { return store_.video()[static_cast<size_t>(index)].timeMs(); }

}  // namespace hx
