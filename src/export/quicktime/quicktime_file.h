#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/growing_file.h"
#include "export/quicktime/movie.h"

namespace hx {

/// Writes a QuickTime movie in one pass, without re-encoding. The file is a data atom, whose size is right after every
/// sample, and then the movie atom, which Finish adds. Tracks are added before the first sample.
class QuickTimeFile {
 public:
  [[nodiscard]] bool Open(const std::string& path);

  /// Begins the data atom. A style that has text adds a text track.
  [[nodiscard]] bool AddVideoTrack(const VideoFormat& format,
                                   const quicktime::ITextOverlayInfo& style = quicktime::NoTextOverlayStyle(),
                                   quicktime::AnnouncedLength announced = {});
  /// The sound description has 16 bits for the rate.
  static constexpr uint32_t kMaxSampleRate = UINT16_MAX;

  /// A movie describes G.711 u-law, IMA ADPCM and AAC, up to kMaxSampleRate. False for other sound, G.726 among it,
  /// which gets no track.
  bool AddAudioTrack(const AudioFormat& format);

  // A sample without a track is dropped. After a failure the movie is as it was.
  [[nodiscard]] bool AddSample(SampleKind kind, ByteView data);
  [[nodiscard]] bool AddTextSample(std::string_view text);

  /// Writes the movie atom and closes the file, whatever fails. An interval of 0 stands for one frame a second. The
  /// sound begins `soundDelayMs` after the first picture.
  bool Finish(uint32_t frameIntervalMs, uint32_t soundDelayMs = 0);

 private:
  bool AddVideoSample(bool key, ByteView data);
  /// `headersSize` is what the sample adds to the sample description.
  bool Append(quicktime::Samples& samples, ByteView prefix, ByteView data, size_t headersSize = 0);

  GrowingFile file_;
  quicktime::Movie movie_;
};

}  // namespace hx
