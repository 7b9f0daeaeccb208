#include "protocol/search_results.h"

#include <hxapi/search.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "model/devices/camera_record.h"
#include "model/sources/source_ids.h"

namespace hx {
namespace {

enum class MediaKind : uint32_t { kVideo = HXAPI_MEDIA_VIDEO, kAudio = HXAPI_MEDIA_AUDIO };

/// Calls `visit(result, kind, source)` for each `Result` below a `Devices` element.
template <typename Visit>
void ForEachResult(XmlElement devices, uint32_t module, Visit visit) {
  const auto visitInputs = [&](XmlElement inputs, MediaKind kind, SourceId base) {
    for (const XmlElement input : inputs.Children("Input")) {
      const auto number = input.Field("Number", kInputField);
      if (!number) continue;
      for (const XmlElement result : input.Children("Result")) visit(result, kind, SourceId{base.value | *number});
    }
  };
  for (const XmlElement device : devices.Children("Device")) {
    const auto number = device.Field("Number", kDeviceNumberField);
    if (!number) continue;
    visitInputs(device.Child("Video"), MediaKind::kVideo, SourceId::Make(module, *number));
    visitInputs(device.Child("Audio"), MediaKind::kAudio, SourceId::Make(module, *number, SourceId::kAudioBit));
    for (const XmlElement element : device.Children("Context")) {
      const auto context = element.Field("Number", kContextField);
      if (context) visitInputs(element.Child("Video"), MediaKind::kVideo, SourceId::Make(module, *number, 0, *context));
    }
  }
}

void ParseSearchResultCounts(XmlElement result, SourceId source, const EventSink& events) {
  HXAPI_EventRecord record{};
  record.sourceId = source.value;
  // The flags are a byte, which keeps its bits of what the server wrote.
  const auto flags = result.UInt("Flags");
  if (flags) record.flags = static_cast<uint8_t>(*flags);
  if (ReadAttribute(result, "Start", record.time) && ReadAttribute(result, "End", record.endTime) &&
      result.Int("Count") && flags) {
    events.NotifyRecord(HXAPI_EVENT_RECORDING_FOUND, 0, record);
  }
}

std::optional<SearchRange> ReadRange(XmlElement result, MediaKind kind, SourceId source) {
  const auto read = [&](const char* name, auto& field) { return ReadAttribute(result, name, field); };
  SearchRange range;
  const auto streamId = ReadStreamNumber(result, "StreamID");
  if (!read("Start", range.start) || !read("End", range.end) || !read("Count", range.count) || !streamId ||
      !read("Standard", range.standard)) {
    return std::nullopt;
  }
  const bool hasFormat = kind == MediaKind::kVideo
                             ? read("Width", range.width) && read("Height", range.height)
                             : read("SampleRate", range.sampleRate) && read("BufSizeSamples", range.bufferSamples);
  if (!hasFormat) return std::nullopt;
  range.streamId = *streamId;
  range.source = source;
  return range;
}

HXAPI_SearchStreamRecord MakeEventRecordFromRange(const SearchRange& range, MediaKind kind, uint8_t flags) {
  return {.sourceId = range.source.value,
          .kind = static_cast<uint32_t>(kind),
          .start = range.start,
          .end = range.end,
          .count = static_cast<uint32_t>(range.count),
          .flags = flags,
          .standard = range.standard,
          .width = static_cast<uint32_t>(range.width),
          .height = static_cast<uint32_t>(range.height),
          .sampleRate = static_cast<uint32_t>(range.sampleRate),
          .bufferSamples = static_cast<uint32_t>(range.bufferSamples),
          .reserved = 0};
}

void ParseSearchStreamDetails(XmlElement result, MediaKind kind, SourceId source, const EventSink& events,
                              SearchSummary& summary) {
  const std::optional<SearchRange> range = ReadRange(result, kind, source);
  if (!range) return;
  summary.ranges.push_back(*range);
  summary.first = summary.count == 0 ? range->start : std::min(summary.first, range->start);
  summary.last = summary.count == 0 ? range->end : std::max(summary.last, range->end);
  // The total becomes an export's result, where a negative number would mean failure.
  summary.count += std::clamp(range->count, 0, std::numeric_limits<int32_t>::max() - summary.count);

  // The flags are a byte, which keeps its bits of what the server wrote.
  const auto flags = result.UInt("Flags");
  if (range->count > 0 && flags) {
    events.NotifyRecord(HXAPI_EVENT_SEARCH_STREAM, 0,
                        MakeEventRecordFromRange(*range, kind, static_cast<uint8_t>(*flags)));
  }
}

void ParsePosSearchResult(XmlElement port, SourceId source, SearchListener& search) {
  for (const XmlElement result : port.Children("Result")) {
    const auto read = [&](const char* name, auto& field) { return ReadAttribute(result, name, field); };
    HXAPI_EventRecord record{};
    record.sourceId = source.value;
    if (!read("Start", record.time) || !read("StartMilliseconds", record.milliseconds) ||
        !read("End", record.endTime) || !read("EndMilliseconds", record.endMilliseconds)) {
      continue;
    }
    std::string lines;
    for (const XmlElement line : result.Children("Line")) lines.append(line.Text("Value")) += '\n';
    search.OnSerialData(record, lines);
  }
}

void FinishTotals(SearchSummary& summary) {
  if (summary.count == 0) summary.first = summary.last = 0;
  if (summary.last == summary.first) return;
  const int64_t wholeRate = summary.count / (summary.last - summary.first);
  summary.rate = static_cast<float>(wholeRate);
}

}  // namespace

bool ParseSearchResults(XmlElement root, bool countsOnly, const hxPlugin& modules, const EventSink& events,
                        SearchListener& search) {
  SearchSummary summary;
  bool nothingSeen = true;
  for (const XmlElement devices : root.Children("Devices")) {
    const auto module = devices.Field("ID", kModuleField);
    if (!module) continue;
    search.pending().mediaResults = nothingSeen = false;
    ForEachResult(devices, *module, [&](XmlElement result, MediaKind kind, SourceId source) {
      if (countsOnly) {
        ParseSearchResultCounts(result, source, events);
      } else {
        ParseSearchStreamDetails(result, kind, source, events, summary);
      }
    });
  }

  if (const XmlElement section = root.Child("POSATM")) {
    nothingSeen = false;
    if (section.Flag("Last").value_or(true)) search.pending().serialResults = false;
    for (const XmlElement port : section.Children("Port")) {
      if (const auto number = port.Field("ID", kDeviceNumberField))
        ParsePosSearchResult(port, MakeSerialPortId(*number, modules), search);
    }
  }

  if (!root.Child("Events")) {
    if (nothingSeen) search.pending() = {};
    FinishTotals(summary);
    if (!countsOnly) search.OnSearchResult(std::move(summary));
    search.OnSearchEnd();
  }
  return !search.pending().results();
}

}  // namespace hx
