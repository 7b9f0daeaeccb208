#include "media/media_connection.h"

namespace hx {

CMediaConnection::CMediaConnection() {
  data().devicesParser.AddListener(media_.currentAudio);
  data().devicesParser.AddListener(media_.talkBack);
  media_.streamRequests.SetSerialStreams([this](SourceId port) { return data().serialPorts.StreamOf(port); });
  media_.searches.SetSourcesListener([this] { media_.exports.OnSourcesChanged(Exports::Origin::kSearch); });
}

CMediaConnection::~CMediaConnection() = default;

bool CMediaConnection::StreamCamera(std::span<const SourceId> sources) {
  media_.liveStreams.StopAllStreams();
  if (!media_.liveStreams.StartStreams(sources)) return false;
  media_.exports.OnSourcesChanged(Exports::Origin::kStreamSet);
  return !media_.selection.activeSources().empty();
}

bool CMediaConnection::StreamAddCamera(SourceId source) { return media_.liveStreams.StreamAddCamera(source); }

void CMediaConnection::StreamDelCamera(SourceId source, bool dropRequested) {
  media_.liveStreams.StreamDelCamera(source, dropRequested);
}

bool CMediaConnection::SearchCamera(SourceId camera, int64_t start, int64_t end, int32_t resolution) {
  return media_.searches.SearchMultiCamera({{camera}}, start, end, resolution);
}

bool CMediaConnection::SearchMultiCamera(const SearchItems& items, int64_t start, int64_t end, int32_t resolution) {
  return media_.searches.SearchMultiCamera(items, start, end, resolution);
}

bool CMediaConnection::SetFrame(uint32_t index) { return media_.playback.SetFrame(index); }

void CMediaConnection::OnClosed() {
  CConnectionImpl::OnClosed();
  media_.searchProgress.Cancel();
  media_.exports.OnClosed();
  media_.liveStreams.OnClosed();
  // A camera's picture came from this server: another one may give the same id to a camera that it has not yet sent.
  // Playback decodes its pictures again from the stored frames.
  media_.decoders.Clear();
}

bool CMediaConnection::OnMediaPacket(bool isLive, ByteView header, ByteView data) {
  const MediaFrame frame{isLive, LoadLe<MediaFrameHeader>(header.data()), data};
  if (frame.header.frameType == HXAPI_FRAME_DATA) {
    events().Notify(HXAPI_EVENT_DATA_FRAME, SourceOf(frame).value, data.data(), data.size());
  } else if (!isLive) {
    OnSearchFrame(frame);
  } else if (frame.header.frameType == HXAPI_FRAME_AUDIO) {
    OnLiveAudioFrame(frame);
  } else {
    OnLiveVideoFrame(frame);
  }
  return true;
}

void CMediaConnection::OnLiveVideoFrame(const MediaFrame& frame) {
  media_.searchProgress.ResetSearchState();
  const std::optional<FrameInfo> info = media_.liveVideo.Take(frame);
  if (!info) return;
  media_.exports.OnFrame(frame);
  media_.currentFrame.Deliver(HXAPI_EVENT_LIVE_FRAME, frame.data.empty(), *info, frame.data);
}

void CMediaConnection::OnLiveAudioFrame(const MediaFrame& frame) {
  const SourceId source = SourceOf(frame);
  if (source.value == 0) return;
  // Written before its event, as video is, so that a host that ends the export there has this frame in the file.
  media_.exports.OnFrame(frame);
  media_.currentAudio.DeliverLiveAudio(MakeFrameInfo(source, frame.header), frame.data);
}

void CMediaConnection::OnSearchFrame(const MediaFrame& frame) {
  const std::optional<FrameInfo> info = media_.searchProgress.StoreFrame(frame);
  media_.exports.OnFrame(frame);
  // Nothing more of the search will come for the export.
  if (media_.searchProgress.IsSearchComplete(frame.header)) media_.exports.OnSearchComplete();
  if (info) media_.searchProgress.AnnounceFrame(frame, *info);
  media_.searchProgress.EndIfLastFrame(frame);
}

SourceId CMediaConnection::SourceOf(const MediaFrame& frame) {
  return data().cameras.GetSourceIdForStream(frame.header.streamId);
}

}  // namespace hx
