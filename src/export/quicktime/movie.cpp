#include "export/quicktime/movie.h"

#include <algorithm>
#include <cmath>

namespace hx::quicktime {
namespace {

constexpr uint32_t kMovieTimeScale = 1000;
constexpr uint32_t kFirstTrackId = 2;

/// The wave format 0x0011 as a sound description's type.
constexpr FourCc kImaAdpcmType = "ms\0\x11";
/// What an IMA ADPCM block holds besides its codes: its starting state.
constexpr uint32_t kImaStateSize = 4;

uint32_t Saturate(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX)); }
uint32_t Count(const Samples& samples) { return Saturate(samples.size()); }

/// An exact length of time.
struct Length {
  uint64_t ticks = 0;
  uint32_t ticksPerSecond = 1;

  /// In another time scale, rounded up.
  uint32_t In(uint32_t timeScale) const {
    return Saturate(Saturate(ticks / ticksPerSecond) * uint64_t{timeScale} +
                    (ticks % ticksPerSecond * timeScale + ticksPerSecond - 1) / ticksPerSecond);
  }
};

/// A block of IMA ADPCM holds two codes a byte behind its state, so a byte lasts a little longer than two samples.
/// Readers split the sound into its chunks only when a byte lasts one tick, so the time scale is rounded. A block is
/// as long as the first frame, whatever the input says; the time scale is never 0, whatever rate a server states.
uint32_t ImaBytesPerSecond(const Samples& samples, uint16_t rate) {
  const uint64_t bytes = samples.empty() ? 0 : samples.front().size;
  if (bytes <= kImaStateSize) return std::max<uint32_t>(rate / 2U, 1);
  const uint64_t codes = 2 * (bytes - kImaStateSize);
  return static_cast<uint32_t>(std::max<uint64_t>((uint64_t{rate} * bytes + codes / 2) / codes, 1));
}

struct TrackHeaders {
  TrackKind kind;
  Length length;
  uint32_t timeScale;
  uint32_t mediaDuration;
  uint16_t width = 0;
  uint16_t height = 0;
  /// In the movie's time scale.
  uint32_t delay = 0;
};

/// Builds the movie atom, track by track.
class MovieBuilder {
 public:
  MovieBuilder(const Movie& movie, uint32_t intervalMs, uint32_t soundDelayMs)
      : movie_(movie),
        soundDelayMs_(soundDelayMs),
        video_(movie.video),
        width_(static_cast<uint16_t>(video_.format.width)),
        height_(static_cast<uint16_t>(video_.format.height)),
        videoLength_{video_.samples.size() * intervalMs, kMovieTimeScale} {
    const bool wholeRate = kMovieTimeScale % intervalMs == 0;
    frameTimeScale_ = wholeRate ? kMovieTimeScale / intervalMs : kMovieTimeScale;
    frameDuration_ = wholeRate ? 1 : intervalMs;
    frameMediaDuration_ = videoLength_.In(frameTimeScale_);
    if (const auto [seconds, frames] = video_.announced; frames > 0 && seconds > 0) {
      frameTimeScale_ = static_cast<uint32_t>(std::min<double>(std::ceil(frames / seconds), UINT32_MAX));
      frameDuration_ = 1;
      frameMediaDuration_ = frames;
    }
  }

  QuickTimeContainer Build() && {
    QuickTimeContainer& header = root_.AddChild("mvhd");
    AddVideo();
    if (movie_.text) AddText(*movie_.text);
    if (movie_.sound) AddSound(*movie_.sound);
    header.SetAtom(MVDHAtom(movie_.created, kMovieTimeScale, duration_, nextTrackId_));
    return std::move(root_);
  }

 private:
  /// Adds a track as far as all kinds are alike, and returns its empty sample table.
  QuickTimeContainer& BuildTrack(const TrackHeaders& headers) {
    const uint32_t mediaDuration = headers.length.In(kMovieTimeScale);
    const uint32_t duration = Saturate(uint64_t{mediaDuration} + headers.delay);
    duration_ = std::max(duration_, duration);
    QuickTimeContainer& track = root_.AddChild("trak");
    track.AddChild("tkhd",
                   TKHDAtom(movie_.created, nextTrackId_++, duration, headers.kind, headers.width, headers.height));
    if (headers.delay != 0) track.AddChild("edts").AddChild("elst", ELSTAtom(headers.delay, mediaDuration));
    QuickTimeContainer& media = track.AddChild("mdia");
    media.AddChild("mdhd", MDHDAtom(movie_.created, headers.timeScale, headers.mediaDuration));
    media.AddChild("hdlr", HDLRAtom(headers.kind));

    QuickTimeContainer& information = media.AddChild("minf");
    if (headers.kind == TrackKind::kVideo) {
      information.AddChild("vmhd", VMHDAtom());
    } else if (headers.kind == TrackKind::kSound) {
      information.AddChild("smhd", SMHDAtom());
    } else {
      QuickTimeContainer& generic = information.AddChild("gmhd");
      generic.AddChild("gmin", GMINAtom());
      generic.AddChild("text", GenericMediaInfoTextAtom());
    }
    information.AddChild("dinf").AddChild("dref", DREFAtom());
    return information.AddChild("stbl");
  }

  QuickTimeContainer& BuildFrameTimedTrack(TrackKind kind) {
    return BuildTrack({kind, videoLength_, frameTimeScale_, frameMediaDuration_, width_, height_});
  }

  static void AddSizesAndOffsets(QuickTimeContainer& table, const Samples& samples) {
    table.AddChild("stsc", STSCAtom());
    table.AddChild("stsz", STSZAtom(samples));
    table.AddChild("co64", ChunkOffsetTableAtom(samples));
  }

  void AddVideo() {
    const FourCc fourCc = video_.format.fourCc;
    // A codec that a movie has no description for keeps its own label, which readers refuse or copy as it is.
    const FourCc type = fourCc == kMjpegFourCc   ? FourCc("jpeg")
                        : fourCc == kH264FourCc  ? FourCc("avc1")
                        : fourCc == kMpeg4FourCc ? FourCc("mp4v")
                                                 : fourCc;
    QuickTimeContainer& table = BuildFrameTimedTrack(TrackKind::kVideo);
    QuickTimeContainer& entry = table.AddChild("stsd", STSDAtom()).AddChild(type, ImageAtom(fourCc, width_, height_));
    if (fourCc == kH264FourCc) entry.AddChild("avcC", AVCCAtom(video_.sps, video_.pps));
    if (fourCc == kMpeg4FourCc) entry.AddChild("esds", ESDSAtom(video_.mpeg4Header));

    table.AddChild("stts", STTSAtom(Count(video_.samples), frameDuration_));
    if (fourCc != kMjpegFourCc) {
      // A player needs a place to start, and a recording begins with a key frame even when we cannot tell.
      const bool guess = video_.keyFrames.empty() && !video_.samples.empty();
      table.AddChild("stss", guess ? STSSAtom(std::array{1u}) : STSSAtom(video_.keyFrames));
    }
    AddSizesAndOffsets(table, video_.samples);
  }

  void AddText(const TextTrack& text) {
    QuickTimeContainer& table = BuildFrameTimedTrack(TrackKind::kText);
    table.AddChild("stsd", STSDAtom()).AddChild("text", text.description);
    table.AddChild("stts", STTSAtom(Count(text.samples), frameDuration_));
    AddSizesAndOffsets(table, text.samples);
  }

  void AddSound(const SoundTrack& sound) {
    const AudioFormat& format = sound.format;
    // QuickTimeFile::AddAudioTrack keeps out rates of more than 16 bits.
    const auto rate = static_cast<uint16_t>(format.sampleRate ? format.sampleRate : AudioFormat::kUsualRate);
    if (format.codec == AudioCodec::kAac) {
      const Length length{sound.samples.size() * kAacFrameSamples, rate};
      QuickTimeContainer& table = BuildTrack({TrackKind::kSound, length, rate, length.In(rate), 0, 0, soundDelayMs_});
      table.AddChild("stsd", STSDAtom()).AddChild("mp4a", SoundAACAtom(rate)).AddChild("esds", AudioMp4aESDSAtom(rate));
      table.AddChild("stts", STTSAtom(Count(sound.samples), kAacFrameSamples));
      AddSizesAndOffsets(table, sound.samples);
      return;
    }

    // G.711 and IMA ADPCM are timed in bytes, each a sample of the track, so that every chunk lasts as long as its
    // sound.
    const bool ima = format.codec == AudioCodec::kImaAdpcm;
    const uint32_t timeScale = ima ? ImaBytesPerSecond(sound.samples, rate) : rate;
    uint64_t bytes = 0;
    for (const SampleRecord& sample : sound.samples) bytes += sample.size;
    const Length length{bytes, timeScale};
    QuickTimeContainer& table =
        BuildTrack({TrackKind::kSound, length, timeScale, length.In(timeScale), 0, 0, soundDelayMs_});
    table.AddChild("stsd", STSDAtom())
        .AddChild(ima ? kImaAdpcmType : FourCc("ulaw"), ima ? SoundADPCMAtom(rate) : SoundULAWAtom(rate));
    table.AddChild("stts", STTSAtom(Saturate(bytes), 1));
    table.AddChild("stsc", STSCAudioAtom(sound.samples));
    table.AddChild("stsz", STSZAudioAtom(Saturate(bytes)));
    table.AddChild("co64", ChunkOffsetTableAtom(sound.samples));
  }

  const Movie& movie_;
  const uint32_t soundDelayMs_;
  const VideoTrack& video_;
  const uint16_t width_;
  const uint16_t height_;
  const Length videoLength_;
  uint32_t frameTimeScale_;
  uint32_t frameDuration_;
  uint32_t frameMediaDuration_;

  QuickTimeContainer root_{"moov"};
  uint32_t nextTrackId_ = kFirstTrackId;
  uint32_t duration_ = 0;
};

}  // namespace

QuickTimeContainer GetMovie(const Movie& movie, uint32_t intervalMs, uint32_t soundDelayMs) {
  return MovieBuilder(movie, intervalMs, soundDelayMs).Build();
}

uint64_t MovieSizeBound(const Movie& movie) {
  constexpr uint64_t kFixedAtoms = 4096;
  constexpr uint64_t kTableBytesPerSample = 20;
  const VideoTrack& video = movie.video;
  const size_t samples = video.samples.size() + (movie.sound ? movie.sound->samples.size() : 0) +
                         (movie.text ? movie.text->samples.size() : 0);
  return kFixedAtoms + video.mpeg4Header.size() + video.sps.size() + video.pps.size() +
         kTableBytesPerSample * (samples + 1);
}

}  // namespace hx::quicktime
