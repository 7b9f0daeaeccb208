#include "media/media_connection.h"

namespace hx {

CMediaConnection::CMediaConnection() { data().devicesParser.AddListener(media_.currentAudio); }

CMediaConnection::~CMediaConnection() = default;

bool CMediaConnection::StreamCamera(std::span<const SourceId> sources) {
  media_.liveStreams.StopAllStreams();
  if (!media_.liveStreams.StartStreams(sources)) return false;
  return !media_.selection.activeSources().empty();
}

bool CMediaConnection::StreamAddCamera(SourceId source) { return media_.liveStreams.StreamAddCamera(source); }

void CMediaConnection::StreamDelCamera(SourceId source, bool dropRequested) {
  media_.liveStreams.StreamDelCamera(source, dropRequested);
}

bool CMediaConnection::OnMediaPacket(bool isLive, ByteView header, ByteView data) {
  const MediaFrame frame{isLive, LoadLe<MediaFrameHeader>(header.data()), data};
  switch (frame.header.frameType) {
    case HXAPI_FRAME_DATA:
      events().Notify(HXAPI_EVENT_DATA_FRAME, SourceOf(frame).value, data.data(), data.size());
      break;
    case HXAPI_FRAME_AUDIO:
      if (isLive) OnLiveAudioFrame(frame);
      break;
    default:
      if (isLive) OnLiveVideoFrame(frame);
      break;
  }
  return true;
}

void CMediaConnection::OnLiveVideoFrame(const MediaFrame& frame) {
  const std::optional<FrameInfo> info = media_.liveVideo.Take(frame);
  if (!info) return;
  media_.currentFrame.Deliver(HXAPI_EVENT_LIVE_FRAME, frame.data.empty(), *info, frame.data);
}

void CMediaConnection::OnLiveAudioFrame(const MediaFrame& frame) {
  const SourceId source = SourceOf(frame);
  if (source.value == 0) return;
  media_.currentAudio.DeliverLiveAudio(MakeFrameInfo(source, frame.header), frame.data);
}

SourceId CMediaConnection::SourceOf(const MediaFrame& frame) {
  return data().cameras.GetSourceIdForStream(frame.header.streamId);
}

}  // namespace hx
