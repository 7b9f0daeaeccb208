// Exports as a host makes them: armed, fed by live streams or a search from the loopback server, and judged by ffmpeg
// and by a reader of the container that shares no code with the library.
#include <algorithm>
#include <filesystem>

#include "decode/audio/audio_decoder.h"
#include "decode/audio/audio_encoder.h"
#include "images.h"
#include "support/container_reader.h"
#include "support/environment.h"
#include "support/fake_disk.h"
#include "support/playback.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

using std::filesystem::exists;
using testing::ElementsAreArray;
using testing::Not;

constexpr int kULaw = 0, kIma = 1, kAac = 4;
constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kInput = AudioId(0);

VideoStream SmallVideo(Codec codec, int frames = 10) {
  return MakeVideoStream({.codec = codec, .width = 176, .height = 144, .frames = frames, .keyInterval = 4});
}

std::vector<int> Multiples(int step, size_t count) {
  std::vector<int> values;
  while (values.size() < count) values.push_back(step * static_cast<int>(values.size()));
  return values;
}

/// Sound as an audio input sends it, and what a player must make of it.
struct Sound {
  AudioSpec spec;
  std::vector<std::vector<uint8_t>> frames;
  Pcm expected;
  int tolerance = 0;
  int intervalMs = 0;
};

Sound MakeInputSound(int codec, size_t frames) {
  Sound sound{.spec = {.codec = codec, .bufferSamples = codec == kAac ? 1024 : 320}};
  const auto samples = static_cast<size_t>(sound.spec.bufferSamples);
  sound.intervalMs = sound.spec.bufferSamples / 8;
  const Pcm pcm = MakeSound(samples * frames);
  if (codec == kAac) {
    AacStream aac = MakeAacStream(pcm, sound.spec.sampleRate);
    sound.frames = std::move(aac.frames);
    sound.expected = std::move(aac.decoded);
    return sound;
  }
  const auto byte = AudioCodec{static_cast<uint8_t>(static_cast<int>(AudioCodec::kULaw) + codec)};
  AudioEncoder encoder;
  AudioDecoder decoder;
  EXPECT_TRUE(encoder.SetCodec(byte) && decoder.Open(byte, 8000, 0));
  for (size_t at = 0; at < pcm.size(); at += samples) {
    const Bytes frame = encoder.Encode(AsBytes(&pcm[at], 2 * samples));
    // Players take an IMA ADPCM block's starting state for a sample of its own.
    if (codec == kIma) sound.expected.push_back(LoadLe<int16_t>(&frame[offsetof(ImaFrameHeader, predictor)]));
    sound.expected.resize(sound.expected.size() + samples);
    EXPECT_EQ(decoder.Decode(std::span(sound.expected).last(samples), frame), samples);
    sound.frames.emplace_back(frame.begin(), frame.end());
  }
  // ffmpeg rounds each ADPCM step in its own way, which adds up over a block.
  sound.tolerance = codec == kIma ? 100 : 0;
  return sound;
}

/// Sends the frames of several streams, merged by time, and syncs.
void PushMerged(Host& host, const std::vector<std::pair<uint32_t, Clip>>& clips, uint32_t type = kLive) {
  std::vector<std::pair<uint32_t, MediaFrame>> frames;
  for (const auto& [stream, clip] : clips) {
    for (const MediaFrame& frame : clip) frames.emplace_back(stream, frame);
  }
  std::ranges::stable_sort(frames, {}, [](const auto& each) { return TimeOf(each.second); });
  for (const auto& [stream, frame] : frames) host.peer().Push(FramePacket(stream, frame, type));
  ASSERT_TRUE(host.Sync());
}

/// The audit entry of an export of the camera or audio input with this index over the clip's first `frames`.
std::string ExportEntry(uint32_t input, bool audio, int frames, int intervalMs = 40) {
  const int lastMs = (frames - 1) * intervalMs;
  return "<Input Number='" + std::to_string(input) + "' Name='" + (audio ? "Microphone " : "Camera ") +
         std::to_string(input + 1) + "' Export='1' StartTime='" + std::to_string(kClipStart) +
         "' StartMilliseconds='0' EndTime='" + std::to_string(kClipStart + lastMs / 1000) + "' EndMilliseconds='" +
         std::to_string(lastMs % 1000) + "'/>";
}

enum class Mode { kLive, kSearched };

class CameraFiles : public testing::TestWithParam<std::tuple<uint32_t, Mode>> {
 protected:
  uint32_t type() const { return std::get<0>(GetParam()); }
  bool live() const { return std::get<1>(GetParam()) == Mode::kLive; }

  const TempFolder folder_;
  const std::string path_ = folder_ / "clip";
};

INSTANTIATE_TEST_SUITE_P(, CameraFiles,
                         testing::Combine(testing::Values(HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE),
                                          testing::Values(Mode::kLive, Mode::kSearched)),
                         [](const auto& each) {
                           return std::string(std::get<0>(each.param) == HXAPI_EXPORT_AVI ? "Avi" : "Movie") +
                                  (std::get<1>(each.param) == Mode::kLive ? "Live" : "Searched");
                         });

TEST_P(CameraFiles, PlayTheSourcesFramesAndSoundAtTheirSpeed) {
  const std::pair<Codec, int> cases[] = {
      {kMjpeg, kULaw}, {kMpeg4, kIma}, {kH264, type() == HXAPI_EXPORT_MOVIE ? kAac : kULaw}};
  for (const auto& [codec, audioCodec] : cases) {
    SCOPED_TRACE(CodecName(codec));
    const Sound sound = MakeInputSound(audioCodec, 10);
    const VideoStream video = SmallVideo(codec, static_cast<int>(sound.frames.size()));
    Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
    const Clip pictures = ClipOf(video);
    const Clip audio = ClipOf(sound.frames, std::chrono::milliseconds(sound.intervalMs));
    ASSERT_EQ(HXAPI_Export(session, path_.c_str(), type()), 0);

    if (live()) {
      const uint32_t sources[] = {kCamera, kInput};
      ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
      // A file begins at a key frame, and the sound with it.
      Clip early{pictures.at(1), audio.back()};
      early[0].frameType = MediaFrame::kDeltaFrame;
      for (MediaFrame& frame : early) SetTime(frame, TimeOf(frame) - std::chrono::hours(1));
      PushMerged(session, {{CameraStream(0), {early[0]}}, {AudioStream(0), {early[1]}}});
      PushMerged(session, {{CameraStream(0), pictures}, {AudioStream(0), audio}});
      EXPECT_EQ(HXAPI_EndExport(session), 0);
    } else {
      ServeRecordings(session.server(), {RecordingOf(0, video), RecordingOf(0, sound.spec, sound.frames)});
      ASSERT_EQ(FetchRecordings(session, {kCamera, kInput}), 2 * static_cast<int32_t>(sound.frames.size()));
      // The search's last frame ended the export.
    }

    const auto frames = static_cast<int>(sound.frames.size());
    EXPECT_THAT(session.TakeRequests(),
                testing::Contains(IsRequest(kAudit, 1,
                                            "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" +
                                                ExportEntry(0, false, frames) + "</Video><Audio>" +
                                                ExportEntry(0, true, frames, sound.intervalMs) +
                                                "</Audio></Device></Devices></hxDVR>")));
    const PlayedFrames played = PlayVideo(path_);
    EXPECT_EQ(played.md5, FrameMd5s(video));
    EXPECT_EQ(played.timesMs, Multiples(40, video.frames.size()));
    const PlayedAudio heard = PlayAudio(path_);
    EXPECT_EQ(heard.sampleRate, 8000);
    EXPECT_EQ(heard.packetTimesMs, Multiples(sound.intervalMs, sound.frames.size()));
    ASSERT_EQ(heard.samples.size(), sound.expected.size());
    for (size_t i = 0; i < heard.samples.size(); ++i) {
      ASSERT_NEAR(heard.samples[i], sound.expected[i], sound.tolerance) << i;
    }
  }
}

}  // namespace
}  // namespace hx::test
