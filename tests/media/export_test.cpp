// Exports as a host makes them: armed, fed by live streams or a search from the loopback server, and judged by ffmpeg
// and by a reader of the container that shares no code with the library.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "decode/audio/audio_decoder.h"
#include "decode/audio/audio_encoder.h"
#include "images.h"
#include "support/container_reader.h"
#include "support/environment.h"
#include "support/fake_disk.h"
#include "support/playback.h"
#include "support/recordings.h"

// clang-format off
#include <spandsp/telephony.h>
#include <spandsp/g726.h>
// clang-format on

namespace hx::test {
namespace {

using std::filesystem::exists;
using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAreArray;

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
    if (type() == HXAPI_EXPORT_AVI && audioCodec == kIma) {
      // The wave format's samples in a block: its starting state, and two for each byte of codes.
      const std::string file = ReadWholeFile(path_);
      const size_t format = file.find("strf", file.find("auds"));
      EXPECT_EQ(LoadLe<uint16_t>(&AsBytes(file)[format + 8 + 18]), sound.spec.bufferSamples + 1);
    }
    ASSERT_EQ(heard.samples.size(), sound.expected.size());
    for (size_t i = 0; i < heard.samples.size(); ++i) {
      ASSERT_NEAR(heard.samples[i], sound.expected[i], sound.tolerance) << i;
    }
  }
}

/// The names in a folder, and in its subfolders with their path.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder));
  }
  std::ranges::sort(names);
  return names;
}

TEST(ContainerExport, APackageHoldsEveryStreamFromItsFirstKeyFrame) {
  const VideoStream h264 = SmallVideo(kH264, 8);
  const VideoStream mjpeg = SmallVideo(kMjpeg, 8);
  const Sound sound = MakeInputSound(kIma, 8);
  Session session(DevicesSection({CameraFor(h264), CameraFor(mjpeg)}, {sound.spec}));
  const TempFolder folder;
  ASSERT_EQ(HXAPI_Export(session, (folder / "clip.ps").c_str(), HXAPI_EXPORT_PACKAGE), 0);
  const uint32_t sources[] = {CameraId(1), kCamera, kInput};
  ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 3), 0);
  // The first key frame opens the container; the H.264 camera waits for its own.
  const Clip whole = ClipOf(h264);
  const Clip late(whole.begin() + 1, whole.end());
  PushMerged(session, {{CameraStream(1), ClipOf(mjpeg)},
                       {CameraStream(0), late},
                       {AudioStream(0), ClipOf(sound.frames, std::chrono::milliseconds(40))}});
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndExport(session), 0);

  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kAudit, 1,
                                    "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" +
                                        ExportEntry(0, false, 8) + ExportEntry(1, false, 8) + "</Video><Audio>" +
                                        ExportEntry(0, true, 8) + "</Audio></Device></Devices></hxDVR>")));
  ASSERT_THAT(FilesIn(folder.path()), ElementsAre("clip.ps"));
  const ContainerFiles files = SplitPackage(ReadWholeFile(folder / "clip.ps"));
  EXPECT_TRUE(DigestMatches(files));
  const auto streams = ReadContainer(files);
  const auto payloads = [](const RecordedStream& stream) {
    std::vector<std::string> all;
    for (const RecordedFrame& frame : stream.frames) all.push_back(frame.payload);
    return all;
  };
  const auto sent = [](const Clip& clip) {
    std::vector<std::string> all;
    for (const MediaFrame& frame : clip) all.push_back(frame.data);
    return all;
  };
  EXPECT_EQ(streams[0].codecByte, 128);
  EXPECT_EQ(streams[0].name, "Camera 2");
  EXPECT_EQ(payloads(streams[0]), sent(ClipOf(mjpeg)));
  EXPECT_EQ(streams[0].frames.at(1).timeMs, int64_t{kClipStart} * 1000 + 40);
  EXPECT_EQ(streams[1].codecByte, 133);
  EXPECT_EQ(payloads(streams[1]), sent(Clip(late.begin() + 3, late.end())));
  EXPECT_EQ(streams[16].codecByte, 145);
  EXPECT_EQ(streams[16].samplesPerFrame, 320);
  // The container keeps sound as the server sent it.
  EXPECT_EQ(payloads(streams[16]), sent(ClipOf(sound.frames, std::chrono::milliseconds(40))));

  const std::string osd =
      "GMTOffset='0' ObservesDST='0' Position='1' Color='WHITE' FontFamily='74' FontFace='Sans' FontSize='10' "
      "FontStyle='90' FontWeight='90'/></Channel>";
  EXPECT_EQ(CanonicalXml(files.sideFile),
            CanonicalXml("<hxDVR Delta='1'><Channels ShowSunkenBorder='1' ShowRecStatusBorder='1' PanelSizeRatio='0' "
                         "DeblockingMode='0' ServerTime='1'>"
                         "<Channel Number='0' Deblock='0'><OSD Name='1' Time='1' Timezone='0' Date='1' " +
                         osd + "<Channel Number='1' Deblock='0'><OSD Name='1' Time='1' Timezone='0' Date='1' " + osd +
                         "<Channel Number='2' Deblock='0'><OSD Name='0' Time='0' Timezone='0' Date='0' GMTOffset='0' "
                         "ObservesDST='0' Position='0' Color='YELLOW' FontFamily='0' FontFace='' FontSize='0' "
                         "FontStyle='0' FontWeight='0'/></Channel></Channels>"
                         "<View><Position Number='0' Channel='0'/><Position Number='1' Channel='1'/>"
                         "<Position Number='2' Channel='2'/><Position Number='3' Channel='-1'/></View></hxDVR>"));
}

TEST(ContainerExport, ArmedWhileAnotherStreamRunsWaitsForItsOwnSources) {
  const VideoStream video = SmallVideo(kMjpeg, 4);
  Session session(DevicesSection(2, CameraFor(video)));
  const TempFolder folder;
  ASSERT_EQ(HXAPI_StreamCamera(session, CameraId(1)), 0);
  ASSERT_EQ(HXAPI_Export(session, (folder / "clip.ps").c_str(), HXAPI_EXPORT_CONTAINER), 0);
  PushMerged(session, {{CameraStream(1), ClipOf(video)}});
  EXPECT_THAT(FilesIn(folder.path()), IsEmpty());

  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  PushMerged(session, {{CameraStream(0), ClipOf(video)}});
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndExport(session), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kAudit, 1,
                                    "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" +
                                        ExportEntry(0, false, 4) + "</Video></Device></Devices></hxDVR>")));
  const auto streams = ReadContainer(LoadContainer(folder / "clip.ps"));
  EXPECT_EQ(streams[0].frames.size(), 4u);
  EXPECT_EQ(streams[0].name, "Camera 1");
}

TEST(Export, TakesOnlyTheFramesOfTheStreamSetOrSearchThatGaveItItsSources) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  Session session(DevicesSection({CameraFor(video)}));
  Recording recording = RecordingOf(0, video);
  recording.streamId = 7000;
  ServeRecordings(session.server(), {recording});
  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  const Clip clip = ClipOf(video);
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI}) {
    const TempFolder folder;
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    // A key frame of the live stream that the search stops comes while the search begins.
    MediaFrame live = clip.front();
    SetTime(live, TimeOf(live) + 1h);
    session.peer().Push(FramePacket(CameraStream(0), live));
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    ASSERT_EQ(HXAPI_EndExport(session), 0);
    if (type == HXAPI_EXPORT_CONTAINER) {
      EXPECT_EQ(ReadContainer(LoadContainer(path))[0].frames.size(), 8u);
    } else {
      EXPECT_EQ(PlayVideo(path).timesMs, Multiples(40, 8));
    }
  }

  // A frame of the search that comes once the stream set has begun does not end an export of the stream set.
  const TempFolder folder;
  const std::string path = folder / "clip";
  ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_AVI), 0);
  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  PushFrame(session, 7000, clip.back(), kPlayback);
  PushMerged(session, {{CameraStream(0), clip}});
  ASSERT_EQ(HXAPI_EndExport(session), 0);
  EXPECT_EQ(PlayVideo(path).timesMs, Multiples(40, 8));
}

TEST(ExportNames, FollowTheLastComponentOfTheName) {
  const std::string a = std::to_string(CameraId(0)), b = std::to_string(CameraId(1));
  const std::tuple<uint32_t, const char*, std::vector<std::string>> cases[] = {
      {HXAPI_EXPORT_CONTAINER, "clip.mov", {"d.v2/clip.mov", "d.v2/clip.movi", "d.v2/clip.xml"}},
      {HXAPI_EXPORT_CONTAINER, "clip", {"d.v2/clip", "d.v2/clip.xml", "d.v2/clipi"}},
      {HXAPI_EXPORT_CONTAINER, "clip.xml", {"d.v2/clip.xml", "d.v2/clip.xml.xml", "d.v2/clip.xmli"}},
      {HXAPI_EXPORT_PACKAGE, "clip.xml", {"d.v2/clip.xml"}},
      {HXAPI_EXPORT_AVI, "clip", {"d.v2/clip-" + a, "d.v2/clip-" + b}},
      {HXAPI_EXPORT_MOVIE, "clip.mov", {"d.v2/clip-" + a + ".mov", "d.v2/clip-" + b + ".mov"}},
  };
  const VideoStream video = SmallVideo(kMjpeg, 2);
  Session session(DevicesSection(2, CameraFor(video)));
  for (const auto& [type, name, expected] : cases) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.path() / "d.v2");
    ASSERT_EQ(HXAPI_Export(session, (folder / "d.v2/" + name).c_str(), type), 0);
    const uint32_t sources[] = {kCamera, CameraId(1)};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {CameraStream(1), ClipOf(video)}});
    ASSERT_EQ(HXAPI_EndExport(session), 0);
    EXPECT_EQ(FilesIn(folder.path()), expected) << name;
  }
}

/// A host that streams one camera of Motion JPEG.
struct Streaming : Session {
  explicit Streaming(const VideoStream& video = SmallVideo(kMjpeg, 4))
      : Session(DevicesSection({CameraFor(video)}, {AudioSpec{}})), clip(ClipOf(video)) {}

  /// Streams the camera, and sends its frames from `first` on.
  void Stream(size_t first = 0) {
    ASSERT_EQ(HXAPI_StreamCamera(*this, kCamera), 0);
    PushMerged(*this, {{CameraStream(0), Clip(clip.begin() + first, clip.end())}});
  }

  std::vector<Packet> Audits() {
    std::vector<Packet> audits = TakeRequests();
    std::erase_if(audits, [](const Packet& packet) { return !packet.Is(kAudit, 1); });
    return audits;
  }

  Clip clip;
};

TEST(Export, ArmingTakesANameAndTheRightAndEndsTheRunningExport) {
  const TempFolder folder;
  Streaming host;
  EXPECT_EQ(HXAPI_Export(host, nullptr, HXAPI_EXPORT_MOVIE), -1);
  EXPECT_EQ(HXAPI_Export(nullptr, "clip", HXAPI_EXPORT_MOVIE), -1);
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  ASSERT_EQ(HXAPI_Export(host, (folder / "first.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  host.Stream();
  EXPECT_EQ(HXAPI_Export(host, nullptr, HXAPI_EXPORT_MOVIE), -1);
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_THAT(host.Audits(), IsEmpty());

  ASSERT_EQ(HXAPI_Export(host, (folder / "second.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  EXPECT_THAT(host.Audits(), ElementsAre(IsPacket(kAudit, 1)));
  EXPECT_EQ(PlayVideo(folder / "first.mov").md5.size(), 8u);
  // The new export waits for its sources.
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_FALSE(exists(folder / "second.mov"));
  host.Stream();
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  EXPECT_EQ(PlayVideo(folder / "second.mov").md5.size(), 4u);

  // A refusal leaves the running export alone.
  ASSERT_EQ(HXAPI_Export(host, (folder / "third.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  host.Stream();
  const std::string devices = DevicesSection({CameraFor(SmallVideo(kMjpeg, 4))}, {AudioSpec{}});
  host.ApplyConfig(UsersWith("AllowLive='1'") + devices);
  EXPECT_EQ(HXAPI_Export(host, (folder / "fourth.mov").c_str(), HXAPI_EXPORT_MOVIE), HXAPI_EXPORT_NOT_ALLOWED);
  host.ApplyConfig("<Users><User Username='" + std::string(kUser) +
                   "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1' "
                   "ExportVideo='1'/></UserGroup><SecondReviewer Enabled='1' Export='1'/></Users>" +
                   devices);
  EXPECT_EQ(HXAPI_Export(host, (folder / "fourth.mov").c_str(), HXAPI_EXPORT_MOVIE), HXAPI_EXPORT_NEEDS_REVIEWER);
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  EXPECT_EQ(PlayVideo(folder / "third.mov").md5.size(), 8u);
  EXPECT_FALSE(exists(folder / "fourth.mov"));
}

TEST(Export, AnUnknownTypeEndsAtTheFirstFrame) {
  const TempFolder folder;
  Streaming host;
  ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), 7), 0);
  host.Stream();
  host.Stream();
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  EXPECT_THAT(host.Audits(), IsEmpty());
  EXPECT_THAT(FilesIn(folder.path()), IsEmpty());
}

TEST(Export, TheHostsAuditRecordOutlastsAnExport) {
  const TempFolder folder;
  Streaming host;
  ASSERT_EQ(HXAPI_BeginAuditRecord(host), 1);
  ASSERT_EQ(HXAPI_Audit(host, kCamera, 5, 6, HXAPI_AUDIT_SAVE_IMAGE), 0);
  ASSERT_EQ(HXAPI_Export(host, (folder / "clip.avi").c_str(), HXAPI_EXPORT_AVI), 0);
  host.Stream();
  ASSERT_EQ(HXAPI_EndExport(host), 0);
  ASSERT_EQ(HXAPI_EndAuditRecord(host), 1);
  const std::string input =
      "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='0' Name='Camera 1' ";
  EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, input + R"(Export="1" StartTime="1700000000"
      StartMilliseconds="0" EndTime="1700000000" EndMilliseconds="120"/></Video></Device></Devices></hxDVR>)"),
                                         IsRequest(kAudit, 1, input + R"(SaveImage="1" Time="5"
      Milliseconds="6"/></Video></Device></Devices></hxDVR>)")));
}

TEST(Export, ASearchOnSeveralStreamsFillsOneFileAndOneEntryForEachSource) {
  const TempFolder folder;
  const VideoStream video = SmallVideo(kH264, 8);
  const Sound sound = MakeInputSound(kULaw, 8);
  Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
  // The server sends the camera's second half, and the sound, on streams of their own.
  Recording first = RecordingOf(0, video);
  Recording second = first;
  first.frames.resize(4);
  second.frames.erase(second.frames.begin(), second.frames.begin() + 4);
  second.streamId = 7000;
  Recording audio = RecordingOf(0, sound.spec, sound.frames);
  audio.streamId = 7001;
  ServeRecordings(session.server(), {first, second, audio});

  for (const uint32_t type : {HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    session.TakeRequests();
    ASSERT_EQ(FetchRecordings(session, {kCamera, kInput}), 16);
    EXPECT_THAT(
        session.TakeRequests(),
        Contains(IsRequest(kAudit, 1,
                           "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" + ExportEntry(0, false, 8) +
                               "</Video><Audio>" + ExportEntry(0, true, 8) + "</Audio></Device></Devices></hxDVR>")));
    if (type == HXAPI_EXPORT_MOVIE) {
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(video));
      EXPECT_EQ(PlayAudio(path).samples, sound.expected);
    } else {
      const auto streams = ReadContainer(SplitPackage(ReadWholeFile(path)));
      EXPECT_EQ(streams[0].frames.size(), 8u);
      EXPECT_EQ(streams[16].frames.size(), 8u);
    }
  }
}

/// G.726 coded by an encoder that shares no code with the library, packed from the least significant bit up as inputs
/// send it, or from the most significant bit down as files hold it.
std::vector<std::vector<uint8_t>> EncodeG726(const Pcm& sound, int bitRate, int packing, size_t frameSamples = 320) {
  g726_state_t* encoder = g726_init(nullptr, bitRate, G726_ENCODING_LINEAR, packing);
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; at < sound.size(); at += frameSamples) {
    std::vector<uint8_t>& frame = frames.emplace_back(frameSamples * bitRate / 8000 / 8);
    g726_encode(encoder, frame.data(), &sound[at], static_cast<int>(frameSamples));
  }
  g726_free(encoder);
  return frames;
}

/// How near `heard` comes to `sound`, in dB of signal over noise, after the first `settling` samples.
double SignalToNoise(const Pcm& sound, const Pcm& heard, size_t settling) {
  double signal = 0;
  double noise = 0;
  for (size_t i = settling; i < sound.size(); ++i) {
    signal += 1.0 * sound[i] * sound[i];
    noise += std::pow(1.0 * sound[i] - heard.at(i), 2);
  }
  return 10 * std::log10(signal / noise);
}

TEST(Export, G726InAviHoldsTheStandardsCodeWordsAndPlaysAsLongAsTheVideo) {
  const VideoStream video = SmallVideo(kMjpeg, 25);
  const Pcm sound = MakeSound(320 * video.frames.size());
  const TempFolder folder;
  const std::string path = folder / "clip.avi";
  // ffmpeg's decoder departs from the standard, most of all with code words of 5 bits; the standard's own decoder
  // hears this sound at 23, 30, 36 and 41 dB. Noise and misplaced code words lie at 0 dB or below.
  const std::pair<int, double> cases[] = {{16000, 20}, {24000, 25}, {32000, 30}, {40000, 4}};
  for (const auto& [bitRate, leastSignalToNoise] : cases) {
    SCOPED_TRACE(bitRate);
    Session session(
        DevicesSection({CameraFor(video)}, {AudioSpec{.codec = 5, .bitRate = bitRate, .bufferSamples = 320}}));
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_AVI), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    PushMerged(session, {{CameraStream(0), ClipOf(video)},
                         {AudioStream(0), ClipOf(EncodeG726(sound, bitRate, G726_PACKING_RIGHT), 40ms)}});
    ASSERT_EQ(HXAPI_EndExport(session), 0);

    std::string standard;
    for (const auto& frame : EncodeG726(sound, bitRate, G726_PACKING_LEFT)) standard.append(frame.begin(), frame.end());
    const std::string copied = CopyTrack(path, "a");
    EXPECT_TRUE(copied == standard) << "from byte " << std::ranges::mismatch(copied, standard).in1 - copied.begin();
    const PlayedAudio heard = PlayAudio(path);
    EXPECT_EQ(heard.sampleRate, 8000);
    EXPECT_EQ(heard.packetTimesMs, Multiples(40, video.frames.size()));
    ASSERT_EQ(heard.samples.size(), sound.size());
    EXPECT_GT(SignalToNoise(sound, heard.samples, 400), leastSignalToNoise);
  }
}

/// Code words of `bits` packed into a frame of `size` bytes, from the least significant bit of each byte up as audio
/// inputs send them, or from the most significant bit down as AVI files hold them. Bits after the last are 0.
std::vector<uint8_t> PackCodeWords(std::span<const uint8_t> codes, int bits, bool fromTheTop, size_t size) {
  std::vector<uint8_t> frame(size);
  size_t position = 0;
  for (const uint8_t code : codes) {
    for (int bit = 0; bit < bits; ++bit, ++position) {
      const int value = code >> (fromTheTop ? bits - 1 - bit : bit) & 1;
      frame[position / 8] |= static_cast<uint8_t>(value << (fromTheTop ? 7 - position % 8 : position % 8));
    }
  }
  return frame;
}

TEST(Export, G726FramesOfAnyLengthPlayWholeInAvi) {
  const VideoStream video = SmallVideo(kMjpeg, 25);
  const Pcm sound = MakeSound(330 * video.frames.size());
  const TempFolder folder;
  const std::string path = folder / "clip.avi";
  for (const auto& [bitRate, leastSignalToNoise] :
       {std::pair{16000, 20.0}, {24000, 25.0}, {32000, 30.0}, {40000, 4.0}}) {
    SCOPED_TRACE(bitRate);
    const int bits = bitRate / 8000;
    // At 3 and 5 bits a frame of 321 samples does not end with a whole code word, and the frames are of other lengths,
    // odd ones among them: each holds as many code words as fit.
    const AudioSpec spec{.codec = 5, .bitRate = bitRate, .bufferSamples = 321};
    g726_state_t* encoder = g726_init(nullptr, bitRate, G726_ENCODING_LINEAR, G726_PACKING_NONE);
    std::vector<uint8_t> codes;
    std::vector<std::vector<uint8_t>> sent;
    std::string standard;
    for (size_t i = 0; i < video.frames.size(); ++i) {
      const size_t size = (321 * bits + 7) / 8 + i % 7 - 3;
      const size_t first = codes.size();
      codes.resize(first + 8 * size / bits);
      g726_encode(encoder, &codes[first], &sound[first], static_cast<int>(codes.size() - first));
      const std::span<const uint8_t> frameCodes(&codes[first], codes.size() - first);
      sent.push_back(PackCodeWords(frameCodes, bits, false, size));
      const std::vector<uint8_t> stored = PackCodeWords(frameCodes, bits, true, size);
      standard.append(stored.begin(), stored.end());
    }
    g726_free(encoder);
    g726_state_t* decoder = g726_init(nullptr, bitRate, G726_ENCODING_LINEAR, G726_PACKING_NONE);
    Pcm decoded(codes.size());
    g726_decode(decoder, decoded.data(), codes.data(), static_cast<int>(codes.size()));
    g726_free(decoder);

    Session session(DevicesSection({CameraFor(video)}, {spec}));
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_AVI), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), ClipOf(sent, 40ms)}});
    ASSERT_EQ(HXAPI_EndExport(session), 0);

    EXPECT_TRUE(CopyTrack(path, "a") == standard);
    const PlayedAudio heard = PlayAudio(path);
    // ffmpeg decodes each frame as one packet, as the standard's decoder does.
    EXPECT_EQ(heard.packetTimesMs.size(), sent.size());
    ASSERT_EQ(heard.samples.size(), decoded.size());
    EXPECT_GT(SignalToNoise(decoded, heard.samples, 400), leastSignalToNoise);
  }
}

/// Whether the process has a file open below the folder.
bool HoldsFileIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.starts_with(folder.string())) return true;
  }
  return false;
}

TEST(Export, DestroyingTheHandleCompletesTheFiles) {
  for (const uint32_t type : {HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_AVI, HXAPI_EXPORT_PACKAGE}) {
    const TempFolder folder;
    Streaming host;
    ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), type), 0);
    host.Stream();
    ASSERT_TRUE(HoldsFileIn(folder.path()));
    host.Cleanup();
    EXPECT_FALSE(HoldsFileIn(folder.path()));
    if (type == HXAPI_EXPORT_PACKAGE) {
      EXPECT_EQ(ReadContainer(SplitPackage(ReadWholeFile(folder / "clip")))[0].frames.size(), 4u);
    } else {
      EXPECT_EQ(PlayVideo(folder / "clip").md5.size(), 4u);
    }
  }
}

/// The camera's audit entry over its first `frames`.
std::string CameraEntry(int frames) {
  return "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" + ExportEntry(0, false, frames) +
         "</Video></Device></Devices></hxDVR>";
}

TEST(Export, AnAudioInputThatSentNothingIsNotAudited) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
    const TempFolder folder;
    Streaming host;
    ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), type), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(host, sources, 2), 0);
    PushMerged(host, {{CameraStream(0), host.clip}});
    EXPECT_EQ(HXAPI_EndExport(host), 0);
    EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4)))) << type;
  }
}

/// Captures the debug lines of the library.
class DebugOutput {
 public:
  DebugOutput() { testing::internal::CaptureStderr(); }
  ~DebugOutput() { Take(); }
  std::string Take() {
    if (taken_) return {};
    taken_ = true;
    return testing::internal::GetCapturedStderr();
  }

 private:
  const ScopedEnv debug_{"HXAPI_DEBUG", "1"};
  bool taken_ = false;
};

TEST(Export, AFolderThatCannotBeWrittenFailsTheExportAndSaysWhy) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    const TempFolder folder;
    const std::string path = folder / "missing/clip";
    Streaming host;
    DebugOutput debug;
    ASSERT_EQ(HXAPI_Export(host, path.c_str(), type), 0);
    host.Stream();
    EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED) << type;
    EXPECT_THAT(debug.Take(),
                testing::HasSubstr("missing/clip" + std::string(type == HXAPI_EXPORT_PACKAGE ? ".tmp" : "") +
                                   ": No such file or directory"));
    // Each failure is told once.
    EXPECT_EQ(HXAPI_EndExport(host), 0);
    EXPECT_THAT(host.Audits(), IsEmpty());
    EXPECT_THAT(FilesIn(folder.path()), IsEmpty());
  }
  EXPECT_EQ(HXAPI_EndExport(nullptr), -1);
}

TEST(Export, AFifoOrADeviceInTheWayIsNeitherWaitedForNorWrittenThroughNorRemoved) {
  using std::filesystem::file_type;
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    for (const file_type kind : {file_type::fifo, file_type::symlink}) {
      const TempFolder folder;
      const std::string path = folder / "clip";
      const std::string data = type == HXAPI_EXPORT_PACKAGE ? path + ".tmp" : path;
      if (kind == file_type::fifo) {
        ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
      } else {
        std::filesystem::create_symlink("/dev/null", data);
      }
      Streaming host;
      DebugOutput debug;
      ASSERT_EQ(HXAPI_Export(host, path.c_str(), type), 0);
      host.Stream();
      EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED) << type;
      const bool container = type == HXAPI_EXPORT_CONTAINER || type == HXAPI_EXPORT_PACKAGE;
      EXPECT_THAT(debug.Take(),
                  testing::HasSubstr(std::string(container ? "cannot begin the container " : "cannot create ") + data +
                                     ": Invalid argument"));
      EXPECT_THAT(host.Audits(), IsEmpty());
      EXPECT_EQ(std::filesystem::symlink_status(data).type(), kind);
    }
  }
  // A package that cannot be written there leaves the FIFO as it was, and the files it would hold.
  const TempFolder folder;
  const std::string path = folder / "clip";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  Streaming host;
  ASSERT_EQ(HXAPI_Export(host, path.c_str(), HXAPI_EXPORT_PACKAGE), 0);
  host.Stream();
  EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED);
  EXPECT_EQ(std::filesystem::symlink_status(path).type(), file_type::fifo);
  EXPECT_THAT(FilesIn(folder.path()), ElementsAre("clip.tmp", "clip.tmpi", "clip.xml"));
}

TEST(Export, AFailureOfAnExportThatEndedWithItsSearchIsToldByTheNextCallAlone) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  Session session(DevicesSection({CameraFor(video)}));
  ServeRecordings(session.server(), {RecordingOf(0, video)});
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI}) {
    const TempFolder folder;
    ASSERT_EQ(HXAPI_Export(session, (folder / "missing/clip").c_str(), type), 0);
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED) << type;
    ASSERT_EQ(HXAPI_Export(session, (folder / "clip").c_str(), type), 0);
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    EXPECT_EQ(HXAPI_EndExport(session), 0) << type;
  }
}

TEST(Export, AHostMayEndOrArmAnExportInsideAFrameEvent) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
    const TempFolder folder;
    Streaming host(SmallVideo(kMjpeg, 8));
    int frames = 0;
    std::vector<int32_t> results;
    host.onEvent = [&](const Event& event) {
      if (event.code != HXAPI_EVENT_LIVE_FRAME) return;
      if (++frames == 3) results.push_back(HXAPI_EndExport(host));
      if (frames == 5) results.push_back(HXAPI_Export(host, (folder / "second").c_str(), type));
    };
    ASSERT_EQ(HXAPI_Export(host, (folder / "first").c_str(), type), 0);
    host.Stream();
    EXPECT_THAT(results, ElementsAre(0, 0));
    EXPECT_EQ(HXAPI_EndExport(host), 0);
    // A frame is written before its event, and the export armed later waits for its sources.
    if (type == HXAPI_EXPORT_CONTAINER) {
      EXPECT_EQ(ReadContainer(LoadContainer(folder / "first"))[0].frames.size(), 3u);
    } else {
      EXPECT_EQ(PlayVideo(folder / "first").md5.size(), 3u);
    }
    EXPECT_FALSE(exists(folder / "second"));
  }
}

TEST(Export, AFailedWriteEndsTheExportAndKeepsAndAuditsWhatWasWritten) {
  for (const uint32_t type : {HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_AVI, HXAPI_EXPORT_CONTAINER}) {
    const TempFolder folder;
    const std::string path = folder / "clip";
    Streaming host;
    FakeDisk disk;
    ASSERT_EQ(HXAPI_Export(host, path.c_str(), type), 0);
    host.Stream();
    // The disk is full, but what the export has yet to write at its end has its room.
    disk.LeaveFree(0);
    MediaFrame large = host.clip.at(1);
    SetTime(large, TimeOf(host.clip.back()) + 40ms);
    large.data = Noise(1 << 20);
    DebugOutput debug;
    PushMerged(host, {{CameraStream(0), {large}}});
    disk.LeaveFree(FakeDisk::kEndless);
    EXPECT_THAT(debug.Take(), testing::HasSubstr("clip: No space left on device"));
    EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4)))) << type;
    PushMerged(host, {{CameraStream(0), host.clip}});
    EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED);
    if (type == HXAPI_EXPORT_CONTAINER) {
      const ContainerFiles files = LoadContainer(path);
      EXPECT_TRUE(DigestMatches(files));
      EXPECT_EQ(ReadContainer(files)[0].frames.size(), 4u);
    } else {
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(SmallVideo(kMjpeg, 4)));
    }
  }
}

TEST(Export, APackageThatCannotBeWrittenIsRemovedAndLeavesTheFilesItWouldHold) {
  const TempFolder folder;
  Streaming host;
  FakeDisk disk;
  ASSERT_EQ(HXAPI_Export(host, (folder / "clip.ps").c_str(), HXAPI_EXPORT_PACKAGE), 0);
  host.Stream();
  disk.LeaveFree(3000);
  DebugOutput debug;
  EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED);
  EXPECT_THAT(debug.Take(), testing::HasSubstr("clip.ps: No space left on device"));
  EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4))));
  EXPECT_THAT(FilesIn(folder.path()), ElementsAre("clip.ps.tmp", "clip.ps.tmpi", "clip.ps.xml"));
  ContainerFiles files = LoadContainer(folder / "clip.ps.tmp");
  EXPECT_TRUE(DigestMatches(files));
  EXPECT_EQ(ReadContainer(files)[0].frames.size(), 4u);
  EXPECT_THAT(ReadWholeFile(folder / "clip.ps.xml"), testing::HasSubstr("<Channels"));
}

TEST(Export, AMovieLeavesOutSoundThatItCannotDescribe) {
  const VideoStream video = SmallVideo(kMjpeg, 4);
  Session session(DevicesSection({CameraFor(video)}, {AudioSpec{.codec = 5, .bitRate = 32000}}));
  const TempFolder folder;
  const std::string path = folder / "clip.mov";
  ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_MOVIE), 0);
  const uint32_t sources[] = {kCamera, kInput};
  ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
  const std::vector<std::vector<uint8_t>> sound(4, std::vector<uint8_t>(80, 0x5A));
  PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), ClipOf(sound, 40ms)}});
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndExport(session), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4))));
  EXPECT_EQ(ProbeTracks(path), "mjpeg,video\n");
  EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(video));
}

TEST(Export, SoundWhoseRateAFileCannotStateIsLeftOut) {
  // The files state the rate in 16 bits: cut to them, 70000 would play as 4464.
  const VideoStream video = SmallVideo(kMjpeg, 4);
  for (const auto& [type, name] :
       {std::pair(HXAPI_EXPORT_MOVIE, "clip.mov"), std::pair(HXAPI_EXPORT_AVI, "clip.avi")}) {
    Session session(DevicesSection({CameraFor(video)}, {AudioSpec{.sampleRate = 70000, .bufferSamples = 320}}));
    const TempFolder folder;
    const std::string path = folder / name;
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    const std::vector<std::vector<uint8_t>> sound(4, std::vector<uint8_t>(320, 0x5A));
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), ClipOf(sound, 40ms)}});
    session.TakeRequests();
    EXPECT_EQ(HXAPI_EndExport(session), 0);
    EXPECT_THAT(session.TakeRequests(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4)))) << name;
    EXPECT_EQ(ProbeTracks(path), "mjpeg,video\n") << name;
  }
}

TEST(Export, AMovieOfACodecThatItCannotDescribeCopiesItOut) {
  const VideoStream video = SmallVideo(kH265, 8);
  Session session(DevicesSection({CameraFor(video)}));
  const TempFolder folder;
  const std::string path = folder / "clip.mov";
  ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_MOVIE), 0);
  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  PushMerged(session, {{CameraStream(0), ClipOf(video)}});
  ASSERT_EQ(HXAPI_EndExport(session), 0);

  std::string stream;
  for (const VideoFrame& frame : video.frames) stream.append(frame.data.begin(), frame.data.end());
  EXPECT_TRUE(CopyTrack(path, "v") == stream);
  // Nothing tells a player how to decode it.
  EXPECT_THROW(PlayVideo(path), std::runtime_error);
}

}  // namespace
}  // namespace hx::test
