/*
 * Asks the server to start or stop streams and updates the selection and decoders to match. A
 * start changes the selection only once its request has succeeded, whereas a stop takes effect
 * here whatever becomes of its request.
 */
#include "media/live/live_streams.h"

#include <utility>

#include "core/rights.h"
#include "media/decoders.h"
#include "media/live/stream_requests.h"
#include "media/source_selection.h"
#include "platform/debug_log.h"
#include "users/second_reviewer.h"

namespace hx {

bool LiveStreams::StartStreams(std::span<const SourceId> sources) {
  if (!MayWatch()) return false;
  selection_.requestedSources().clear();
  // A source that fails is left out and the rest are still tried. `sources` must not view the
  // requested list itself, which has just been cleared.
  for (const SourceId source : sources) StreamAddCamera(source);
  return true;
}

bool LiveStreams::StreamAddCamera(SourceId source) {
  if (!MayWatch()) return false;
  if (selection_.IsActive(source)) {
    // If this stop fails, the running stream keeps its decoder and selection. If the start below
    // fails instead, both are already gone.
    if (!requests_.RecvStream(source, false)) return false;
    Forget(source);
  }
  if (!requests_.RecvStream(source, true)) return false;
  selection_.Activate(source);
  selection_.requestedSources().push_back(source);
  streaming_ = true;
  return true;
}

void LiveStreams::StreamDelCamera(SourceId source, bool dropRequested) {
  requests_.RecvStream(source, false);
  Forget(source);
  if (dropRequested) std::erase(selection_.requestedSources(), source);
}

void LiveStreams::StopAllStreams() {
  decoders_.Clear();
  streaming_ = false;
  for (const SourceId source : selection_.DeactivateAll()) requests_.RecvStream(source, false);
}

void LiveStreams::OnClosed() {
  // Clearing the flag as it is read makes a second close do nothing until a stream is added again.
  if (!std::exchange(streaming_, false)) return;
  selection_.DeactivateAll();
}

bool LiveStreams::MayWatch() const {
  if (!rights_.Allows(HXAPI_PRIVILEGE_ALLOW_LIVE)) {
    DebugLog("no live stream: the user lacks HXAPI_PRIVILEGE_ALLOW_LIVE");
    return false;
  }
  if (secondReviewer_.IsSecondReviewerRequired(SecondReviewer::Activity::kLive)) {
    DebugLog("no live stream: the server wants a second reviewer");
    return false;
  }
  return true;
}

void LiveStreams::Forget(SourceId source) {
  decoders_.Remove(source);
  selection_.Deactivate(source);
}

}  // namespace hx
