#pragma once

#include "core/audio_frame.h"
#include "core/bytes.h"
#include "decode/audio/g726_codec.h"

namespace hx {

/// Turns a host's mono, 16-bit, little-endian PCM into the frames of one talk-back stream.
class AudioEncoder {
 public:
  /// Starts a new stream. Returns false for AAC and for unknown codecs, after which Encode yields nothing.
  bool SetCodec(AudioCodec codec);

  /// One frame that holds every whole sample of `pcm`, which may have any alignment. Empty when there is no sample or
  /// the codec cannot be encoded.
  Bytes Encode(ByteView pcm);

  /// Ends the stream: the next frame of G.726 starts from the standard's initial state.
  void Close() { g726_.Reset(); }

 private:
  AudioCodec codec_ = AudioCodec::kULaw;
  G726Codec g726_;  ///< Talk-back is always at 32 kbit/s, whatever the input's own rate.
};

}  // namespace hx
