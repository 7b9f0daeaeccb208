/*
 * Answers which range of a search result holds a given stream and time, by binary search. The
 * constructor groups the ranges by stream, sorts each group by start and stores the running
 * maximum of the ends. Spans refer to ranges by index, so the server's order stays untouched.
 */
#include "media/search/search_ranges.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace hx {

SearchRanges::SearchRanges(std::vector<SearchRange> ranges) : ranges_(std::move(ranges)) {
  for (size_t i = 0; i < ranges_.size(); ++i) {
    Stream& stream = streams_[ranges_[i].streamId];
    stream.source = ranges_[i].source;
    stream.spans.push_back({i});
  }
  for (auto& [id, stream] : streams_) {
    std::ranges::stable_sort(stream.spans, {}, [this](const Span& span) { return ranges_[span.range].start; });
    int64_t reach = std::numeric_limits<int64_t>::min();
    // Ends of 10, 50 and 30 give reaches of 10, 50 and 50. They never fall, which the binary
    // search relies on; this needs the sort above.
    for (Span& span : stream.spans) span.reach = reach = std::max(reach, ranges_[span.range].end);
  }
}

SourceId SearchRanges::SourceOf(uint32_t streamId) const {
  const auto found = streams_.find(streamId);
  return found == streams_.end() ? SourceId{} : found->second.source;
}

const SearchRange* SearchRanges::Find(uint32_t streamId, int64_t seconds) const {
  const auto found = streams_.find(streamId);
  return found == streams_.end() ? nullptr : RangeAt(found->second, FirstReaching(found->second, seconds), seconds);
}

const SearchRange* SearchRanges::CountFrame(uint32_t streamId, int64_t seconds) {
  const auto found = streams_.find(streamId);
  if (found == streams_.end()) return nullptr;
  Stream& stream = found->second;
  size_t position = FirstReaching(stream, seconds);
  const SearchRange* range = RangeAt(stream, position, seconds);
  if (!range) return nullptr;
  // With ranges 0 to 10 holding 5 frames and 10 to 20, a sixth frame at second 10 goes to the
  // second range. If the next range does not hold the time, the frame stays with the first.
  if (stream.spans[position].framesSeen >= range->count && RangeAt(stream, position + 1, seconds)) ++position;
  ++stream.spans[position].framesSeen;
  return &ranges_[stream.spans[position].range];
}

size_t SearchRanges::FirstReaching(const Stream& stream, int64_t seconds) {
  return static_cast<size_t>(std::ranges::lower_bound(stream.spans, seconds, {}, &Span::reach) - stream.spans.begin());
}

const SearchRange* SearchRanges::RangeAt(const Stream& stream, size_t position, int64_t seconds) const {
  if (position >= stream.spans.size()) return nullptr;
  const SearchRange& range = ranges_[stream.spans[position].range];
  // For the first span that reaches the time, a start after it means that no range holds it, since
  // later spans start no earlier.
  return range.start <= seconds && seconds <= range.end ? &range : nullptr;
}

}  // namespace hx
