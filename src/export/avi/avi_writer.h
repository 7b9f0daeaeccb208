#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "export/avi/avi_headers.h"
#include "export/growing_file.h"

namespace hx {

/// Writes an AVI file: one video stream and at most one audio stream, their samples in the order of arrival.
/// Streams are created before the first sample, video first.
class CAviWriter {
 public:
  /// RIFF sizes and index offsets have 32 bits.
  static constexpr uint64_t kMaxFileSize = UINT32_MAX;
  /// The highest sample rate that CreateAudioStream takes.
  static constexpr uint32_t kMaxSampleRate = kAviMaxSampleRate;

  [[nodiscard]] bool Open(const std::string& path);
  [[nodiscard]] bool CreateVideoStream(const VideoFormat& format);
  [[nodiscard]] bool CreateAudioStream(const AudioFormat& format);

  /// A sample without a stream is dropped. False, with nothing changed, when the disk or the format has no room.
  /// G.726 arrives as audio inputs pack it, and is repacked.
  [[nodiscard]] bool WriteSample(SampleKind kind, ByteView data);

  /// Sets `rate / scale` frames a second. False without a video stream, or when either is 0.
  bool SetVideoRate(uint32_t rate, uint32_t scale);
  /// The sound begins this long after the first picture.
  void SetAudioDelay(uint32_t milliseconds) { audioDelayMs_ = milliseconds; }

  /// Writes the index and the final headers.
  bool Close();

 private:
  bool WriteProvisionalHeaders();
  Bytes Headers(uint64_t indexSize) const;
  void CountAudio(size_t bytes);

  GrowingFile file_;
  std::optional<AviStream> video_;
  std::optional<AudioFormat> audioFormat_;
  std::optional<AviStream> audio_;
  unsigned g726CodeSize_ = 0;  ///< 0 for other audio.
  uint64_t audioBytes_ = 0;
  uint32_t audioDelayMs_ = 0;
  uint64_t samplesSize_ = 0;
  Bytes index_;  // The chunk "idx1", with its header.
};

}  // namespace hx
