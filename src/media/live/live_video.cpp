#include "media/live/live_video.h"

#include "media/decoders.h"
#include "media/source_selection.h"
#include "model/devices/cameras.h"

namespace hx {

std::optional<FrameInfo> LiveVideo::Take(const MediaFrame& frame) {
  const std::optional<SourceId> camera = cameras_.FindOnStream(frame.header.streamId);
  if (!camera || !selection_.IsActive(*camera)) return std::nullopt;

  FrameInfo info = MakeFrameInfo(*camera, frame.header);
  if (decompressionEnabled_) {
    info.hasPicture = Decode(*camera, frame);
  } else if (CDecompressor* decoder = decoders_.Find(*camera); decoder && decoder->IsOpen()) {
    decoder->Release();
  }
  return info;
}

bool LiveVideo::Decode(SourceId camera, const MediaFrame& frame) {
  CDecompressor& decoder = decoders_.GetDecompressor(camera);
  // Only a key frame can start a decoder, so a change of the camera's settings also waits for one.
  if (frame.isKeyFrame()) {
    const CameraRecord& record = *cameras_.Find(camera);
    decoder.SetDeblocking(record.deblock);
    decoder.Open(record.standard, {record.width, record.height});
  }
  if (!decoder.IsOpen()) return false;
  // An empty frame would drain the decoder, which then shows nothing right until the next key frame.
  if (!frame.data.empty()) decoder.Decompress(frame.data);
  decoders_.SetPictureNumber(camera, liveFrameCounter_++);
  decoders_.SetLastShownCamera(camera);
  return decoder.HasPicture();
}

}  // namespace hx
