#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "export/container/ps_records.h"
#include "export/media_format.h"

namespace hx {

/// A frame as the server sent it.
struct ExportFrame {
  uint8_t slot = 0;  ///< From PsStreams. Only the container looks at it.
  uint8_t type = 0;  ///< 0 audio, 1 a key frame, anything else another video frame.
  uint8_t info = 0;
  uint32_t seconds = 0;
  uint16_t milliseconds = 0;
  ByteView data;
};

enum class WriteResult {
  kWritten,
  /// The output has no place for such a frame, such as sound in a movie that cannot describe it.
  kDropped,
  /// The frame was refused or found no room. The output is then as it was, and can still be finished.
  kFailed,
};

/// One output of an export. Destroying it finishes it.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;

  [[nodiscard]] virtual WriteResult Write(const ExportFrame& frame) = 0;

  /// Completes and closes the output, and tells whether it could. The room for that was set aside with each frame.
  virtual bool Finish() = 0;
};

// Each gives null when the output cannot be begun.

/// A recording container: the data file `path` and its index file. Frames are stored unchanged.
std::unique_ptr<ExportWriter> OpenContainer(const std::string& path, const PsStreams& streams);

// One camera, with the audio paired to it. The video plays at the most frequent interval between its frames, and audio
// frames lose their transport header.

std::unique_ptr<ExportWriter> OpenAvi(const std::string& path, const VideoFormat& video,
                                      const std::optional<AudioFormat>& audio);
std::unique_ptr<ExportWriter> OpenMovie(const std::string& path, const VideoFormat& video,
                                        const std::optional<AudioFormat>& audio);

/// Whether the headers of an AVI file or a movie can state the sound's rate. Others open without it.
bool AviStatesRate(const AudioFormat& audio);
bool MovieStatesRate(const AudioFormat& audio);

/// The FourCC for a camera's codec number.
FourCc ExportFourCc(int32_t codecNumber);

}  // namespace hx
