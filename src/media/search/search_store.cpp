#include "media/search/search_store.h"

#include <algorithm>
#include <utility>

namespace hx {
namespace {

/// A frame of sound is stamped with the time of its end.
void SetAudioFrameTimes(SearchFrameRecord& record, const SearchRange& range) {
  if (range.sampleRate == 0) return;
  record.endSeconds = record.seconds;
  record.endMilliseconds = record.milliseconds;
  const int64_t durationMs = int64_t{range.bufferSamples} * 1000 / range.sampleRate;
  const int64_t startMs = std::max<int64_t>(record.timeMs() - durationMs, 0);
  record.seconds = static_cast<uint32_t>(startMs / 1000);
  record.milliseconds = static_cast<uint16_t>(startMs % 1000);
}

}  // namespace

FrameInfo SearchFrameRecord::ToFrameInfo() const {
  FrameInfo result =
      MakeFrameInfo(source, {.seconds = seconds, .milliseconds = milliseconds, .info = info, .frameType = frameType});
  result.endTime = endSeconds;
  result.endMilliseconds = endMilliseconds;
  return result;
}

void SearchStore::Clear() {
  file_.Close();
  content_ = Content();
  ++generation_;
}

int32_t SearchStore::GetSearchResult(int32_t* first, int32_t* last) const {
  if (first) *first = static_cast<int32_t>(firstTime());
  if (last) *last = static_cast<int32_t>(lastTime());
  return foundCount();
}

void SearchStore::SetSummary(SearchSummary summary) {
  content_.ranges = SearchRanges(std::exchange(summary.ranges, {}));
  content_.video.reserve(static_cast<size_t>(std::min(summary.count, kMaxReservedFrames)));
  content_.summary = std::move(summary);
}

const SearchFrameRecord& SearchStore::AddFrame(const MediaFrame& frame, uint64_t offset) {
  const MediaFrameHeader& header = frame.header;
  const SearchRange* range = content_.ranges.CountFrame(header.streamId, header.seconds);
  SearchFrameRecord record{.source = content_.ranges.SourceOf(header.streamId),
                           .seconds = header.seconds,
                           .milliseconds = header.milliseconds,
                           .frameType = header.frameType,
                           .info = header.info,
                           .length = static_cast<uint32_t>(frame.data.size()),
                           .offset = offset};
  if (header.frameType == HXAPI_FRAME_AUDIO) {
    if (range) SetAudioFrameTimes(record, *range);
    return content_.audio.emplace_back(record);
  }

  std::optional<DecoderFormat> format;
  if (range) format = {range->standard, {range->width, range->height}};
  content_.video.push_back(record);
  content_.tracks[record.source].Append(static_cast<uint32_t>(video().size() - 1), frame.isKeyFrame(), format);
  return video().back();
}

void SearchStore::AddText(const HXAPI_EventRecord& record, size_t length, uint64_t offset) {
  content_.serial.push_back({SourceId{record.sourceId}, record.time, record.endTime, record.milliseconds,
                             record.endMilliseconds, record.kind, record.flags, static_cast<uint32_t>(length), offset});
}

const VideoTrack* SearchStore::FindTrack(SourceId camera) const {
  const auto found = content_.tracks.find(camera);
  return found == content_.tracks.end() ? nullptr : &found->second;
}

}  // namespace hx
