#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "media/search/search_request.h"
#include "protocol/search_listener.h"

namespace hx {

class LiveStreams;
class Login;
class SearchProgress;
class SecondReviewer;
class SerialProfiles;
class SoftTriggers;
struct Services;
class SourceSelection;
class Sources;
class Storage;
class TriggerSearch;

/// Starts searches: it screens their sources, tests the rights, sends the request and waits for the answer. Each
/// returns whether the server answered. One that would wait while a packet is being handled fails and changes nothing.
class Searches {
 public:
  /// All of these must outlive this object.
  struct Parts {
    Services& services;
    const Login& login;
    const SecondReviewer& secondReviewer;
    const Sources& sources;
    const Storage& storage;
    const SerialProfiles& serialProfiles;
    const SoftTriggers& softTriggers;
    TriggerSearch& triggerSearch;
    LiveStreams& liveStreams;
    SourceSelection& selection;
    SearchProgress& progress;
  };

  explicit Searches(const Parts& parts) : parts_(parts) {}

  /// `listener` runs when a search has made its sources the active ones, before any of its answer is read.
  void SetSourcesListener(std::function<void()> listener) { sourcesListener_ = std::move(listener); }

  bool SearchMultiCamera(SearchItems items, int64_t start, int64_t end, int32_t resolution);
  bool SearchMetaData(SearchItems items, int64_t start, int64_t end);
  bool SearchFrames(std::vector<SearchFrameRequest> requests);

  // On a non-blocking handle these two return whether the request was queued.
  bool SearchInputTriggers(std::vector<SourceId> ids, int64_t start, int64_t end);
  bool SearchSoftTriggers(std::vector<SourceId> ids, int64_t start, int64_t end);

 private:
  bool IsSearchable(SourceId source) const;
  bool SearchSources(SearchItems items, int64_t start, int64_t end, int32_t resolution, SearchType type);
  bool StartSearch(const ISearchCamera& search);
  bool StartTriggerSearch(const std::vector<SourceId>& ids, const std::function<bool()>& send);

  bool CanWait() const;
  bool MaySearch() const;
  SearchCapabilities Capabilities() const;
  SearchPending PendingFor(const ISearchCamera& search) const;
  bool SendSearchRequest(const ISearchCamera& search);
  bool WaitForSearchReply();
  void GiveUp(const ISearchCamera& search, bool isSameConnection);

  Parts parts_;
  std::function<void()> sourcesListener_;
};

}  // namespace hx
