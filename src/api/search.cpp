#include <hxapi/search.h>

#include <algorithm>

#include "api/call.h"
#include "api/source_list.h"

using namespace hx;
using namespace hx::api;

namespace {

/// Parts the ids from the text that HXAPI_PutSearchText wrote among them. Of several texts the last counts. Only a 0
/// followed by the mark and a whole pointer is a text: a list of ids never holds the mark, so its 0 stays an id.
std::optional<SearchItems> SplitItems(const uint32_t* items, int32_t count) {
  constexpr size_t kTextItems = HXAPI_SEARCH_TEXT_ITEMS;
  if (!items || count < 0) return std::nullopt;
  SearchItems split;
  for (std::span rest(items, static_cast<size_t>(count)); !rest.empty();) {
    if (rest.size() < kTextItems || rest[0] != 0 || rest[1] != HXAPI_SEARCH_TEXT_MARK) {
      split.sources.push_back({rest.front()});
      rest = rest.subspan(1);
      continue;
    }
    const char* text = nullptr;
    std::memcpy(&text, &rest[2], sizeof text);
    split.text = text ? text : "";
    rest = rest.subspan(kTextItems);
  }
  return split;
}

/// Runs `search(handle, start, end)`, and gives the host what it found.
template <typename Search>
int32_t SearchSpan(HXAPI_Handle handle, int32_t* start, int32_t* end, Search search) {
  if (!start || !end || *end < *start) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    return search(h, *start, *end) ? h.media().searchStore.GetSearchResult(start, end) : HXAPI_FAILED;
  });
}

}  // namespace

int32_t HXAPI_SearchMultiCamera(HXAPI_Handle handle, const uint32_t* items, int32_t count, int32_t* start,
                                int32_t* end) {
  return SearchSpan(handle, start, end, [&](Handle& h, int64_t from, int64_t to) {
    return h.SearchMultiCamera(SplitItems(items, count).value_or(SearchItems()), from, to, 0);
  });
}

int32_t HXAPI_SearchCamera(HXAPI_Handle handle, uint32_t camera, int32_t* start, int32_t* end) {
  return HXAPI_SearchCameraEx(handle, camera, start, end, 0);
}

int32_t HXAPI_SearchCameraEx(HXAPI_Handle handle, uint32_t camera, int32_t* start, int32_t* end, int32_t resolution) {
  return SearchSpan(handle, start, end, [&](Handle& h, int64_t from, int64_t to) {
    return h.SearchCamera(SourceId{camera}, from, to, resolution);
  });
}

int32_t HXAPI_SearchFrames(HXAPI_Handle handle, const HXAPI_SearchFrameRequest* requests, int32_t count) {
  if (!requests || count < 0) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) -> int32_t {
    std::vector<SearchFrameRequest> copies;
    for (const HXAPI_SearchFrameRequest& request : std::span(requests, static_cast<size_t>(count))) {
      if (request.count > 0 && !request.times) return HXAPI_FAILED;
      // The server takes a time in 32 bits: a wider one is refused, not cut to another.
      if (!std::all_of(request.times, request.times + request.count, IsWireTime)) return HXAPI_FAILED;
      copies.push_back({{request.cameraId}, {request.times, request.times + request.count}});
    }
    if (!h.media().searches.SearchFrames(std::move(copies))) return HXAPI_FAILED;
    return h.media().searchStore.GetSearchResult(nullptr, nullptr);
  });
}

int32_t HXAPI_SearchMetaData(HXAPI_Handle handle, const uint32_t* items, int32_t count, int32_t start, int32_t end) {
  return Try(handle, [&](Handle& h) {
    const std::optional<SearchItems> split = SplitItems(items, count);
    return split && start <= end && h.media().searches.SearchMetaData(*split, start, end);
  });
}

int32_t HXAPI_SearchInputTriggers(HXAPI_Handle handle, const uint32_t* ids, int32_t count, int32_t start, int32_t end) {
  return Try(handle, [&](Handle& h) {
    const auto list = CopySourceList(ids, count);
    return list && start <= end && h.media().searches.SearchInputTriggers(*list, start, end);
  });
}

int32_t HXAPI_SearchSoftTriggers(HXAPI_Handle handle, const uint32_t* ids, int32_t count, int32_t start, int32_t end) {
  return Try(handle, [&](Handle& h) {
    const auto list = CopySourceList(ids, count);
    return list && !list->empty() && start <= end && h.media().searches.SearchSoftTriggers(*list, start, end);
  });
}

int32_t HXAPI_SetTempfile(HXAPI_Handle handle, int32_t limit, const char* folder) {
  return Try(handle, [&](Handle& h) { return h.media().searchStore.file().SetDirectory(limit, folder ? folder : ""); });
}

int32_t HXAPI_SetFrame(HXAPI_Handle handle, uint32_t index) {
  const bool shown = Call(handle, false, [&](Handle& h) { return h.SetFrame(index); });
  return shown ? int32_t{HXAPI_OK} : int32_t{HXAPI_NO_SUCH_FRAME};
}

int32_t HXAPI_SetCompressedFrame(HXAPI_Handle handle, uint32_t index) {
  return Try(handle, [&](Handle& h) { return h.media().playback.SetCompressedFrame(index); });
}

int32_t HXAPI_SetAudioFrame(HXAPI_Handle handle, uint32_t index) {
  return Try(handle, [&](Handle& h) { return h.media().playback.SetAudioFrame(index); });
}

int32_t HXAPI_SetSerialFrame(HXAPI_Handle handle, uint32_t index) {
  return Try(handle, [&](Handle& h) { return h.media().playback.SetSerialFrame(index); });
}
