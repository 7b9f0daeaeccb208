/*
 * Writes the frames of a stream set or a search into the files of an armed export. Export only
 * arms it; OnSourcesChanged then fixes the sources, and OnFrame opens the files at a key frame,
 * either one container for all sources or one file for each camera. streams_ leads from a stream
 * id to an index in sources_, so sources_ must keep its order while streams_ has entries.
 * EndExport completes the files and reports them to the server, and failed_ keeps any failure
 * until the host ends an export.
 */
#include "media/export/exports.h"

#include <hxapi/export.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "core/rights.h"
#include "export/container/export_package.h"
#include "media/export/side_file.h"
#include "media/search/search_store.h"
#include "media/source_selection.h"
#include "model/devices/cameras.h"
#include "model/devices/devices.h"
#include "model/sources/sources.h"
#include "platform/debug_log.h"
#include "platform/file.h"
#include "users/audit/audits.h"
#include "users/second_reviewer.h"

namespace hx {
namespace {

bool IsContainer(uint32_t type) { return type == kContainerExport || type == kPackageExport; }

// Both ends count, so two ranges that meet in one second both enclose it.
bool Encloses(const SearchRange& range, int64_t seconds) { return range.start <= seconds && seconds <= range.end; }

const char* WhyRefused(int32_t refusal) {
  return refusal == HXAPI_EXPORT_NOT_ALLOWED ? "the user lacks HXAPI_PRIVILEGE_EXPORT_VIDEO"
                                             : "the server wants a second reviewer";
}

AudioFormat FormatOf(const AudioInputRecord& input) {
  return {AudioCodec{input.codec}, input.bufferSamples, input.sampleRate, input.bitRate};
}

}  // namespace

// Completes the files but sends no audit record, unlike EndExport. An exception that left a
// destructor would end the process, so running out of memory is caught here.
Exports::~Exports() {
  try {
    Finish();
  } catch (const std::bad_alloc&) {
    DebugLog("no memory to finish an export");
  }
}

// Gives the first reason that applies: a user without the right is told so even when a reviewer is
// wanted too.
int32_t Exports::Refusal() const {
  if (!parts_.rights.Allows(HXAPI_PRIVILEGE_EXPORT_VIDEO)) return HXAPI_EXPORT_NOT_ALLOWED;
  if (parts_.secondReviewer.IsSecondReviewerRequired(SecondReviewer::Activity::kExport)) {
    return HXAPI_EXPORT_NEEDS_REVIEWER;
  }
  return HXAPI_OK;
}

// A refused call returns before anything changes, so an export that is already armed goes on. With
// no origin set, the new export ignores frames until OnSourcesChanged names its sources.
int32_t Exports::Export(const char* name, uint32_t type) {
  if (!name) {
    DebugLog("no export: the name is NULL");
    return HXAPI_FAILED;
  }
  if (const int32_t refusal = Refusal()) {
    DebugLog("no export: %s", WhyRefused(refusal));
    return refusal;
  }
  // The files are made when the frames come, by when the host may have changed its working folder.
  ExportPaths paths = MakeExportPaths(AbsolutePath(name).value_or(name), type);
  // The earlier export is completed with its own paths, type and sources, so these are replaced
  // only after it has ended.
  EndExport();
  paths_ = std::move(paths);
  type_ = type;
  sources_.clear();
  videoCount_ = 0;
  origin_ = Origin::kNone;
  told_.clear();
  return HXAPI_OK;
}

void Exports::EndExport() {
  if (!isArmed()) return;
  AuditRecord record = parts_.audits.NewRecord();
  // These pointers reach into sources_, which Finish leaves filled, so the record is made up
  // before anything changes that list.
  const std::vector<const ExportSource*> written = Finish();
  for (const ExportSource* source : written) {
    record.AuditExport(source->source, source->first.seconds, source->first.milliseconds, source->last->seconds,
                       source->last->milliseconds);
  }
  // Explains an empty result only when no other line has been logged for this export.
  if (written.empty() && told_.empty()) {
    DebugLog("the export to %.200s ends with no frame written: %s", paths_.data.c_str(),
             origin_ == Origin::kNone ? "no stream set or search gave it sources"
             : sources_.empty()       ? "its stream set or search named none of the server's cameras"
                                      : "no key frame of its cameras came before its end");
  }
  type_ = kNoExport;
  // An empty record means that no frame was written, so there is nothing to tell the server.
  if (record.empty() || parts_.audits.SendAuditDocument(record)) return;
  // The files are complete, but the server cannot be told of them, as after HXAPI_Close.
  failed_ = true;
  DebugLog("export: the server was not told of the export: its audit record could not be sent");
}

int32_t Exports::EndExportForHost() {
  EndExport();
  // Reading the flag clears it, so a failure is reported once. That includes one from an export
  // that ended by itself, at the end of a search for instance.
  return std::exchange(failed_, false) ? int32_t{HXAPI_EXPORT_FAILED} : int32_t{HXAPI_OK};
}

void Exports::OnSourcesChanged(Origin origin) {
  if (!isArmed()) return;
  // Once files have begun, new sources cannot join them, so the export ends. Before that, the new
  // selection simply replaces the old one.
  if (!streams_.empty() || container_) return EndExport();
  // Before a login every right is granted, so an export armed then is held to the user's rights only here.
  if (const int32_t refusal = Refusal()) {
    Tell(std::string("the export to ") + paths_.data + " ends before its first frame: " + WhyRefused(refusal));
    failed_ = true;
    return EndExport();
  }
  origin_ = origin;
  sources_.clear();
  videoCount_ = 0;
  for (const SourceId id : parts_.selection.activeSources()) {
    // A source that the selection names twice is taken once, which also keeps videoCount_ right
    // for the file names.
    if (Find(id)) continue;
    const SourceKind kind = parts_.sources.GetPluginKind(id);
    sources_.push_back({.source = id, .kind = kind});
    if (kind == SourceKind::kVideo) ++videoCount_;
  }
  // Only files of a single camera need the pairing; in a container each audio input has a slot of
  // its own.
  if (type_ != kAviExport && type_ != kMovieExport) return;
  // The n-th audio input goes with the n-th camera.
  auto camera = sources_.begin();
  for (ExportSource& audio : sources_) {
    if (audio.kind != SourceKind::kAudio) continue;
    // The search goes on behind the camera matched last, so no camera gets two inputs. With camera
    // 1, input 7, camera 2 and input 8 in this order, 7 goes with 1 and 8 with 2; a third input
    // would find no camera and end the loop.
    camera = std::find_if(camera, sources_.end(), [](const ExportSource& s) { return s.kind == SourceKind::kVideo; });
    if (camera == sources_.end()) break;
    (camera++)->pairedAudio = audio.source;
  }
}

void Exports::OnClosed() {
  if (!isArmed()) return;
  // An export that has not begun its files stays armed and waits for the next sources.
  if (!streams_.empty() || container_) return EndExport();
  origin_ = Origin::kNone;
  sources_.clear();
  videoCount_ = 0;
}

void Exports::OnFrame(const MediaFrame& frame) {
  const Origin origin = frame.isLive ? Origin::kStreamSet : Origin::kSearch;
  // Live frames that arrive during the export of a search are passed over, and the other way
  // round.
  if (!isArmed() || origin != origin_) return;
  if (frame.header.frameType != HXAPI_FRAME_AUDIO && frame.data.empty()) return;
  // False ends the export. Frames that are merely skipped, such as those before a first key frame,
  // count as true.
  bool written = false;
  if (IsContainer(type_)) {
    written = WriteContainerFrame(frame);
  } else if (type_ == kAviExport || type_ == kMovieExport) {
    written = WriteCameraFrame(frame);
  } else {
    Tell("export: type " + std::to_string(type_) + " is no kind of file, so the export ends at its first frame");
  }
  if (!written) EndExport();
}

void Exports::OnSearchComplete() {
  // An export of live video goes on when a search completes.
  if (origin_ == Origin::kSearch) EndExport();
}

bool Exports::Pass(const MediaFrame& frame, ExportSource& source, ExportWriter& writer, const std::string& path) {
  const MediaFrameHeader& header = frame.header;
  // Cleared so that Fail does not report an error left by an earlier call.
  errno = 0;
  const WriteResult result = writer.Write({.slot = source.slot.value_or(0),
                                           .type = header.frameType,
                                           .info = header.info,
                                           .seconds = header.seconds,
                                           .milliseconds = header.milliseconds,
                                           .data = frame.data});
  if (result == WriteResult::kFailed) {
    Fail("write to", path);
    return false;
  }
  // A result that is neither failed nor written leaves the times alone, so the audit covers only
  // what is in the file.
  if (result == WriteResult::kWritten) {
    const Time time{header.seconds, header.milliseconds};
    // ContainerStreams has already set the start for sources of a container, and that time is
    // kept. For a camera's own file the first written frame sets it.
    if (!source.last && source.first.seconds == 0) source.first = time;
    source.last = time;
  }
  return true;
}

void Exports::Fail(const char* what, const std::string& path) {
  // Copied before the strings are built, as that may change errno.
  const int error = errno;
  failed_ = true;
  Tell("export: cannot " + std::string(what) + " " + path + ": " + FileErrorText(path, error));
}

void Exports::Tell(const std::string& line) {
  // A file that cannot be created is tried again at each key frame, which would repeat the line as often.
  if (told_.insert(line).second) DebugLog("%s", line.c_str());
}

Exports::ExportSource* Exports::Find(SourceId source) {
  for (ExportSource& each : sources_) {
    if (each.source == source) return &each;
  }
  return nullptr;
}

// Finds the exported camera that a frame belongs to: a searched one by the range of its stream, a
// live one by the stream in the camera's current record. Null for audio inputs and for cameras
// outside the export.
Exports::ExportSource* Exports::CameraOf(const MediaFrame& frame) {
  const uint32_t stream = frame.header.streamId;
  if (!frame.isLive) {
    ExportSource* source = Find(parts_.store.ranges().SourceOf(stream));
    return source && source->kind == SourceKind::kVideo ? source : nullptr;
  }
  for (ExportSource& source : sources_) {
    const CameraRecord* camera = parts_.cameras.FindCamera(source.source);
    if (source.kind == SourceKind::kVideo && camera && camera->streamId == stream) return &source;
  }
  return nullptr;
}

void Exports::Register(uint32_t streamId, const ExportSource& source) {
  // The source must be an element of sources_, since its index comes from its address. A stream
  // that is already registered keeps its first source.
  streams_.emplace(streamId, static_cast<size_t>(&source - sources_.data()));
}

void Exports::RegisterSearchStreams(const ExportSource& source) {
  // Recordings of one source may lie on several streams, and a frame on an unregistered stream
  // would be skipped.
  for (const SearchRange& range : parts_.store.ranges().all()) {
    if (range.source == source.source) Register(range.streamId, source);
  }
}

bool Exports::WriteContainerFrame(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  // Only a key frame of an exported camera that carries a time can begin the container, because
  // that time becomes the start of all its sources.
  if (!container_ && frame.isKeyFrame() && header.seconds != 0 && CameraOf(frame)) BeginContainer(frame);
  const auto stream = streams_.find(header.streamId);
  if (!container_ || header.seconds == 0 || stream == streams_.end()) return true;

  ExportSource& source = sources_[stream->second];
  if (source.stopped) return true;
  // Each video stream waits for its own key frame. If camera 1 opens the container, the pictures
  // of camera 2 are dropped until its next key frame, while sound is taken at once.
  if (header.frameType != HXAPI_FRAME_AUDIO && !started_.contains(header.streamId)) {
    if (!frame.isKeyFrame()) return true;
    started_.insert(header.streamId);
  }
  if (!KeepsItsCodec(frame, source) || !KeepsItsSound(source)) return true;
  return Pass(frame, source, *container_, paths_.data);
}

void Exports::BeginContainer(const MediaFrame& frame) {
  // A side file that cannot be written marks the export as failed, but the container is begun all
  // the same.
  WriteSideFile();
  // The ids registered here must match the slots of the container about to be opened, so both are
  // made afresh.
  streams_.clear();
  started_.clear();
  const PsStreams streams = ContainerStreams(frame);
  errno = 0;
  container_ = OpenContainer(paths_.data, streams);
  if (container_) return;
  Fail("begin the container", paths_.data);
  // The next key frame tries again.
  streams_.clear();
}

void Exports::WriteSideFile() {
  if (paths_.sideFile.empty()) return;
  const std::vector<SourceId>& active = parts_.selection.activeSources();
  const XmlDocument document =
      BuildExportSideFile(parts_.requests.BuildRequestEnvelope(), active,
                          {.cameras = parts_.cameras, .digitalPtz = parts_.digitalPtz, .time = parts_.time});
  File file = File::Create(paths_.sideFile);
  if (!file.isOpen()) return Fail("create", paths_.sideFile);
  const std::string text = document.PrintIndented();
  const bool written = file.Write(AsBytes(text));
  // Close comes first in the condition, so the file is closed even when the write failed.
  if (file.Close() && written) return;
  Fail("write", paths_.sideFile);
  paths_.sideFile.clear();
}

// Gives each source a slot in the order of the selection and registers its streams. A source
// without a record, a known format or a free slot is not registered, so its frames are skipped
// later.
PsStreams Exports::ContainerStreams(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  PsStreams streams;
  std::vector<SourceId> leftOut;
  for (const SourceId id : parts_.selection.activeSources()) {
    ExportSource* source = Find(id);
    if (!source) continue;
    source->first = {header.seconds, header.milliseconds};
    if (source->kind == SourceKind::kVideo) {
      const CameraRecord* camera = parts_.cameras.FindCamera(id);
      // The same lookup as at each of its pictures, which are held against the codec of its slot.
      const std::optional<CameraFormat> format = GetExportVideoFormat(id, frame);
      if (!camera || !format) continue;
      source->slot = streams.AddVideo(format->codec, format->video.width, format->video.height, camera->name);
      if (!source->slot) {
        leftOut.push_back(id);
        continue;
      }
      source->codec = format->codec;
      // A live camera has the one stream of its record; a searched one may have a stream for each
      // range.
      if (frame.isLive) {
        Register(camera->streamId, *source);
      } else {
        RegisterSearchStreams(*source);
      }
    } else if (source->kind == SourceKind::kAudio) {
      const AudioInputRecord* input = parts_.devices.FindDeviceInput(id);
      if (!input) continue;
      const AudioFormat format = FormatOf(*input);
      if (!PsStreams::Holds(format)) {
        FailUnstated(id, *input);
        continue;
      }
      source->slot = streams.AddAudio(format, input->name);
      if (!source->slot) {
        leftOut.push_back(id);
        continue;
      }
      // Kept for KeepsItsSound, which compares later records with it.
      source->sound = format;
      Register(input->streamId, *source);
      if (!frame.isLive) RegisterSearchStreams(*source);
    }
  }
  FailLeftOut(leftOut);
  return streams;
}

void Exports::FailLeftOut(const std::vector<SourceId>& leftOut) {
  if (leftOut.empty()) return;
  failed_ = true;
  std::string ids;
  for (const SourceId id : leftOut) ids += (ids.empty() ? "" : ", ") + std::to_string(id.value);
  DebugLog("export: the container holds %u cameras and %u audio inputs; left out: %s", unsigned{kPsSlotsPerKind},
           unsigned{kPsSlotsPerKind}, ids.c_str());
}

void Exports::FailUnstated(SourceId id, const AudioInputRecord& input) {
  failed_ = true;
  DebugLog("export: audio input %u (%s) is left out: the file cannot state its %u samples a second in frames of %u",
           id.value, input.name.c_str(), input.sampleRate, input.bufferSamples);
}

bool Exports::KeepsItsCodec(const MediaFrame& frame, ExportSource& camera) {
  // A codec begins with a key frame: pictures that follow one build on it, even those that come after the
  // configuration told of a change.
  if (!frame.isKeyFrame() || camera.kind != SourceKind::kVideo || !camera.codec) return true;
  // A frame whose format cannot be found is let through, as nothing shows a change.
  const std::optional<CameraFormat> format = GetExportVideoFormat(camera.source, frame);
  if (!format || format->codec == *camera.codec) return true;
  camera.stopped = true;
  failed_ = true;
  const CameraRecord* record = parts_.cameras.FindCamera(camera.source);
  DebugLog("export: camera %u (%s) changed its codec from %d to %d at %u; its frames from there on are left out",
           camera.source.value, record ? record->name.c_str() : "", int{*camera.codec}, int{format->codec},
           frame.header.seconds);
  // Only AVI files and movies have a writer for each camera, and theirs is completed at once. In a
  // container the slot just gets no more frames, and the other sources go on.
  if (camera.writer) {
    errno = 0;
    if (!camera.writer->Finish()) Fail("complete", camera.path);
    camera.writer.reset();
  }
  return false;
}

// Cameras, and inputs whose record is gone, pass unchecked. The bit rate counts only for G.726,
// where it sets the size of a code.
bool Exports::KeepsItsSound(ExportSource& input) {
  if (input.stopped) return false;
  const AudioInputRecord* record = input.sound ? parts_.devices.FindDeviceInput(input.source) : nullptr;
  if (!record) return true;
  const AudioFormat now = FormatOf(*record);
  const AudioFormat& begun = *input.sound;
  // Its frame size does not matter, as sound is timed by what its frames hold.
  if (now.codec == begun.codec && now.sampleRate == begun.sampleRate &&
      (now.codec != AudioCodec::kG726 || G726CodeSize(now.bitRate) == G726CodeSize(begun.bitRate))) {
    return true;
  }
  input.stopped = true;
  failed_ = true;
  DebugLog(
      "export: audio input %u (%s) changed from codec %d at %u samples a second to codec %d at %u; its sound "
      "from there on is left out",
      input.source.value, record->name.c_str(), int{static_cast<uint8_t>(begun.codec)}, begun.sampleRate,
      int{static_cast<uint8_t>(now.codec)}, now.sampleRate);
  return false;
}

bool Exports::WriteCameraFrame(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  // Each camera begins its own file at its own key frame, so the files may start at different
  // times.
  if (!streams_.contains(header.streamId) && frame.isKeyFrame()) BeginCamera(frame);
  const auto stream = streams_.find(header.streamId);
  if (stream == streams_.end()) return true;

  ExportSource& source = sources_[stream->second];
  // Sound is written to the file of the camera it is paired with, so it stops when that camera's
  // writer is gone.
  ExportSource& camera = source.camera ? sources_[*source.camera] : source;
  if (!camera.writer || !KeepsItsCodec(frame, camera) || !KeepsItsSound(source)) return true;

  return Pass(frame, source, *camera.writer, camera.path);
}

void Exports::BeginCamera(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  ExportSource* source = CameraOf(frame);
  if (!source) return;
  // A search may send one camera on several streams, which all go into its file.
  if (source->writer) return Register(header.streamId, *source);

  const SourceId id = source->source;
  const std::optional<CameraFormat> format = GetExportVideoFormat(id, frame);
  if (!format) return;
  // An id of 0 stands for no paired input.
  ExportSource* audio = source->pairedAudio.value ? Find(source->pairedAudio) : nullptr;
  const AudioInputRecord* input = audio ? parts_.devices.FindDeviceInput(audio->source) : nullptr;
  std::optional<AudioFormat> audioFormat;
  if (input) audioFormat = FormatOf(*input);
  // Sound that the file type cannot state is left out and noted as a failure, but the camera's
  // video is still written.
  if (audioFormat && !(type_ == kAviExport ? AviStatesRate : MovieStatesRate)(*audioFormat)) {
    FailUnstated(audio->source, *input);
    audioFormat.reset();
    input = nullptr;
  }

  // With "out.avi" and cameras 3 and 5 the files are "out-3.avi" and "out-5.avi"; a single camera
  // gets "out.avi".
  source->path = videoCount_ > 1 ? CameraFileName(paths_.data, id) : paths_.data;
  errno = 0;
  source->writer = (type_ == kAviExport ? OpenAvi : OpenMovie)(source->path, format->video, audioFormat);
  // The camera's next key frame tries again.
  if (!source->writer) return Fail("create", source->path);
  // Streams are registered only after the file is open. Until then WriteCameraFrame finds none and
  // comes back here at the next key frame.
  source->codec = format->codec;
  Register(header.streamId, *source);
  if (!frame.isLive) RegisterSearchStreams(*source);
  if (!input) return;
  // An index into sources_, by which WriteCameraFrame finds the writer for a frame of sound.
  audio->camera = static_cast<size_t>(source - sources_.data());
  audio->sound = audioFormat;
  Register(input->streamId, *audio);
  if (!frame.isLive) RegisterSearchStreams(*audio);
}

// Takes the format from the search range on the frame's own stream, then from any range of the
// camera around its time, and last from the camera's current record. Nothing when that is gone
// too.
std::optional<Exports::CameraFormat> Exports::GetExportVideoFormat(SourceId camera, const MediaFrame& frame) const {
  const SearchStore& store = parts_.store;
  const auto& ranges = store.ranges().all();
  const auto encloses = [&](const SearchRange& range) {
    return range.source == camera && Encloses(range, frame.header.seconds);
  };
  // Ranges are in whole seconds, and a recording that changes within one goes on on a stream of its own.
  auto range = std::find_if(ranges.begin(), ranges.end(), [&](const SearchRange& each) {
    return encloses(each) && each.streamId == frame.header.streamId;
  });
  if (range == ranges.end()) range = std::find_if(ranges.begin(), ranges.end(), encloses);
  if (range != ranges.end()) {
    return CameraFormat{range->standard,
                        {ExportFourCc(range->standard), range->width, range->height, store.frameRate()}};
  }
  const CameraRecord* record = parts_.cameras.FindCamera(camera);
  if (!record) return std::nullopt;
  return CameraFormat{record->standard,
                      {ExportFourCc(record->standard), record->width, record->height, record->frameRate}};
}

// Completes whatever is open and returns the sources that had a frame written. It leaves sources_
// alone, so the pointers hold, and with nothing open it returns an empty list.
std::vector<const Exports::ExportSource*> Exports::Finish() {
  std::vector<const ExportSource*> written;
  for (const auto& [stream, index] : streams_) {
    const ExportSource* source = &sources_[index];
    // A source may be registered under several streams but is listed once, so the audit names it
    // once.
    if (source->last && std::find(written.begin(), written.end(), source) == written.end()) written.push_back(source);
  }
  streams_.clear();
  started_.clear();

  if (container_) {
    errno = 0;
    const bool complete = container_->Finish();
    // The writer is let go before PackContainer takes up its files.
    container_.reset();
    if (!complete) {
      // Incomplete files stay unpacked.
      Fail("complete", paths_.data);
    } else if (!paths_.package.empty()) {
      errno = 0;
      if (PackContainer(paths_.data, paths_.sideFile, paths_.package) != PackageResult::kOk) {
        Fail("write the package", paths_.package);
      }
    }
  }
  for (ExportSource& source : sources_) {
    errno = 0;
    // One camera's failure does not keep the files of the others from being completed.
    if (source.writer && !source.writer->Finish()) Fail("complete", source.path);
    source.writer.reset();
  }
  return written;
}

}  // namespace hx
