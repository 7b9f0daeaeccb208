/*
 * Puts three kinds of output behind one Write and Finish interface: a container that takes frames
 * unchanged, and AVI and movie files that hold one camera. For the latter two a shared base cuts
 * the headers off audio, sorts frames into sample kinds and notes their times as they pass. The
 * picture interval and the sound delay are worked out from those times only in Finish. Each Open
 * therefore calls SetUp before the first frame arrives, and a wrapper runs Finish from the
 * destructor for an output that was not finished by hand.
 */
#include "export/export_writer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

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
  // Only the bytes ahead of the predictor go; the predictor and what follows it stay in front of
  // the samples, since decoding starts from them.
  if (codec == AudioCodec::kImaAdpcm) return offsetof(ImaFrameHeader, predictor);
  return codec == AudioCodec::kAac ? kAacHeaderSectionSize : 0;
}

/// Finishes a writer when it goes away.
template <typename Writer>
class Finishing final : public Writer {
 public:
  using Writer::Writer;
  // This has to sit in the most derived class: a base destructor would run after the file member
  // is gone and could no longer reach the override. It also runs after an explicit Finish and
  // after a failed Open, so Finish must bear both.
  ~Finishing() override {
    try {
      this->Finish();
    } catch (const std::bad_alloc&) {
      // An exception that left a destructor would end the program, so running out of memory is
      // only logged.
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
    // Any result but kOk counts as a failure; the container never reports a frame as dropped.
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
    // Widened first, because seconds times 1000 does not fit 32 bits.
    const int64_t timeMs = int64_t{frame.seconds} * 1000 + frame.milliseconds;
    if (frame.type == kAudioFrameType) {
      // A frame no longer than its header carries no sound. Dropping it here also keeps the
      // subspan below within the data.
      if (!hasSound_ || frame.data.size() <= audioHeaderSize_) return WriteResult::kDropped;
      if (!WriteSample(SampleKind::kAudio, frame.data.subspan(audioHeaderSize_))) return WriteResult::kFailed;
      // Set only once the sample is in, so a dropped or failed frame cannot shift the start of the
      // sound.
      if (!firstSoundMs_) firstSoundMs_ = timeMs;
      return WriteResult::kWritten;
    }
    if (!WriteSample(frame.type == kKeyFrameType ? SampleKind::kKeyFrame : SampleKind::kDeltaFrame, frame.data)) {
      return WriteResult::kFailed;
    }
    // Only pictures that were written count. After a failed one, the next interval spans the gap,
    // which the most frequent interval outvotes.
    intervals_.CountExportFrameInterval(frame.seconds, frame.milliseconds);
    if (!firstPictureMs_) firstPictureMs_ = timeMs;
    return WriteResult::kWritten;
  }

 protected:
  /// The interval between pictures, in milliseconds: the most frequent one; or else, as when the times are whole
  /// seconds, the camera's own rate; or else the mean interval. 0 when none is known.
  uint32_t intervalMs() const {
    constexpr double kMillisecondsPerSecond = 1000;
    constexpr long kLongestMs = 1'000'000;
    // With whole-second times at 25 pictures a second, 24 of 25 differences are 0, so this yields
    // 0 and the nominal rate decides: 1000 / 25 = 40 ms.
    if (const uint32_t interval = intervals_.GetExportFrameInterval()) return interval;
    // The comparison also keeps out a rate that is not a number.
    if (nominalRate_ > 0) {
      // A rate of 5000 rounds to 0 ms and is raised to 1; a rate of 0.0005 gives 2,000,000 ms and
      // is cut to 1,000,000.
      return static_cast<uint32_t>(std::clamp(std::lround(kMillisecondsPerSecond / nominalRate_), 1L, kLongestMs));
    }
    return intervals_.GetMeanInterval();
  }
  /// How long after the first picture the sound begins; 0 when it began first.
  uint32_t soundDelayMs() const {
    // Pictures from 10,000 ms and sound from 10,250 ms give 250. The test also keeps the
    // difference positive for the unsigned result.
    if (!firstSoundMs_ || !firstPictureMs_ || *firstSoundMs_ <= *firstPictureMs_) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(*firstSoundMs_ - *firstPictureMs_, UINT32_MAX));
  }
  /// Whether the output keeps the sound, once it is open, and the camera's nominal rate.
  void SetUp(bool hasSound, float nominalRate) {
    hasSound_ = hasSound;
    nominalRate_ = nominalRate;
  }

 private:
  virtual bool WriteSample(SampleKind kind, ByteView data) = 0;

  bool hasSound_ = false;
  float nominalRate_ = 0;
  size_t audioHeaderSize_;
  FrameIntervals intervals_;
  // Optional rather than 0, because 0 is itself a possible time.
  std::optional<int64_t> firstPictureMs_;
  std::optional<int64_t> firstSoundMs_;
};

class AviCameraWriter : public CameraWriter {
 public:
  using CameraWriter::CameraWriter;

  bool Open(const std::string& path, const VideoFormat& video, const std::optional<AudioFormat>& audio) {
    SetUp(audio.has_value(), video.framesPerSecond);
    // The streams are created in this order, video first. Unlike in a movie, an audio stream that
    // cannot be created fails the whole Open.
    return file_.Open(path) && file_.CreateVideoStream(video) && (!audio || file_.CreateAudioStream(*audio));
  }

  bool Finish() override {
    constexpr uint32_t kScale = 100000;
    // An interval of 40 ms gives 100,000,000 / 40 = 2,500,000 over a scale of 100,000, which is 25
    // a second. The lower bound of 1 keeps very long intervals from giving a rate of 0. Rate and
    // delay must both be set before Close.
    if (const uint32_t interval = intervalMs()) file_.SetVideoRate(std::max(kScale * 1000 / interval, 1u), kScale);
    file_.SetAudioDelay(soundDelayMs());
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
    // A refused audio track does not fail the movie: it opens silent, and Write then answers
    // kDropped for each audio frame.
    SetUp(audio && file_.AddAudioTrack(*audio), video.framesPerSecond);
    return file_.Open(path) && file_.AddVideoTrack(video);
  }

  bool Finish() override { return file_.Finish(intervalMs(), soundDelayMs()); }

 private:
  bool WriteSample(SampleKind kind, ByteView data) override { return file_.AddSample(kind, data); }

  QuickTimeFile file_;
};

template <typename Writer>
std::unique_ptr<ExportWriter> OpenCameraWriter(const std::string& path, const VideoFormat& video,
                                               const std::optional<AudioFormat>& audio) {
  auto writer = std::make_unique<Finishing<Writer>>(audio);
  // Returning null destroys the writer, which still runs Finish on whatever Open had begun.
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

bool AviStatesRate(const AudioFormat& audio) { return audio.sampleRate <= CAviWriter::kMaxSampleRate; }

bool MovieStatesRate(const AudioFormat& audio) { return audio.sampleRate <= QuickTimeFile::kMaxSampleRate; }

FourCc ExportFourCc(int32_t codecNumber) {
  constexpr std::pair<int32_t, FourCc> kKnown[] = {{0, kMjpegFourCc}, {4, kMpeg4FourCc}, {5, kH264FourCc}};
  for (const auto& [number, fourCc] : kKnown) {
    if (number == codecNumber) return fourCc;
  }
  // An unknown number still gets a code, so the caller needs no error path.
  return kOtherFourCc;
}

}  // namespace hx
