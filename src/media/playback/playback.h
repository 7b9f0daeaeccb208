#pragma once

#include <cstdint>
#include <map>

#include "core/buffer.h"
#include "core/event_sink.h"
#include "media/playback/track_cursor.h"

namespace hx {

class Cameras;
class CurrentAudio;
class CurrentFrame;
class Decoders;
struct SearchFrameRecord;
class SourceSelection;

/// Plays stored frames by their index. Each operation returns false, without an event, when there is no such frame.
class Playback {
 public:
  /// All of these must outlive this object.
  struct Parts {
    const SearchStore& store;
    const Cameras& cameras;
    const SourceSelection& selection;
    Decoders& decoders;
    CurrentFrame& currentFrame;
    CurrentAudio& currentAudio;
    const EventSink& events;
  };

  explicit Playback(const Parts& parts) : parts_(parts) {}

  /// Brings the decoder of every active camera to the picture that it had at this frame.
  bool SetFrame(uint32_t index);
  bool SetCompressedFrame(uint32_t index);
  /// Also false for an empty frame, and when its source is no audio input.
  bool SetAudioFrame(uint32_t index);
  bool SetSerialFrame(uint32_t index);

 private:
  bool HasVideoFrame(uint32_t index) const;
  void ShowCamera(SourceId camera, uint32_t index);
  /// The frame and so many zeros; empty when it cannot be read. It is a copy, since its event may play another frame.
  Bytes ReadBack(const SearchFrameRecord& record, size_t zeros) const;

  Parts parts_;
  std::map<SourceId, TrackCursor> cursors_;
  uint64_t storeGeneration_ = 0;
  Buffer buffer_;
};

}  // namespace hx
