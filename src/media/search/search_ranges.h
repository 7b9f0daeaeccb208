#pragma once

#include <map>
#include <vector>

#include "protocol/search_listener.h"

namespace hx {

/// The ranges of a search's result, by stream and time. No lookup walks them: the server chooses how many there are.
class SearchRanges {
 public:
  SearchRanges() = default;
  explicit SearchRanges(std::vector<SearchRange> ranges);

  /// In the server's order.
  const std::vector<SearchRange>& all() const { return ranges_; }

  /// Whether a range names the stream.
  bool Names(uint32_t streamId) const { return streams_.contains(streamId); }
  /// 0 for a stream that no range names.
  SourceId SourceOf(uint32_t streamId) const;

  /// The earliest range of the stream that holds the time, or null.
  const SearchRange* Find(uint32_t streamId, int64_t seconds) const;

  /// As Find, for a frame that has just arrived. Times are whole seconds, so the second in which a format changes
  /// belongs to two ranges: the later one takes over when the earlier has had all its frames.
  const SearchRange* CountFrame(uint32_t streamId, int64_t seconds);

 private:
  struct Span {
    size_t range;
    int64_t reach = 0;  ///< The latest end of this span and of those before it.
    int64_t framesSeen = 0;
  };
  struct Stream {
    SourceId source;
    std::vector<Span> spans;  ///< By start.
  };

  /// The position of the first span that reaches the time.
  static size_t FirstReaching(const Stream& stream, int64_t seconds);
  /// The range of that span when it holds the time, else null.
  const SearchRange* RangeAt(const Stream& stream, size_t position, int64_t seconds) const;

  std::vector<SearchRange> ranges_;
  std::map<uint32_t, Stream> streams_;
};

}  // namespace hx
