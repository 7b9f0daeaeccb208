#pragma once

#include <span>

#include "media/current_audio.h"
#include "media/current_frame.h"
#include "media/decoders.h"
#include "media/export/exports.h"
#include "media/live/live_streams.h"
#include "media/live/live_video.h"
#include "media/live/stream_requests.h"
#include "media/live/talk_back.h"
#include "media/pictures/composites.h"
#include "media/pictures/pictures.h"
#include "media/playback/playback.h"
#include "media/search/search_progress.h"
#include "media/search/search_store.h"
#include "media/search/searches.h"
#include "media/source_selection.h"
#include "protocol/connection_impl.h"

namespace hx {

/// Every media domain of one handle, each wired to the few things that it needs. A domain comes after those it uses.
struct MediaData {
  Services& services;
  const Login& login;
  CData& data;

  // Shared by live video and playback
  SourceSelection selection{};
  Decoders decoders{};
  CurrentFrame currentFrame{services.events};
  CurrentAudio currentAudio{data.devices, services.events};

  // Live streams
  StreamRequests streamRequests{data.sources, data.cameras, data.devices, services.requests};
  LiveStreams liveStreams{services.rights, data.secondReviewer, streamRequests, selection, decoders};
  LiveVideo liveVideo{data.cameras, selection, decoders};
  TalkBack talkBack{data.devices, services.requests};

  // Search and playback
  SearchStore searchStore{};
  SearchProgress searchProgress{searchStore, currentFrame, services.events};
  Searches searches{{services, login, data.secondReviewer, data.sources, data.storage, data.serialProfiles,
                     data.softTriggers, data.triggerSearch, liveStreams, selection, searchProgress}};
  Playback playback{{searchStore, data.cameras, selection, decoders, currentFrame, currentAudio, services.events}};

  // Pictures
  CameraViews views{data.cameras, data.digitalPtzCameras, decoders};
  Pictures pictures{views, services.rights};
  Composites composites{views, decoders, services.rights};

  // Export
  Exports exports{{services.rights, data.secondReviewer, selection, data.sources, data.cameras, data.devices,
                   data.digitalPtzSettings, data.time, services.requests, searchStore, data.audits}};
};

/// The media layer of a handle: it owns the media domains, and routes each frame and each choice of sources to those
/// that it concerns.
class CMediaConnection : public CConnectionImpl {
 public:
  MediaData& media() { return media_; }

  /// Replaces all streams by those of `sources`, which must not be a list of the selection itself. Returns whether any
  /// is streamed.
  virtual bool StreamCamera(std::span<const SourceId> sources);
  virtual bool StreamAddCamera(SourceId source);
  virtual void StreamDelCamera(SourceId source, bool dropRequested);

  /// Both return whether the server answered.
  virtual bool SearchCamera(SourceId camera, int64_t start, int64_t end, int32_t resolution);
  virtual bool SearchMultiCamera(const SearchItems& items, int64_t start, int64_t end, int32_t resolution);
  /// Returns whether there is such a frame. Its event may have emptied the store since.
  virtual bool SetFrame(uint32_t index);

 protected:
  CMediaConnection();
  ~CMediaConnection() override;

  bool OnMediaPacket(bool isLive, ByteView header, ByteView data) override;
  SearchListener& searchListener() override { return media_.searchProgress; }
  void OnClosed() override;

 private:
  void OnLiveVideoFrame(const MediaFrame& frame);
  void OnLiveAudioFrame(const MediaFrame& frame);
  void OnSearchFrame(const MediaFrame& frame);
  SourceId SourceOf(const MediaFrame& frame);

  MediaData media_{services(), login(), data()};
};

}  // namespace hx
