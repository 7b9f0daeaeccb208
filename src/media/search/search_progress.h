#pragma once

#include <optional>

#include "core/event_sink.h"
#include "media/media_frame.h"
#include "media/search/search_request.h"
#include "protocol/search_listener.h"

namespace hx {

class CurrentFrame;
class SearchStore;

/// Follows the running search: it puts what arrives into the store, and tells the host when the search is over.
class SearchProgress final : public SearchListener {
 public:
  /// All three must outlive this object.
  SearchProgress(SearchStore& store, CurrentFrame& currentFrame, const EventSink& events)
      : store_(store), currentFrame_(currentFrame), events_(events) {}

  // The request has been queued.
  void Start(const ISearchCamera& search, SearchPending pending);
  void StartTriggerSearch();

  bool answered() const { return answered_; }
  /// The search is over without an event, whatever the server still sends for it.
  void Cancel();

  /// Starts a new store.
  void OnSearchBegin();
  /// Discards the store. The search itself goes on.
  void ResetSearchState();

  // A found frame takes three steps, between which an export can have it. The first gives what to tell the host, or
  // nothing for a frame that is not stored.
  std::optional<FrameInfo> StoreFrame(const MediaFrame& frame);
  void AnnounceFrame(const MediaFrame& frame, const FrameInfo& info);
  void EndIfLastFrame(const MediaFrame& frame);

  bool IsSearchComplete(const MediaFrameHeader& header) const;

  SearchPending& pending() override { return pending_; }
  void OnSerialData(const HXAPI_EventRecord& record, const std::string& lines) override;
  void OnSearchResult(SearchSummary summary) override;
  void OnSearchEnd() override { EndIfNothingPending(nullptr); }
  void OnTriggerSearchEnd() override;
  void OnSearchAck() override { answered_ = true; }
  void OnNewServer() override { ResetSearchState(); }

 private:
  /// Frames that overtake the results belong to an earlier search.
  bool TakesFrames() const { return active_ && !pending_.mediaResults; }
  /// So do those of a stream that none of the ranges names: the server may still be sending an earlier search when it
  /// answers this one. Once a live frame has emptied the store, no frame can be stored, and any may end the search.
  bool IsForeign(const MediaFrameHeader& header) const;
  /// Returns whether the data is in the temporary file; `offset` then says where.
  bool AppendSearchFrame(ByteView data, uint64_t& offset);
  void EndIfNothingPending(const FrameInfo* lastFrame);

  SearchStore& store_;
  CurrentFrame& currentFrame_;
  const EventSink& events_;
  SearchPending pending_;
  SearchKind kind_ = SearchKind::kCameraList;
  int64_t requestEnd_ = 0;
  bool includesText_ = false;
  bool active_ = false;
  bool answered_ = false;
  bool tempFileFailed_ = false;
};

}  // namespace hx
