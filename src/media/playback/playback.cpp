/*
 * Replays stored search frames by index. SetFrame moves the decoder of each active camera through
 * its TrackCursor, then records the chosen frame and tells the host. The compressed, audio and
 * serial variants leave the decoders alone and hand over data read back from the store's file.
 * Cursors and decoders hold state that belongs to one generation of the store, so both are dropped
 * when it changes.
 */
#include "media/playback/playback.h"

#include <hxapi/search.h>

#include "media/current_audio.h"
#include "media/current_frame.h"
#include "media/decoders.h"
#include "media/search/search_store.h"
#include "media/source_selection.h"
#include "model/devices/cameras.h"

namespace hx {
namespace {

/// The zeros behind a compressed frame, for a host's decoder that reads ahead.
constexpr size_t kFramePadding = 4;

}  // namespace

bool Playback::SetFrame(uint32_t index) {
  if (!HasVideoFrame(index)) return false;
  // Positions kept by the cursors mean nothing in a store with other contents, so this must happen
  // before a camera is shown.
  if (storeGeneration_ != parts_.store.generation()) {
    storeGeneration_ = parts_.store.generation();
    parts_.decoders.Clear();
    cursors_.clear();
  }
  for (const SourceId source : parts_.selection.activeSources()) ShowCamera(source, index);
  // The other cameras may have moved too, but the frame that the host chose is this camera's.
  const SourceId chosen = parts_.store.video()[index].source;
  // An inactive camera was not brought to this frame above, so it must not become the last one
  // shown.
  if (parts_.selection.IsActive(chosen)) parts_.decoders.SetLastShownCamera(chosen);
  parts_.currentFrame.SetChosenIndex(index);
  // Sent last, so that a host that reacts to the event finds the decoders and the chosen index
  // already updated.
  parts_.events.NotifyRecord(HXAPI_EVENT_PLAYBACK_FRAME, HXAPI_PLAYBACK_DECODED,
                             parts_.store.video()[index].ToFrameInfo());
  return true;
}

void Playback::ShowCamera(SourceId camera, uint32_t index) {
  Decoders& decoders = parts_.decoders;
  const VideoTrack* track = parts_.store.FindTrack(camera);
  const std::optional<uint32_t> position = track ? track->LatestFrame(index) : std::nullopt;
  if (!position) {
    // With no frame of this camera up to the index there is no picture to show, and one left from
    // a later position would be wrong.
    if (decoders.Find(camera)) decoders.Remove(camera);
    return;
  }

  // The cursor describes what its decoder has been fed, so the two must be reset together. A fresh
  // cursor has no run, which makes DecodeUpTo release the decoder and start again.
  TrackCursor& cursor = cursors_[camera];
  // The decoder has been removed since the cursor last moved.
  if (!decoders.pictureNumber(camera)) cursor = TrackCursor();
  CDecompressor& decoder = decoders.GetDecompressor(camera);
  if (const CameraRecord* record = parts_.cameras.Find(camera)) decoder.SetDeblocking(record->deblock);
  cursor.DecodeUpTo({parts_.store, *track, decoder, buffer_}, *position);
  // The cursor counts positions within the camera's track, while picture numbers are indexes into
  // the whole store, hence the conversion.
  decoders.SetPictureNumber(camera, track->IndexAt(*position));
}

bool Playback::SetCompressedFrame(uint32_t index) {
  if (!HasVideoFrame(index)) return false;
  const SearchFrameRecord& record = parts_.store.video()[index];
  parts_.currentFrame.Deliver(HXAPI_EVENT_PLAYBACK_FRAME, HXAPI_PLAYBACK_COMPRESSED, record.ToFrameInfo(),
                              ReadBack(record, kFramePadding));
  return true;
}

bool Playback::SetAudioFrame(uint32_t index) {
  if (index >= parts_.store.audio().size() || parts_.store.ranges().all().empty()) return false;
  const SearchFrameRecord& record = parts_.store.audio()[index];
  const Bytes data = ReadBack(record, 0);
  // Empty data stands for an empty frame as well as a failed read, and neither reaches the audio
  // output.
  return !data.empty() && parts_.currentAudio.DeliverLiveAudio(record.ToFrameInfo(), data);
}

bool Playback::SetSerialFrame(uint32_t index) {
  if (index >= parts_.store.serial().size()) return false;
  const SearchFrameRecord& record = parts_.store.serial()[index];
  // The string adds the terminating null and owns the text during the event. The pointer is
  // invalid once this method returns.
  const std::string text(AsText(ReadBack(record, 0)));
  parts_.events.NotifyRecord(HXAPI_EVENT_SERIAL_TEXT, reinterpret_cast<intptr_t>(text.c_str()), record.ToFrameInfo());
  return true;
}

bool Playback::HasVideoFrame(uint32_t index) const {
  return index < parts_.store.video().size() && !parts_.store.ranges().all().empty();
}

Bytes Playback::ReadBack(const SearchFrameRecord& record, size_t zeros) const {
  Bytes data(record.length + zeros);
  // Only the front part is filled: a record of 100 bytes with 4 zeros gives 104 bytes, of which
  // the file supplies 100.
  if (!parts_.store.file().Read(ByteSpan(data).first(record.length), record.offset)) return {};
  return data;
}

}  // namespace hx
