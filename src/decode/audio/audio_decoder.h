#pragma once

#include <memory>
#include <optional>
#include <span>

#include "core/audio_frame.h"
#include "core/bytes.h"
#include "decode/audio/g726_codec.h"

namespace hx {

class AacDecoder;

/// Turns the frames of one audio input into mono, 16-bit PCM. AAC and G.726 carry state from frame to frame.
class AudioDecoder {
 public:
  AudioDecoder();
  AudioDecoder(AudioDecoder&&) noexcept;
  AudioDecoder& operator=(AudioDecoder&&) noexcept;
  ~AudioDecoder();

  /// Starts a new stream. Fails, and is then closed, for an unknown codec and for AAC without libavcodec.
  bool Open(AudioCodec codec, uint32_t sampleRate, uint32_t bitRate);
  /// Goes on with the open stream when it has these settings, else opens a new one.
  bool Reopen(AudioCodec codec, uint32_t sampleRate, uint32_t bitRate);
  void Close();

  /// Returns the samples written. Nothing, with `pcm` untouched, for a malformed frame, too little room or a closed
  /// decoder.
  std::optional<size_t> Decode(std::span<int16_t> pcm, ByteView frame);

 private:
  struct Format {
    AudioCodec codec;
    uint32_t sampleRate;
    uint32_t bitRate;
    bool operator==(const Format&) const = default;
  };

  std::optional<Format> format_;
  std::unique_ptr<AacDecoder> aac_;
  G726Codec g726_;
};

}  // namespace hx
