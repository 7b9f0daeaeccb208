#include "media/export/exports.h"

#include <hxapi/export.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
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

bool Encloses(const SearchRange& range, int64_t seconds) { return range.start <= seconds && seconds <= range.end; }

/// Files state the frame's samples and the rate in 16 bits: a sound whose numbers they do not hold is not written,
/// rather than written at another rate.
std::optional<AudioFormat> FormatOf(const AudioInputRecord& input) {
  if (!std::in_range<uint16_t>(input.bufferSamples) || !std::in_range<uint16_t>(input.sampleRate)) return std::nullopt;
  return AudioFormat{AudioCodec{input.codec}, static_cast<uint16_t>(input.bufferSamples),
                     static_cast<uint16_t>(input.sampleRate), input.bitRate};
}

}  // namespace

Exports::~Exports() {
  try {
    Finish();
  } catch (const std::bad_alloc&) {
    DebugLog("no memory to finish an export");
  }
}

int32_t Exports::Export(const char* name, uint32_t type) {
  if (!name) return HXAPI_FAILED;
  if (!parts_.rights.Allows(HXAPI_PRIVILEGE_EXPORT_VIDEO)) return HXAPI_EXPORT_NOT_ALLOWED;
  if (parts_.secondReviewer.IsSecondReviewerRequired(SecondReviewer::Activity::kExport)) {
    return HXAPI_EXPORT_NEEDS_REVIEWER;
  }
  ExportPaths paths = MakeExportPaths(name, type);
  EndExport();
  paths_ = std::move(paths);
  type_ = type;
  sources_.clear();
  videoCount_ = 0;
  origin_ = Origin::kNone;
  return HXAPI_OK;
}

void Exports::EndExport() {
  if (!isArmed()) return;
  AuditRecord record = parts_.audits.NewRecord();
  for (const ExportSource* source : Finish()) {
    record.AuditExport(source->source, source->first.seconds, source->first.milliseconds, source->last->seconds,
                       source->last->milliseconds);
  }
  type_ = kNoExport;
  parts_.audits.SendAuditDocument(record);
}

int32_t Exports::EndExportForHost() {
  EndExport();
  return std::exchange(failed_, false) ? int32_t{HXAPI_EXPORT_FAILED} : int32_t{HXAPI_OK};
}

void Exports::OnSourcesChanged(Origin origin) {
  if (!isArmed()) return;
  if (!streams_.empty() || container_) return EndExport();
  origin_ = origin;
  sources_.clear();
  videoCount_ = 0;
  for (const SourceId id : parts_.selection.activeSources()) {
    if (Find(id)) continue;
    const SourceKind kind = parts_.sources.GetPluginKind(id);
    sources_.push_back({.source = id, .kind = kind});
    if (kind == SourceKind::kVideo) ++videoCount_;
  }
  if (type_ != kAviExport && type_ != kMovieExport) return;
  // The n-th audio input goes with the n-th camera.
  auto camera = sources_.begin();
  for (ExportSource& audio : sources_) {
    if (audio.kind != SourceKind::kAudio) continue;
    camera = std::find_if(camera, sources_.end(), [](const ExportSource& s) { return s.kind == SourceKind::kVideo; });
    if (camera == sources_.end()) break;
    (camera++)->pairedAudio = audio.source;
  }
}

void Exports::OnFrame(const MediaFrame& frame) {
  const Origin origin = frame.isLive ? Origin::kStreamSet : Origin::kSearch;
  if (!isArmed() || origin != origin_) return;
  if (frame.header.frameType != HXAPI_FRAME_AUDIO && frame.data.empty()) return;
  bool written = false;
  if (IsContainer(type_)) {
    written = WriteContainerFrame(frame);
  } else if (type_ == kAviExport || type_ == kMovieExport) {
    written = WriteCameraFrame(frame);
  }
  if (!written) EndExport();
}

void Exports::OnSearchComplete() {
  if (origin_ == Origin::kSearch) EndExport();
}

bool Exports::Pass(const MediaFrame& frame, ExportSource& source, ExportWriter& writer, const std::string& path) {
  const MediaFrameHeader& header = frame.header;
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
  if (result == WriteResult::kWritten) {
    const Time time{header.seconds, header.milliseconds};
    if (!source.last && source.first.seconds == 0) source.first = time;
    source.last = time;
  }
  return true;
}

void Exports::Fail(const char* what, const std::string& path) {
  const int error = errno;
  failed_ = true;
  const std::string why = error ? std::error_code(error, std::generic_category()).message() : "refused";
  DebugLog("export: cannot %s %s: %s", what, path.c_str(), why.c_str());
}

Exports::ExportSource* Exports::Find(SourceId source) {
  for (ExportSource& each : sources_) {
    if (each.source == source) return &each;
  }
  return nullptr;
}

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
  streams_.emplace(streamId, static_cast<size_t>(&source - sources_.data()));
}

void Exports::RegisterSearchStreams(const ExportSource& source) {
  for (const SearchRange& range : parts_.store.ranges().all()) {
    if (range.source == source.source) Register(range.streamId, source);
  }
}

bool Exports::WriteContainerFrame(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  if (!container_ && frame.isKeyFrame() && header.seconds != 0 && CameraOf(frame)) BeginContainer(frame);
  const auto stream = streams_.find(header.streamId);
  if (!container_ || header.seconds == 0 || stream == streams_.end()) return true;

  ExportSource& source = sources_[stream->second];
  if (header.frameType != HXAPI_FRAME_AUDIO && !started_.contains(header.streamId)) {
    if (!frame.isKeyFrame()) return true;
    started_.insert(header.streamId);
  }
  return Pass(frame, source, *container_, paths_.data);
}

void Exports::BeginContainer(const MediaFrame& frame) {
  WriteSideFile();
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
  if (file.Close() && written) return;
  Fail("write", paths_.sideFile);
  paths_.sideFile.clear();
}

PsStreams Exports::ContainerStreams(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  PsStreams streams;
  for (const SourceId id : parts_.selection.activeSources()) {
    ExportSource* source = Find(id);
    if (!source) continue;
    source->first = {header.seconds, header.milliseconds};
    if (source->kind == SourceKind::kVideo) {
      const CameraRecord* camera = parts_.cameras.FindCamera(id);
      if (!camera) continue;
      VideoFormat format{{}, camera->width, camera->height};
      int32_t codec = camera->standard;
      for (const SearchRange& range : parts_.store.ranges().all()) {
        if (range.source != id || static_cast<uint32_t>(range.start) > header.seconds ||
            header.seconds > static_cast<uint32_t>(range.end)) {
          continue;
        }
        codec = range.standard;
        format = {{}, range.width, range.height};
        break;
      }
      source->slot = streams.AddVideo(codec, format.width, format.height, camera->name);
      if (!source->slot) continue;
      if (frame.isLive) {
        Register(camera->streamId, *source);
      } else {
        RegisterSearchStreams(*source);
      }
    } else if (source->kind == SourceKind::kAudio) {
      const AudioInputRecord* input = parts_.devices.FindDeviceInput(id);
      const std::optional<AudioFormat> format = input ? FormatOf(*input) : std::nullopt;
      if (!format) continue;
      source->slot = streams.AddAudio(*format, input->name);
      if (!source->slot) continue;
      Register(input->streamId, *source);
      if (!frame.isLive) RegisterSearchStreams(*source);
    }
  }
  return streams;
}

bool Exports::WriteCameraFrame(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  if (!streams_.contains(header.streamId) && frame.isKeyFrame()) BeginCamera(frame);
  const auto stream = streams_.find(header.streamId);
  if (stream == streams_.end()) return true;

  ExportSource& source = sources_[stream->second];
  ExportSource& camera = source.camera ? sources_[*source.camera] : source;
  if (!camera.writer) return true;

  return Pass(frame, source, *camera.writer, camera.path);
}

void Exports::BeginCamera(const MediaFrame& frame) {
  const MediaFrameHeader& header = frame.header;
  ExportSource* source = CameraOf(frame);
  if (!source) return;
  // A search may send one camera on several streams, which all go into its file.
  if (source->writer) return Register(header.streamId, *source);

  const SourceId id = source->source;
  const std::optional<VideoFormat> format = GetExportVideoFormat(id, header.seconds);
  if (!format) return;
  ExportSource* audio = source->pairedAudio.value ? Find(source->pairedAudio) : nullptr;
  const AudioInputRecord* input = audio ? parts_.devices.FindDeviceInput(audio->source) : nullptr;
  const std::optional<AudioFormat> audioFormat = input ? FormatOf(*input) : std::nullopt;
  if (!audioFormat) input = nullptr;

  source->path = videoCount_ > 1 ? CameraFileName(paths_.data, id) : paths_.data;
  errno = 0;
  source->writer = (type_ == kAviExport ? OpenAvi : OpenMovie)(source->path, *format, audioFormat);
  // The camera's next key frame tries again.
  if (!source->writer) return Fail("create", source->path);
  Register(header.streamId, *source);
  if (!frame.isLive) RegisterSearchStreams(*source);
  if (!input) return;
  audio->camera = static_cast<size_t>(source - sources_.data());
  Register(input->streamId, *audio);
  if (!frame.isLive) RegisterSearchStreams(*audio);
}

std::optional<VideoFormat> Exports::GetExportVideoFormat(SourceId camera, int64_t seconds) const {
  const SearchStore& store = parts_.store;
  for (const SearchRange& range : store.ranges().all()) {
    if (range.source == camera && Encloses(range, seconds)) {
      return VideoFormat{ExportFourCc(range.standard), range.width, range.height, store.frameRate()};
    }
  }
  const CameraRecord* record = parts_.cameras.FindCamera(camera);
  if (!record) return std::nullopt;
  return VideoFormat{ExportFourCc(record->standard), record->width, record->height, record->frameRate};
}

std::vector<const Exports::ExportSource*> Exports::Finish() {
  std::vector<const ExportSource*> written;
  for (const auto& [stream, index] : streams_) {
    const ExportSource* source = &sources_[index];
    if (source->last && std::find(written.begin(), written.end(), source) == written.end()) written.push_back(source);
  }
  streams_.clear();
  started_.clear();

  if (container_) {
    errno = 0;
    const bool complete = container_->Finish();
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
    if (source.writer && !source.writer->Finish()) Fail("complete", source.path);
    source.writer.reset();
  }
  return written;
}

}  // namespace hx
