#include "export/export_writer.h"

#include <algorithm>
#include <new>

#include "export/avi/avi_writer.h"
#include "export/container/ps_file_writer.h"
#include "export/frame_intervals.h"
#include "export/quicktime/quicktime_file.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

constexpr uint8_t kAudioFrameType = 0;
constexpr uint8_t kKeyFrameType = 1;

/// The bytes in front of an audio frame that players do not expect. IMA ADPCM keeps its starting state.
size_t TransportHeaderSize(AudioCodec codec) {
  if (codec == AudioCodec::kImaAdpcm) return offsetof(ImaFrameHeader, predictor);
  return codec == AudioCodec::kAac ? kAacHeaderSectionSize : 0;
}

/// Finishes a writer when it goes away.
template <typename Writer>
class Finishing final : public Writer {
 public:
  using Writer::Writer;
  ~Finishing() override {
    try {
      this->Finish();
    } catch (const std::bad_alloc&) {
      DebugLog("no memory to finish an export");
    }
  }
};

class ContainerWriter : public ExportWriter {
 public:
  bool Open(const std::string& path, const PsStreams& streams) {
    return file_.Open(path, PsFileHeaderInfo{}, streams.slots()) == PsResult::kOk;
  }

  WriteResult Write(const ExportFrame& frame) override {
    const PsResult result = file_.WriteFrame({.slot = frame.slot,
                                              .frameType = frame.type,
                                              .info = frame.info,
                                              .time = PsTimeFromUtc(frame.seconds, frame.milliseconds),
                                              .payload = frame.data});
    return result == PsResult::kOk ? WriteResult::kWritten : WriteResult::kFailed;
  }

  bool Finish() override { return file_.Close(); }

 private:
  PsFileWriter file_;
};

/// What the outputs that hold one camera have in common.
class CameraWriter : public ExportWriter {
 public:
  explicit CameraWriter(const std::optional<AudioFormat>& audio)
      : audioHeaderSize_(audio ? TransportHeaderSize(audio->codec) : 0) {}

  WriteResult Write(const ExportFrame& frame) final {
    if (frame.type == kAudioFrameType) {
      if (!hasSound_ || frame.data.size() <= audioHeaderSize_) return WriteResult::kDropped;
      return Result(WriteSample(SampleKind::kAudio, frame.data.subspan(audioHeaderSize_)));
    }
    intervals_.CountExportFrameInterval(frame.seconds, frame.milliseconds);
    return Result(
        WriteSample(frame.type == kKeyFrameType ? SampleKind::kKeyFrame : SampleKind::kDeltaFrame, frame.data));
  }

 protected:
  uint32_t intervalMs() const { return intervals_.GetExportFrameInterval(); }
  /// Whether the output keeps the sound, once it is open.
  void SetHasSound(bool hasSound) { hasSound_ = hasSound; }

 private:
  static WriteResult Result(bool written) { return written ? WriteResult::kWritten : WriteResult::kFailed; }
  virtual bool WriteSample(SampleKind kind, ByteView data) = 0;

  bool hasSound_ = false;
  size_t audioHeaderSize_;
  FrameIntervals intervals_;
};

class AviCameraWriter : public CameraWriter {
 public:
  using CameraWriter::CameraWriter;

  bool Open(const std::string& path, const VideoFormat& video, const std::optional<AudioFormat>& audio) {
    SetHasSound(audio.has_value());
    return file_.Open(path) && file_.CreateVideoStream(video) && (!audio || file_.CreateAudioStream(*audio));
  }

  bool Finish() override {
    constexpr uint32_t kScale = 100000;
    if (const uint32_t interval = intervalMs()) file_.SetVideoRate(std::max(kScale * 1000 / interval, 1u), kScale);
    return file_.Close();
  }

 private:
  bool WriteSample(SampleKind kind, ByteView data) override { return file_.WriteSample(kind, data); }

  CAviWriter file_;
};

class MovieCameraWriter : public CameraWriter {
 public:
  using CameraWriter::CameraWriter;

  bool Open(const std::string& path, const VideoFormat& video, const std::optional<AudioFormat>& audio) {
    SetHasSound(audio && file_.AddAudioTrack(*audio));
    return file_.Open(path) && file_.AddVideoTrack(video);
  }

  bool Finish() override { return file_.Finish(intervalMs()); }

 private:
  bool WriteSample(SampleKind kind, ByteView data) override { return file_.AddSample(kind, data); }

  QuickTimeFile file_;
};

template <typename Writer>
std::unique_ptr<ExportWriter> OpenCameraWriter(const std::string& path, const VideoFormat& video,
                                               const std::optional<AudioFormat>& audio) {
  auto writer = std::make_unique<Finishing<Writer>>(audio);
  if (!writer->Open(path, video, audio)) return nullptr;
  return writer;
}

}  // namespace

std::unique_ptr<ExportWriter> OpenContainer(const std::string& path, const PsStreams& streams) {
  auto writer = std::make_unique<ContainerWriter>();
  if (!writer->Open(path, streams)) return nullptr;
  return writer;
}

std::unique_ptr<ExportWriter> OpenAvi(const std::string& path, const VideoFormat& video,
                                      const std::optional<AudioFormat>& audio) {
  return OpenCameraWriter<AviCameraWriter>(path, video, audio);
}

std::unique_ptr<ExportWriter> OpenMovie(const std::string& path, const VideoFormat& video,
                                        const std::optional<AudioFormat>& audio) {
  return OpenCameraWriter<MovieCameraWriter>(path, video, audio);
}

FourCc ExportFourCc(int32_t codecNumber) {
  constexpr std::pair<int32_t, FourCc> kKnown[] = {{0, kMjpegFourCc}, {4, kMpeg4FourCc}, {5, kH264FourCc}};
  for (const auto& [number, fourCc] : kKnown) {
    if (number == codecNumber) return fourCc;
  }
  return kOtherFourCc;
}

}  // namespace hx
