#pragma once

#include "core/audio_frame.h"
#include "core/bytes.h"
#include "decode/audio/g726_codec.h"

namespace hx {

/// Turns a host's mono, 16-bit, little-endian PCM into the frames of one talk-back stream.
class AudioEncoder {
 public:
  /// Starts a new stream. G.726 is encoded at `bitRate` (see G726CodeSize), the rate at which the input's own frames
  /// are read. Returns false for AAC and for unknown codecs, after which Encode yields nothing.
  bool SetCodec(AudioCodec codec, uint32_t bitRate);
  /// Whether SetCodec(codec, bitRate) would start a stream of another form.
  bool Differs(AudioCodec codec, uint32_t bitRate) const { return codec != codec_ || bitRate != bitRate_; }

  /// One frame that holds every whole sample of `pcm`, which may have any alignment. Empty when there is no sample or
  /// the codec cannot be encoded.
  Bytes Encode(ByteView pcm);

  /// Ends the stream: the next frame of G.726 starts from the standard's initial state.
  void Close() { g726_.Reset(); }

 private:
  AudioCodec codec_ = AudioCodec::kULaw;
  uint32_t bitRate_ = 0;
  G726Codec g726_;
};

}  // namespace hx
