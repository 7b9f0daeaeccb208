#include "media/search/searches.h"

#include "connection/login.h"
#include "connection/services.h"
#include "connection/wait.h"
#include "control/serial/serial_profiles.h"
#include "control/triggers/soft_triggers.h"
#include "control/triggers/trigger_search.h"
#include "media/live/live_streams.h"
#include "media/search/search_progress.h"
#include "media/source_selection.h"
#include "model/sources/sources.h"
#include "model/storage/storage.h"
#include "platform/debug_log.h"
#include "users/second_reviewer.h"

namespace hx {

bool Searches::SearchMultiCamera(SearchItems items, int64_t start, int64_t end, int32_t resolution) {
  if (!CanWait()) return false;
  parts_.selection.requestedSources() = items.sources;
  return SearchSources(std::move(items), start, end, resolution, SearchType::kFrames);
}

bool Searches::SearchMetaData(SearchItems items, int64_t start, int64_t end) {
  return SearchSources(std::move(items), start, end, 0, SearchType::kCounts);
}

bool Searches::SearchFrames(std::vector<SearchFrameRequest> requests) {
  std::erase_if(requests, [&](const SearchFrameRequest& request) { return !IsSearchable(request.camera); });
  return StartSearch(SearchFrameList(std::move(requests)));
}

bool Searches::SearchInputTriggers(std::vector<SourceId> ids, int64_t start, int64_t end) {
  std::erase_if(ids, [&](SourceId id) { return !parts_.sources.IsInputTriggerValid(id); });
  return StartTriggerSearch(ids, [&] { return parts_.triggerSearch.SearchInputTriggers(start, end, ids); });
}

bool Searches::SearchSoftTriggers(std::vector<SourceId> ids, int64_t start, int64_t end) {
  // The table decides, whether or not the server announces the module that serves the triggers.
  std::erase_if(ids, [&](SourceId id) { return !parts_.softTriggers.IsSoftTriggerKnown(id); });
  return StartTriggerSearch(ids, [&] { return parts_.triggerSearch.SearchSoftTriggers(start, end, ids); });
}

bool Searches::IsSearchable(SourceId source) const {
  return parts_.sources.IsSourceValid(source, parts_.sources.GetPluginKind(source));
}

bool Searches::SearchSources(SearchItems items, int64_t start, int64_t end, int32_t resolution, SearchType type) {
  std::erase_if(items.sources, [&](SourceId source) { return !IsSearchable(source); });
  return StartSearch(SearchCameraList(std::move(items), start, end, resolution, type));
}

bool Searches::StartSearch(const ISearchCamera& search) {
  if (search.items().sources.empty()) {
    DebugLog("no search: the server's configuration has none of its cameras, audio inputs or serial ports");
    return false;
  }
  if (!CanWait()) return false;
  parts_.liveStreams.StopAllStreams();
  const SearchCapabilities capabilities = Capabilities();
  if (!MaySearch()) return false;
  if (!search.IsSupported(capabilities)) {
    DebugLog("no search: the server searches neither by resolution nor for single frames");
    return false;
  }

  const SearchPending pending = PendingFor(search);
  if (pending.serialResults && !capabilities.pointOfSale) DebugLog("no search: the server cannot search serial ports");
  if ((pending.serialResults && !capabilities.pointOfSale) || !SendSearchRequest(search)) {
    parts_.progress.Cancel();
    return false;
  }
  const uint64_t epoch = parts_.services.connection.epoch();
  parts_.progress.Start(search, pending);
  for (const SourceId source : search.items().sources) parts_.selection.Activate(source);
  if (sourcesListener_) sourcesListener_();
  // Texts come inside the results, so their store cannot wait for those.
  if (pending.serialResults) parts_.progress.OnSearchBegin();

  if (WaitForSearchReply()) return true;
  GiveUp(search, parts_.services.connection.epoch() == epoch);
  return false;
}

bool Searches::StartTriggerSearch(const std::vector<SourceId>& ids, const std::function<bool()>& send) {
  const bool waits = !parts_.services.nonBlocking;
  if (waits && !CanWait()) return false;
  if (ids.empty()) {
    DebugLog("no search: none of its ids names a trigger of the server's configuration");
    parts_.progress.ResetSearchState();
    return false;
  }
  if (!MaySearch() || !send()) return false;
  parts_.progress.StartTriggerSearch();
  return !waits || WaitForSearchReply();
}

bool Searches::CanWait() const {
  if (!parts_.services.connection.isReceiving()) return true;
  DebugLog("no search: a packet is being handled, so it cannot wait for the answer");
  return false;
}

bool Searches::MaySearch() const {
  if (!parts_.services.rights.Allows(HXAPI_PRIVILEGE_ALLOW_SEARCH)) {
    DebugLog("no search: the user lacks HXAPI_PRIVILEGE_ALLOW_SEARCH");
    return false;
  }
  if (parts_.secondReviewer.IsSecondReviewerRequired(SecondReviewer::Activity::kSearch)) {
    DebugLog("no search: the server wants a second reviewer");
    return false;
  }
  return true;
}

SearchCapabilities Searches::Capabilities() const {
  return {.byResolution = parts_.storage.canSearchByResolution(),
          .frameLists = parts_.storage.canSearchFrameLists(),
          .pointOfSale = parts_.serialProfiles.searchSupported()};
}

SearchPending Searches::PendingFor(const ISearchCamera& search) const {
  SourceKind kinds = SourceKind::kNone;
  for (const SourceId source : search.items().sources) kinds = kinds | parts_.sources.GetPluginKind(source);
  const bool hasMedia = Includes(kinds, SourceKind::kVideo | SourceKind::kAudio);
  return {.mediaResults = hasMedia,
          .frames = hasMedia && search.GetFlags() != SearchType::kCounts,
          .serialResults = Includes(kinds, SourceKind::kSerialPort)};
}

bool Searches::SendSearchRequest(const ISearchCamera& search) {
  return parts_.services.requests.SendRequest(packet::kQuery, BuildSearchDocument(search, parts_.sources), "search");
}

bool Searches::WaitForSearchReply() {
  CConnection& connection = parts_.services.connection;
  const uint64_t epoch = connection.epoch();
  SelectUntil(connection, parts_.login.timeoutMs(),
              [&] { return parts_.progress.answered() || connection.epoch() != epoch; });
  return parts_.progress.answered();
}

void Searches::GiveUp(const ISearchCamera& search, bool isSameConnection) {
  if (isSameConnection) {
    DebugLog("search: no answer within %llu ms", static_cast<unsigned long long>(parts_.login.timeoutMs()));
  } else {
    DebugLog("search: the connection closed before the server answered");
  }
  parts_.progress.Cancel();
  // A search of no time at all makes the server drop the one that it is working on.
  if (isSameConnection) SendSearchRequest(SearchCameraList({search.items().sources}, 0, 0, 0, search.GetFlags()));
  parts_.selection.DeactivateAll();
  parts_.selection.requestedSources().clear();
  // Last, since the host may answer it with another search.
  parts_.services.events.NotifyCode(HXAPI_EVENT_SEARCH_TIMED_OUT, 0);
}

}  // namespace hx
