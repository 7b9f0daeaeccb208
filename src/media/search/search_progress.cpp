/*
 * Follows a search from request to end event. Start notes what is pending, OnSearchResult prepares
 * the store, and each frame then passes through StoreFrame, AnnounceFrame and EndIfLastFrame in
 * that order. The pending flags and active_ decide together when the end is announced, and a
 * failed temporary file ends the search early.
 */
#include "media/search/search_progress.h"

#include <hxapi/search.h>

#include <algorithm>

#include "media/current_frame.h"
#include "media/search/search_store.h"

namespace hx {

void SearchProgress::Start(const ISearchCamera& search, SearchPending pending) {
  // Must come first, since it clears includesText_, which is set again below.
  StartTriggerSearch();
  pending_ = pending;
  includesText_ = pending.serialResults;
  kind_ = search.GetKind();
  requestEnd_ = search.end();
  tempFileFailed_ = false;
}

void SearchProgress::StartTriggerSearch() {
  active_ = true;
  answered_ = false;
  includesText_ = false;
}

// With active_ off, frames are no longer taken and EndIfNothingPending returns before its event.
// The store keeps what it has.
void SearchProgress::Cancel() {
  active_ = false;
  pending_ = {};
}

void SearchProgress::OnSearchBegin() {
  ResetSearchState();
  // Set after the reset, which clears this flag.
  tempFileFailed_ = !store_.file().Create();
  if (tempFileFailed_) events_.NotifyCode(HXAPI_EVENT_TEMPFILE_FAILED, HXAPI_TEMPFILE_NOT_CREATED);
}

void SearchProgress::ResetSearchState() {
  store_.Clear();
  currentFrame_.SetChosenIndex(std::nullopt);
  tempFileFailed_ = false;
}

void SearchProgress::OnSearchResult(SearchSummary summary) {
  // Texts come in the same result as the summary, or in results of their own before and after it. All share one store.
  const bool sharesStore = active_ && includesText_ && store_.file().isOpen();
  const bool holdsMedia = store_.foundCount() != 0 || !store_.video().empty() || !store_.audio().empty();
  // A text result with count 0 that follows the summary stops here, so the stored summary
  // survives. One that comes before it finds no media, and the summary then joins the same store.
  if (sharesStore && holdsMedia && summary.count == 0) return;
  if (!sharesStore || holdsMedia) OnSearchBegin();
  // The frame nearest to a requested time may lie after it.
  if (kind_ == SearchKind::kFrameList) requestEnd_ = std::max(requestEnd_, summary.last);
  // With a requested end of 1000 and a last time of 1200, the summary is cut to 1000. A frame list
  // has just raised its end to 1200 and keeps it.
  summary.last = std::min(requestEnd_, summary.last);
  // No frame will come that could end the search.
  if (summary.count == 0 && !pending_.mediaResults) pending_.frames = false;
  store_.SetSummary(std::move(summary));
}

std::optional<FrameInfo> SearchProgress::StoreFrame(const MediaFrame& frame) {
  uint64_t offset = 0;
  // Appending stands last because it writes to the file and may raise an event, so a frame refused
  // by the other tests leaves no trace.
  if (!TakesFrames() || !store_.ranges().Names(frame.header.streamId) || frame.header.seconds > requestEnd_ ||
      !AppendSearchFrame(frame.data, offset)) {
    return std::nullopt;
  }
  return store_.AddFrame(frame, offset).ToFrameInfo();
}

void SearchProgress::AnnounceFrame(const MediaFrame& frame, const FrameInfo& info) {
  if (info.frameType == HXAPI_FRAME_AUDIO) {
    events_.NotifyRecord(HXAPI_EVENT_SEARCH_AUDIO_FRAME, 0, info);
  } else {
    currentFrame_.Deliver(HXAPI_EVENT_SEARCH_FRAME, frame.data.empty(), info, frame.data);
  }
}

void SearchProgress::EndIfLastFrame(const MediaFrame& frame) {
  if (!TakesFrames() || IsForeign(frame.header)) return;
  // A frame past the requested end is not stored, yet it still shows that the search is complete.
  if (tempFileFailed_ || IsSearchComplete(frame.header)) pending_.frames = false;
  const FrameInfo info = MakeFrameInfo(store_.ranges().SourceOf(frame.header.streamId), frame.header);
  EndIfNothingPending(&info);
}

bool SearchProgress::IsSearchComplete(const MediaFrameHeader& header) const {
  if (pending_.mediaResults || IsForeign(header)) return false;
  // Video and audio count together: with 3 found, two video frames and one audio frame complete
  // the search. Texts are not counted.
  return store_.video().size() + store_.audio().size() == static_cast<size_t>(store_.foundCount()) ||
         header.seconds > requestEnd_;
}

bool SearchProgress::IsForeign(const MediaFrameHeader& header) const {
  return !store_.ranges().Names(header.streamId) && !store_.ranges().all().empty();
}

void SearchProgress::OnSerialData(const HXAPI_EventRecord& record, const std::string& lines) {
  // The host gets the text even when no search is running; only storing it depends on one.
  events_.NotifyRecord(HXAPI_EVENT_SERIAL_TEXT, reinterpret_cast<intptr_t>(lines.c_str()), record);
  uint64_t offset = 0;
  if (active_ && AppendSearchFrame(AsBytes(lines), offset)) store_.AddText(record, lines.size(), offset);
}

bool SearchProgress::AppendSearchFrame(ByteView data, uint64_t& offset) {
  using Result = SearchTempFile::Result;
  if (tempFileFailed_ || !store_.file().isOpen()) return false;
  const Result result = store_.isFull() ? Result::kLimitReached : store_.file().Append(data, offset);
  // The flag makes later calls return early, so the limit is reported once until a reset or a new
  // Start clears it.
  tempFileFailed_ = result != Result::kStored;
  if (result == Result::kLimitReached) events_.NotifyCode(HXAPI_EVENT_TEMPFILE_FAILED, HXAPI_TEMPFILE_LIMIT_REACHED);
  return result == Result::kStored;
}

void SearchProgress::OnTriggerSearchEnd() {
  // The frames of a search for recordings may be arriving all the while.
  if (!pending_.any()) active_ = false;
  events_.NotifyCode(HXAPI_EVENT_SEARCH_END, HXAPI_SEARCH_COMPLETE);
}

void SearchProgress::EndIfNothingPending(const FrameInfo* lastFrame) {
  if (!active_ || pending_.any()) return;
  // Cleared before the event, so that a search started by the host in response is not switched off
  // afterwards.
  active_ = false;
  events_.Notify(HXAPI_EVENT_SEARCH_END, tempFileFailed_ ? HXAPI_SEARCH_CUT_SHORT : HXAPI_SEARCH_COMPLETE, lastFrame,
                 lastFrame ? sizeof *lastFrame : 0);
}

}  // namespace hx
