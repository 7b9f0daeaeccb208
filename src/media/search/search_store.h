#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "media/media_frame.h"
#include "media/search/search_ranges.h"
#include "media/search/search_temp_file.h"
#include "media/search/video_track.h"

namespace hx {

/// What memory keeps of a stored frame.
struct SearchFrameRecord {
  SourceId source;
  uint32_t seconds = 0;
  uint32_t endSeconds = 0;
  uint16_t milliseconds = 0;
  uint16_t endMilliseconds = 0;
  uint8_t frameType = 0;
  uint8_t info = 0;
  uint32_t length = 0;
  uint64_t offset = 0;  ///< In the temporary file.

  int64_t timeMs() const { return int64_t{seconds} * 1000 + milliseconds; }
  FrameInfo ToFrameInfo() const;
};

/// The result of the last search: its ranges, a record of each frame, and their bytes in the temporary file. The host
/// may empty it from any event, so hold no record across one.
class SearchStore {
 public:
  using Queue = std::vector<SearchFrameRecord>;

  /// The most frames and texts together: a week of one camera.
  static constexpr size_t kMaxFrames = size_t{1} << 24;
  /// The most records that are reserved on the server's word.
  static constexpr int32_t kMaxReservedFrames = 1 << 18;

  /// Frees the memory and deletes the file. It costs next to nothing when there is neither.
  void Clear();
  /// Changes with each Clear. Indexes compare only within one generation.
  uint64_t generation() const { return generation_; }

  void SetSummary(SearchSummary summary);
  int32_t foundCount() const { return content_.summary.count; }
  int64_t firstTime() const { return content_.summary.first; }
  int64_t lastTime() const { return content_.summary.last; }
  float frameRate() const { return content_.summary.rate; }
  /// The found count, with the low 32 bits of the first and last time where the pointers are not null.
  int32_t GetSearchResult(int32_t* first, int32_t* last) const;
  const SearchRanges& ranges() const { return content_.ranges; }

  SearchTempFile& file() { return file_; }
  const SearchTempFile& file() const { return file_; }

  // Each queues what the file already holds at `offset`.
  const SearchFrameRecord& AddFrame(const MediaFrame& frame, uint64_t offset);
  void AddText(const HXAPI_EventRecord& record, size_t length, uint64_t offset);
  bool isFull() const { return video().size() + audio().size() + serial().size() >= kMaxFrames; }

  const Queue& video() const { return content_.video; }
  const Queue& audio() const { return content_.audio; }
  const Queue& serial() const { return content_.serial; }
  /// Null for a camera without frames.
  const VideoTrack* FindTrack(SourceId camera) const;

 private:
  struct Content {
    SearchSummary summary;  ///< Without its ranges.
    SearchRanges ranges;
    Queue video;
    Queue audio;
    Queue serial;
    std::map<SourceId, VideoTrack> tracks;
  };

  Content content_;
  SearchTempFile file_;
  uint64_t generation_ = 0;
};

}  // namespace hx
