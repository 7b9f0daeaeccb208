#pragma once

#include <hxapi/callback.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/source_id.h"

namespace hx {

/// A stretch of one source's recordings in one format, and the stream on which its frames will come.
struct SearchRange {
  int64_t start = 0;  ///< Seconds since 1970, like `end`. Both belong to the stretch.
  int64_t end = 0;
  int32_t count = 0;
  int32_t standard = -1;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sampleRate = 0;
  int32_t bufferSamples = 0;
  uint32_t streamId = 0;
  SourceId source;
};

/// What a search found.
struct SearchSummary {
  int64_t first = 0;
  int64_t last = 0;
  int32_t count = 0;  ///< Of video and sound frames; never negative.
  float rate = 1;     ///< Whole frames a second.
  std::vector<SearchRange> ranges;
};

/// The parts of a search's answer that are still to come.
struct SearchPending {
  bool mediaResults = false;
  bool frames = false;
  bool serialResults = false;

  bool results() const { return mediaResults || serialResults; }
  bool any() const { return results() || frames; }
};

/// The layer that runs searches, as the parser of their replies sees it.
class SearchListener {
 public:
  virtual SearchPending& pending() = 0;

  /// Point-of-sale text, found or live.
  virtual void OnSerialData(const HXAPI_EventRecord& record, const std::string& lines) = 0;
  virtual void OnSearchResult(SearchSummary summary) = 0;
  /// A reply has been read, which ends the search unless something is pending.
  virtual void OnSearchEnd() = 0;
  /// The results of a search for triggers have been raised.
  virtual void OnTriggerSearchEnd() = 0;
  /// No more results are pending.
  virtual void OnSearchAck() = 0;
  /// The first configuration of a new connection is about to replace the last server's sources, which the stored
  /// frames name: they go.
  virtual void OnNewServer() = 0;

 protected:
  ~SearchListener() = default;
};

}  // namespace hx
