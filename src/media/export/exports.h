#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/export_writer.h"
#include "media/export/export_paths.h"
#include "media/media_frame.h"
#include "model/sources/source_ids.h"

namespace hx {

struct AudioInputRecord;
class Audits;
class Cameras;
class Devices;
class DigitalPTZSettings;
class RequestSender;
class Rights;
class SearchStore;
class SecondReviewer;
class ServerTime;
class SourceSelection;
class Sources;

/// Writes the frames of the streams that the handle receives to files, as they arrive: armed by the host, it takes its
/// sources from the next stream set or search, begins each file at a key frame, and audits what it wrote at the end.
class Exports {
 public:
  /// All of these must outlive this object.
  struct Parts {
    const Rights& rights;
    const SecondReviewer& secondReviewer;
    const SourceSelection& selection;
    const Sources& sources;
    const Cameras& cameras;
    const Devices& devices;
    const DigitalPTZSettings& digitalPtz;
    const ServerTime& time;
    const RequestSender& requests;
    const SearchStore& store;
    Audits& audits;
  };

  explicit Exports(const Parts& parts) : parts_(parts) {}
  Exports(const Exports&) = delete;
  Exports& operator=(const Exports&) = delete;
  /// Completes the files of an export that is running, without auditing it.
  ~Exports();

  /// HXAPI_Export's result. `name` may be null.
  int32_t Export(const char* name, uint32_t type);
  /// Completes the files, audits each source that was written, and disarms. Nothing happens unless armed.
  void EndExport();
  /// HXAPI_EndExport's result: EndExport, then whether this export or one that ended since the last call failed.
  int32_t EndExportForHost();

  /// What gave the export its sources.
  enum class Origin { kNone, kStreamSet, kSearch };

  /// A stream set or a search has made its sources the active ones. An export that has written ends; one that
  /// has not takes them as its sources, and from then on only frames of their kind, live or searched: the frames of a
  /// stream set that were on their way when a search began are not the search's. One that the user may not make now
  /// ends as failed.
  void OnSourcesChanged(Origin origin);
  /// Takes any frame of a stream set or search. One that cannot be written ends the export.
  void OnFrame(const MediaFrame& frame);
  /// The search has sent all that it found: an export of its frames ends, one of a stream set goes on.
  void OnSearchComplete();
  /// The connection has closed. An export that has begun a file ends, unable to tell the server, whose sources it
  /// names; one that has not waits for the sources of the next connection's first stream set or search.
  void OnClosed();

  bool isArmed() const { return type_ != kNoExport; }

 private:
  struct Time {
    int64_t seconds = 0;
    uint16_t milliseconds = 0;
  };

  /// A source of the export.
  struct ExportSource {
    SourceId source;
    SourceKind kind = SourceKind::kNone;
    std::optional<uint8_t> slot;  ///< In the container.
    /// The codec number that the camera's output was begun with: its track cannot describe another.
    std::optional<int32_t> codec;
    /// The format that the output of an audio input was begun with: its track cannot describe another.
    std::optional<AudioFormat> sound;
    /// The camera changed its codec: nothing more of it, or of the audio paired with it, is written. Or the audio
    /// input changed its codec or rate: nothing more of its sound is written.
    bool stopped = false;
    SourceId pairedAudio;                  ///< Of a camera in an AVI file or movie.
    std::optional<size_t> camera;          ///< Of paired audio: the source whose writer it shares.
    std::unique_ptr<ExportWriter> writer;  ///< Of a camera in an AVI file or movie.
    std::string path;                      ///< Of that writer's file.
    /// The container's start, or the first frame written.
    Time first;
    /// Of the last frame written; set once one is.
    std::optional<Time> last;
  };

  /// HXAPI_EXPORT_NOT_ALLOWED or HXAPI_EXPORT_NEEDS_REVIEWER when the user may not export now, else 0.
  int32_t Refusal() const;
  ExportSource* Find(SourceId source);
  /// The camera among the sources that sent the frame, or null.
  ExportSource* CameraOf(const MediaFrame& frame);
  void Register(uint32_t streamId, const ExportSource& source);
  /// Every stream on which a search sends the source's frames.
  void RegisterSearchStreams(const ExportSource& source);

  bool WriteContainerFrame(const MediaFrame& frame);
  void BeginContainer(const MediaFrame& frame);
  void WriteSideFile();
  PsStreams ContainerStreams(const MediaFrame& frame);

  bool WriteCameraFrame(const MediaFrame& frame);
  void BeginCamera(const MediaFrame& frame);

  struct CameraFormat {
    int32_t codec;
    VideoFormat video;
  };
  /// What the camera sends at the frame's time: as its search range says (of several, the frame's stream's), or else
  /// its record. The frame may be another source's.
  std::optional<CameraFormat> GetExportVideoFormat(SourceId camera, const MediaFrame& frame) const;
  /// At a key frame of a camera whose output has begun: whether its codec is still the one its track describes. When
  /// it is not, the camera's output is stopped there and the export reports it. Other frames and sound pass.
  bool KeepsItsCodec(const MediaFrame& frame, ExportSource& camera);
  /// At a frame of a source: unless it is an audio input whose output has begun, true. Else whether the input still
  /// sends sound in the codec and at the rate that its track describes; when it does not, its sound is stopped there
  /// and the export reports it.
  bool KeepsItsSound(ExportSource& input);
  /// Notes sources that the container has no slot for.
  void FailLeftOut(const std::vector<SourceId>& leftOut);
  /// Notes an audio input whose rate or frame size the file's headers cannot state, and which it leaves out.
  void FailUnstated(SourceId id, const AudioInputRecord& input);

  /// Hands a frame of the source to the writer of `path`, and notes what came of it. False when it failed.
  bool Pass(const MediaFrame& frame, ExportSource& source, ExportWriter& writer, const std::string& path);
  /// Notes what could not be done to a file, and why: errno when it is not 0.
  void Fail(const char* what, const std::string& path);
  /// Writes a debug line, unless this export has written the same one already.
  void Tell(const std::string& line);

  /// Completes every file, and returns the sources that were written, in the order of their first streams.
  std::vector<const ExportSource*> Finish();

  Parts parts_;
  uint32_t type_ = kNoExport;
  ExportPaths paths_;
  std::vector<ExportSource> sources_;
  size_t videoCount_ = 0;
  Origin origin_ = Origin::kNone;
  /// The streams whose frames are written, with the index of their source.
  std::map<uint32_t, size_t> streams_;
  /// The container's video streams that have had their first key frame.
  std::set<uint32_t> started_;
  std::unique_ptr<ExportWriter> container_;
  /// Since the host last ended an export.
  bool failed_ = false;
  /// The debug lines of this export.
  std::set<std::string> told_;
};

}  // namespace hx
