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

// These are the numbers that AudioSpec::codec takes. EncodeSound adds them to AudioCodec::kULaw to
// get the encoder's codec byte, so for the codecs that pass through it they must keep the order
// and distances of that enum. Tests of G.726 write its number, 5, directly.
constexpr int kULaw = 0, kIma = 1, kAac = 4;
constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kInput = AudioId(0);

// The key interval of 4 puts key frames at pictures 0, 4, 8 and so on, and several tests count on
// it. A clip that loses picture 0 can first be decoded from picture 4, and a recording split after
// 4 pictures has a second half that begins with a key frame.
VideoStream SmallVideo(Codec codec, int frames = 10) {
  return MakeVideoStream({.codec = codec, .width = 176, .height = 144, .frames = frames, .keyInterval = 4});
}

// The list starts at 0, as players report times relative to the start of the file: Multiples(40,
// 3) gives 0, 40, 80. A count of 0 gives an empty list.
std::vector<int> Multiples(int step, size_t count) {
  std::vector<int> values;
  while (values.size() < count) values.push_back(step * static_cast<int>(values.size()));
  // The value is computed from the size before the push, so the first entry is step * 0.
  return values;
}

/// Sound as an audio input sends it, and what a player must make of it.
struct Sound {
  // This is the input's configuration. It goes into the server's device section, and its codec and
  // bufferSamples also steer EncodeSound and MakeInputSound.
  AudioSpec spec;
  // Encoded frames in sending order. Tests take the number of frames from here instead of the
  // number they asked for.
  std::vector<std::vector<uint8_t>> frames;
  // The samples of the whole track in one run, as a player returns them. For IMA ADPCM this is
  // longer than the sound that was encoded, because each block adds its starting state.
  Pcm expected;
  // The largest difference allowed for a single sample; 0 asks for exact equality.
  int tolerance = 0;
  // Time from one frame to the next. Only MakeInputSound sets it, so a Sound that went through
  // EncodeSound alone still has 0 here.
  int intervalMs = 0;
};

/// Frames of `samples` samples encoded by our own encoder, and what a player must make of them. An IMA ADPCM frame
/// of an odd count ends with a code that stands for nothing, which players decode too.
void EncodeSound(Sound& sound, size_t samples, size_t frames) {
  // The caller must have set sound.spec before this call. Frames and expected samples are
  // appended, so a Sound that already holds some would keep them in front.
  const int codec = sound.spec.codec;
  const Pcm pcm = MakeSound(samples * frames);
  // The codec number is an offset from AudioCodec::kULaw, which turns kIma into the enum's next
  // value after it. AAC does not come this way: MakeInputSound returns before calling here.
  const auto byte = AudioCodec{static_cast<uint8_t>(static_cast<int>(AudioCodec::kULaw) + codec)};
  AudioEncoder encoder;
  AudioDecoder decoder;
  // One encoder and one decoder serve all frames, so that whatever state they carry runs on across
  // frame borders as in a real stream. The rate is 8000 even when the sound is later declared with
  // another one, since neither u-law nor IMA ADPCM codes depend on the rate.
  EXPECT_TRUE(encoder.SetCodec(byte, 0) && decoder.Open(byte, 8000, 0));
  // The sound was made samples * frames long, so the last step still finds a whole frame to read.
  for (size_t at = 0; at < pcm.size(); at += samples) {
    const Bytes frame = encoder.Encode(AsBytes(&pcm[at], 2 * samples));
    // Players take an IMA ADPCM block's starting state for a sample of its own.
    if (codec == kIma) sound.expected.push_back(LoadLe<int16_t>(&frame[offsetof(ImaFrameHeader, predictor)]));
    // Each byte of IMA codes holds two samples, so the count comes from the frame's size. With 320
    // samples there are 160 bytes and 320 decoded samples; with 249 there are 125 bytes and 250
    // decoded samples, one more than went in. The starting state pushed above comes on top of
    // that.
    const size_t decoded = codec == kIma ? 2 * (frame.size() - sizeof(ImaFrameHeader)) : samples;
    // The room must be added before decoding, because the decoder writes into the last `decoded`
    // places. They lie behind the starting state that an IMA block has just pushed.
    sound.expected.resize(sound.expected.size() + decoded);
    EXPECT_EQ(decoder.Decode(std::span(sound.expected).last(decoded), frame), decoded);
    sound.frames.emplace_back(frame.begin(), frame.end());
  }
  // ffmpeg rounds each ADPCM step in its own way, which adds up over a block.
  sound.tolerance = codec == kIma ? 100 : 0;
}

// Makes a Sound at 8000 samples a second, in frames of 320 samples, or of 1024 for AAC. Tests that
// need another rate or frame size fill in a spec and call EncodeSound themselves.
Sound MakeInputSound(int codec, size_t frames) {
  Sound sound{.spec = {.codec = codec, .bufferSamples = codec == kAac ? 1024 : 320}};
  const auto samples = static_cast<size_t>(sound.spec.bufferSamples);
  // At 8000 samples a second there are 8 samples to a millisecond: 320 samples last 40 ms, as long
  // as one picture of the test videos, and 1024 samples last 128 ms.
  sound.intervalMs = sound.spec.bufferSamples / 8;
  if (codec == kAac) {
    // AAC frames and their expected samples both come from the helper's own encoding and decoding.
    // The tolerance stays 0, so the player's output must match them exactly.
    AacStream aac = MakeAacStream(MakeSound(samples * frames), sound.spec.sampleRate);
    sound.frames = std::move(aac.frames);
    sound.expected = std::move(aac.decoded);
    return sound;
  }
  EncodeSound(sound, samples, frames);
  return sound;
}

/// Sends the frames of several streams, merged by time, and syncs.
void PushMerged(Host& host, const std::vector<std::pair<uint32_t, Clip>>& clips, uint32_t type = kLive) {
  // Frames are flattened into one list with the stream each belongs to, since the peer sends a
  // single sequence of packets in which the streams alternate.
  std::vector<std::pair<uint32_t, MediaFrame>> frames;
  for (const auto& [stream, clip] : clips) {
    for (const MediaFrame& frame : clip) frames.emplace_back(stream, frame);
  }
  // The sort has to be stable. Frames of equal time keep the order in which the caller listed
  // their clips, so a camera listed before an audio input sends its key frame at time 0 ahead of
  // the sound at time 0. In the other order that first sound would come before the file has begun.
  std::ranges::stable_sort(frames, {}, [](const auto& each) { return TimeOf(each.second); });
  for (const auto& [stream, frame] : frames) host.peer().Push(FramePacket(stream, frame, type));
  // Tests inspect files and requests right after this call, so it has to sync before it returns. A
  // failed ASSERT in a helper leaves just the helper, and the calling test runs on.
  ASSERT_TRUE(host.Sync());
}

/// The audit entry of an export of the camera or audio input with this index over the clip's first `frames`.
std::string ExportEntry(uint32_t input, bool audio, int frames, int intervalMs = 40) {
  // The entry ends where the last frame begins, not where it stops playing. Eight frames 40 ms
  // apart end at 280 ms; ten frames 128 ms apart end at 1152 ms, which becomes EndTime kClipStart
  // + 1 with EndMilliseconds 152.
  const int lastMs = (frames - 1) * intervalMs;
  // Input numbers count from 0 and names from 1, so input 0 is "Camera 1" or "Microphone 1".
  return "<Input Number='" + std::to_string(input) + "' Name='" + (audio ? "Microphone " : "Camera ") +
         std::to_string(input + 1) + "' Export='1' StartTime='" + std::to_string(kClipStart) +
         "' StartMilliseconds='0' EndTime='" + std::to_string(kClipStart + lastMs / 1000) + "' EndMilliseconds='" +
         std::to_string(lastMs % 1000) + "'/>";
}

// Where an export's frames come from: the streams of a live stream set, or the answer to a search
// for recordings.
enum class Mode { kLive, kSearched };

// Runs one test for both file types that hold a single camera, each fed live and by a search. The
// parameter is the pair of export type and mode, in the order that type() and live() read it.
class CameraFiles : public testing::TestWithParam<std::tuple<uint32_t, Mode>> {
 protected:
  uint32_t type() const { return std::get<0>(GetParam()); }
  bool live() const { return std::get<1>(GetParam()) == Mode::kLive; }

  // The folder must be declared before path_, because members are initialised in order of
  // declaration and path_ is built from it.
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

// Plays the finished file with ffmpeg and compares pictures, times and samples with the source.
// Live and searched frames must give the same file, so everything after the branch is shared.
TEST_P(CameraFiles, PlayTheSourcesFramesAndSoundAtTheirSpeed) {
  const std::pair<Codec, int> cases[] = {
      {kMjpeg, kULaw}, {kMpeg4, kIma}, {kH264, type() == HXAPI_EXPORT_MOVIE ? kAac : kULaw}};
  for (const auto& [codec, audioCodec] : cases) {
    SCOPED_TRACE(CodecName(codec));
    const Sound sound = MakeInputSound(audioCodec, 10);
    // The video gets as many pictures as the sound has frames. That lets the search's count be
    // twice that number and the two audit entries share one frame count.
    const VideoStream video = SmallVideo(codec, static_cast<int>(sound.frames.size()));
    Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
    const Clip pictures = ClipOf(video);
    const Clip audio = ClipOf(sound.frames, std::chrono::milliseconds(sound.intervalMs));
    // The export is armed first, and takes its sources from the stream set or search that is asked
    // for next.
    ASSERT_EQ(HXAPI_Export(session, path_.c_str(), type()), 0);

    if (live()) {
      const uint32_t sources[] = {kCamera, kInput};
      ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
      // A file begins at a key frame, and the sound with it.
      Clip early{pictures.at(1), audio.back()};
      // The type is overwritten because every Motion JPEG picture can stand alone. Marked as a
      // delta frame it must not open a file, whatever the codec.
      early[0].frameType = MediaFrame::kDeltaFrame;
      for (MediaFrame& frame : early) SetTime(frame, TimeOf(frame) - std::chrono::hours(1));
      // These two frames lie an hour before the rest and must be dropped. If either were kept, the
      // audit entry's start and the times the player reports would move by that hour.
      PushMerged(session, {{CameraStream(0), {early[0]}}, {AudioStream(0), {early[1]}}});
      PushMerged(session, {{CameraStream(0), pictures}, {AudioStream(0), audio}});
      // Ending a live export completes the file and sends the audit entry that is checked below.
      EXPECT_EQ(HXAPI_EndExport(session), 0);
    } else {
      ServeRecordings(session.server(), {RecordingOf(0, video), RecordingOf(0, sound.spec, sound.frames)});
      ASSERT_EQ(FetchRecordings(session, {kCamera, kInput}), 2 * static_cast<int32_t>(sound.frames.size()));
      // The search's last frame ended the export.
    }

    const auto frames = static_cast<int>(sound.frames.size());
    // Contains is used in place of an exact list because the requests for the streams or the
    // search are still in the queue.
    EXPECT_THAT(session.TakeRequests(),
                testing::Contains(IsRequest(kAudit, 1,
                                            "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" +
                                                ExportEntry(0, false, frames) + "</Video><Audio>" +
                                                ExportEntry(0, true, frames, sound.intervalMs) +
                                                "</Audio></Device></Devices></hxDVR>")));
    const PlayedFrames played = PlayVideo(path_);
    // The hashes of the decoded pictures show that no frame was lost, repeated or altered; the
    // times on the next line show that they play at 40 ms each.
    EXPECT_EQ(played.md5, FrameMd5s(video));
    EXPECT_EQ(played.timesMs, Multiples(40, video.frames.size()));
    const PlayedAudio heard = PlayAudio(path_);
    EXPECT_EQ(heard.sampleRate, 8000);
    EXPECT_EQ(heard.packetTimesMs, Multiples(sound.intervalMs, sound.frames.size()));
    if (type() == HXAPI_EXPORT_AVI && audioCodec == kIma) {
      // The wave format's samples in a block: its starting state, and two for each byte of codes.
      const std::string file = ReadWholeFile(path_);
      // The search starts from "auds", the type in the sound's stream header, so that it passes
      // over the video stream's own "strf" chunk. From there, 8 bytes of chunk name and size and
      // the 18 bytes of the basic wave format precede the samples per block, which is 321 for 320
      // coded samples.
      const size_t format = file.find("strf", file.find("auds"));
      EXPECT_EQ(LoadLe<uint16_t>(&AsBytes(file)[format + 8 + 18]), sound.spec.bufferSamples + 1);
    }
    // The sizes are asserted first, because the loop indexes both lists by the length of one of
    // them.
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
    // Only regular files are listed. Folders, FIFOs and other special files are left out, which a
    // test with a FIFO relies on for its expected names.
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder));
  }
  // A directory is read in no particular order, so the names are sorted to compare with fixed
  // lists. Comparison is by byte, and '.' comes before 'i': "clip.xml" stands before "clipi".
  std::ranges::sort(names);
  return names;
}

// Covers a package of two cameras and one audio input: which slot each source gets, which frames
// are kept, the single file that remains, and the XML side file inside it.
TEST(ContainerExport, APackageHoldsEveryStreamFromItsFirstKeyFrame) {
  const VideoStream h264 = SmallVideo(kH264, 8);
  const VideoStream mjpeg = SmallVideo(kMjpeg, 8);
  const Sound sound = MakeInputSound(kIma, 8);
  Session session(DevicesSection({CameraFor(h264), CameraFor(mjpeg)}, {sound.spec}));
  const TempFolder folder;
  ASSERT_EQ(HXAPI_Export(session, (folder / "clip.ps").c_str(), HXAPI_EXPORT_PACKAGE), 0);
  // Camera 2 is named first and also sends the first key frame, and it is expected in slot 0, with
  // camera 1 in slot 1. Sound has slots of its own from 16 on.
  const uint32_t sources[] = {CameraId(1), kCamera, kInput};
  ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 3), 0);
  // The first key frame opens the container; the H.264 camera waits for its own.
  const Clip whole = ClipOf(h264);
  // Without picture 0, a key frame, the H.264 clip starts with the delta frames 1 to 3. Nothing
  // can be decoded until the key frame at 4, which is late.begin() + 3, so 4 of the 7 pictures
  // sent are expected in the container.
  const Clip late(whole.begin() + 1, whole.end());
  PushMerged(session, {{CameraStream(1), ClipOf(mjpeg)},
                       {CameraStream(0), late},
                       {AudioStream(0), ClipOf(sound.frames, std::chrono::milliseconds(40))}});
  // Empties the queue of the requests that set up the streams, so that the audit can be checked as
  // the only request left.
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndExport(session), 0);

  // Both camera entries run from 0 to 280 ms, although camera 1's first stored picture lies at 160
  // ms. The audit follows the input numbers, not the container's slots, so camera 1 comes first
  // here.
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsRequest(kAudit, 1,
                                    "<hxDVR><Devices ID='{CameraPI}'><Device Number='1'><Video>" +
                                        ExportEntry(0, false, 8) + ExportEntry(1, false, 8) + "</Video><Audio>" +
                                        ExportEntry(0, true, 8) + "</Audio></Device></Devices></hxDVR>")));
  // The files from which the package is built must be gone once it is complete.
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
  // The seconds are widened to 64 bits before the multiplication, because a present-day time in
  // milliseconds is far beyond 32 bits.
  EXPECT_EQ(streams[0].frames.at(1).timeMs, int64_t{kClipStart} * 1000 + 40);
  EXPECT_EQ(streams[1].codecByte, 133);
  EXPECT_EQ(payloads(streams[1]), sent(Clip(late.begin() + 3, late.end())));
  EXPECT_EQ(streams[16].codecByte, 145);
  EXPECT_EQ(streams[16].samplesPerFrame, 320);
  // The container keeps sound as the server sent it.
  EXPECT_EQ(payloads(streams[16]), sent(ClipOf(sound.frames, std::chrono::milliseconds(40))));

  // The on-screen text settings that both camera channels share. The string also closes the
  // Channel element, so whatever is put in front of it must leave the OSD tag open.
  const std::string osd =
      "GMTOffset='0' ObservesDST='0' Position='1' Color='WHITE' FontFamily='74' FontFace='Sans' FontSize='10' "
      "FontStyle='90' FontWeight='90'/></Channel>";
  // Both documents go through CanonicalXml, so they are compared in the same form. Channels follow
  // the slots, with the sound as the last one and its text switched off. The view has four
  // positions for three channels, and the spare one holds -1.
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

// Arming does not adopt a stream set that already runs. Its frames pass by without even creating a
// file, and the next stream call decides which sources the export takes.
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
  // Slot 0 holds the camera asked for after arming, with its 4 pictures and none of the other
  // camera's.
  const auto streams = ReadContainer(LoadContainer(folder / "clip.ps"));
  EXPECT_EQ(streams[0].frames.size(), 4u);
  EXPECT_EQ(streams[0].name, "Camera 1");
}

// Live frames must not enter an export that a search feeds, and playback frames must not enter or
// end one that a stream set feeds. Each direction is tried with a single stray frame.
TEST(Export, TakesOnlyTheFramesOfTheStreamSetOrSearchThatGaveItItsSources) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  Session session(DevicesSection({CameraFor(video)}));
  Recording recording = RecordingOf(0, video);
  // An id of its own keeps the recording's frames distinct from the live stream of the same
  // camera, and lets the test send one more playback frame on that stream further down.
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
    // An hour's distance makes the stray frame visible if it is taken: the container would hold 9
    // frames instead of 8, and the AVI's times would no longer be steps of 40 ms.
    SetTime(live, TimeOf(live) + 1h);
    // There is no sync after this push, so the frame can still be under way when the search is
    // asked for.
    session.peer().Push(FramePacket(CameraStream(0), live));
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    // The search has already ended the export by itself. Ending it again is allowed and returns 0,
    // since nothing failed.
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
  // This is the last frame of the recording, sent again on the search's old stream after the
  // stream set has begun. If it ended the export, the 8 live frames that follow would not be in
  // the file.
  PushFrame(session, 7000, clip.back(), kPlayback);
  PushMerged(session, {{CameraStream(0), clip}});
  ASSERT_EQ(HXAPI_EndExport(session), 0);
  EXPECT_EQ(PlayVideo(path).timesMs, Multiples(40, 8));
}

// Lists the files that each export type makes from a name. A container adds an index, the name
// plus "i", and an XML file; AVI files and movies of two cameras get the camera's id in front of
// the extension.
TEST(ExportNames, FollowTheLastComponentOfTheName) {
  const std::string a = std::to_string(CameraId(0)), b = std::to_string(CameraId(1));
  // The lists are in the order of FilesIn. The XML file replaces an extension, as clip.mov gives
  // clip.xml, unless that would be the data file itself: clip.xml gives clip.xml.xml. A package is
  // one file and keeps its name as given.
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
    // The folder's name has a dot, and a name such as "clip" has none. Looking for the extension
    // in the whole path would then cut the folder's name at "d".
    std::filesystem::create_directory(folder.path() / "d.v2");
    ASSERT_EQ(HXAPI_Export(session, (folder / "d.v2/" + name).c_str(), type), 0);
    const uint32_t sources[] = {kCamera, CameraId(1)};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {CameraStream(1), ClipOf(video)}});
    ASSERT_EQ(HXAPI_EndExport(session), 0);
    EXPECT_EQ(FilesIn(folder.path()), expected) << name;
  }
}

// The file is created at the first frame, long after arming. A relative name must therefore be
// resolved when it is given, or a host that changes its working folder in between would find the
// file elsewhere.
TEST(ExportNames, ARelativeNameIsTakenFromTheWorkingFolderWhenArmed) {
  const VideoStream video = SmallVideo(kMjpeg, 2);
  Session session(DevicesSection({CameraFor(video)}));
  const TempFolder armed;
  const TempFolder later;
  // The working folder belongs to the whole process, so it is kept here and put back before other
  // tests run.
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(armed.path());
  ASSERT_EQ(HXAPI_Export(session, "clip.avi", HXAPI_EXPORT_AVI), 0);
  std::filesystem::current_path(later.path());
  ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
  PushMerged(session, {{CameraStream(0), ClipOf(video)}});
  ASSERT_EQ(HXAPI_EndExport(session), 0);
  std::filesystem::current_path(start);
  EXPECT_THAT(FilesIn(later.path()), IsEmpty());
  EXPECT_EQ(PlayVideo(armed / "clip.avi").timesMs, Multiples(40, 2));
}

/// A host that streams one camera of Motion JPEG.
struct Streaming : Session {
  // With the default of 4 pictures the clip covers 0 to 120 ms. The configuration also has one
  // audio input that sends nothing by itself, for tests that stream it or ask for it in vain.
  explicit Streaming(const VideoStream& video = SmallVideo(kMjpeg, 4))
      : Session(DevicesSection({CameraFor(video)}, {AudioSpec{}})), clip(ClipOf(video)) {}

  /// Streams the camera, and sends its frames from `first` on.
  void Stream(size_t first = 0) {
    // This call is what gives an armed export its sources. Calling Stream again starts an export
    // that was armed in the meantime, while pushing more frames alone does not.
    ASSERT_EQ(HXAPI_StreamCamera(*this, kCamera), 0);
    PushMerged(*this, {{CameraStream(0), Clip(clip.begin() + first, clip.end())}});
  }

  // Returns the audits since the queue was last emptied. The other requests taken along with them
  // are dropped, so a test that needs both must use TakeRequests.
  std::vector<Packet> Audits() {
    std::vector<Packet> audits = TakeRequests();
    std::erase_if(audits, [](const Packet& packet) { return !packet.Is(kAudit, 1); });
    return audits;
  }

  Clip clip;
};

// Walks through the calls that arm an export: those refused for their arguments, one that replaces
// a running export, and those refused for the user's rights. A refused call must have no effect on
// the export that is running.
TEST(Export, ArmingTakesANameAndTheRightAndEndsTheRunningExport) {
  const TempFolder folder;
  Streaming host;
  EXPECT_EQ(HXAPI_Export(host, nullptr, HXAPI_EXPORT_MOVIE), -1);
  EXPECT_EQ(HXAPI_Export(nullptr, "clip", HXAPI_EXPORT_MOVIE), -1);
  // Ending when nothing is armed is no error.
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  ASSERT_EQ(HXAPI_Export(host, (folder / "first.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  host.Stream();
  // The null name is refused before the running export is touched: 4 more pictures still go into
  // first.mov, which makes 8, and no audit has been sent.
  EXPECT_EQ(HXAPI_Export(host, nullptr, HXAPI_EXPORT_MOVIE), -1);
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_THAT(host.Audits(), IsEmpty());

  // Arming successfully ends the export before it, which completes its file and sends its audit
  // without a call of HXAPI_EndExport.
  ASSERT_EQ(HXAPI_Export(host, (folder / "second.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  EXPECT_THAT(host.Audits(), ElementsAre(IsPacket(kAudit, 1)));
  EXPECT_EQ(PlayVideo(folder / "first.mov").md5.size(), 8u);
  // The new export waits for its sources.
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_FALSE(exists(folder / "second.mov"));
  host.Stream();
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  // Only the 4 pictures sent by the second Stream call are here. Those pushed while the export
  // still waited for its sources are not.
  EXPECT_EQ(PlayVideo(folder / "second.mov").md5.size(), 4u);

  // A refusal leaves the running export alone.
  ASSERT_EQ(HXAPI_Export(host, (folder / "third.mov").c_str(), HXAPI_EXPORT_MOVIE), 0);
  host.Stream();
  // The devices stay as they were in both configurations below, so that only the rights change and
  // the running export sees no change of its camera.
  const std::string devices = DevicesSection({CameraFor(SmallVideo(kMjpeg, 4))}, {AudioSpec{}});
  // This configuration allows live video but does not grant the export, which yields the first
  // kind of refusal. The next one grants the export and asks for a second reviewer, which yields
  // the other.
  host.ApplyConfig(UsersWith("AllowLive='1'") + devices);
  EXPECT_EQ(HXAPI_Export(host, (folder / "fourth.mov").c_str(), HXAPI_EXPORT_MOVIE), HXAPI_EXPORT_NOT_ALLOWED);
  host.ApplyConfig("<Users><User Username='" + std::string(kUser) +
                   "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1' "
                   "ExportVideo='1'/></UserGroup><SecondReviewer Enabled='1' Export='1'/></Users>" +
                   devices);
  EXPECT_EQ(HXAPI_Export(host, (folder / "fourth.mov").c_str(), HXAPI_EXPORT_MOVIE), HXAPI_EXPORT_NEEDS_REVIEWER);
  PushMerged(host, {{CameraStream(0), host.clip}});
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  // Four pictures from before the configurations changed and four from after: rights withdrawn in
  // the middle do not stop an export that has begun.
  EXPECT_EQ(PlayVideo(folder / "third.mov").md5.size(), 8u);
  EXPECT_FALSE(exists(folder / "fourth.mov"));
}

// The type is not checked when the export is armed. The export ends quietly when its first frame
// comes: no file, no audit and no failure to report, and streaming again does not revive it.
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

// The host's own audit record, begun before an export and ended after it, must not be mixed with
// the export's entry or swallowed by it.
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
  // Two separate audits are expected, in the order in which they were completed: the export's at
  // its end, then the host's record. The export ends at 120 ms, where the last of its 4 pictures
  // begins, and the host's entry carries the 5 and 6 passed to HXAPI_Audit.
  EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, input + R"(Export="1" StartTime="1700000000"
      StartMilliseconds="0" EndTime="1700000000" EndMilliseconds="120"/></Video></Device></Devices></hxDVR>)"),
                                         IsRequest(kAudit, 1, input + R"(SaveImage="1" Time="5"
      Milliseconds="6"/></Video></Device></Devices></hxDVR>)")));
}

// A server may spread one camera's recording over several streams. The export has to file frames
// by their source, not their stream, or the camera would get two tracks or two audit entries.
TEST(Export, ASearchOnSeveralStreamsFillsOneFileAndOneEntryForEachSource) {
  const TempFolder folder;
  const VideoStream video = SmallVideo(kH264, 8);
  const Sound sound = MakeInputSound(kULaw, 8);
  Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
  // The server sends the camera's second half, and the sound, on streams of their own.
  Recording first = RecordingOf(0, video);
  Recording second = first;
  // Pictures 0 to 3 stay on the first stream and 4 to 7 go to the second. The second half starts
  // at a key frame, as the key interval is 4.
  first.frames.resize(4);
  second.frames.erase(second.frames.begin(), second.frames.begin() + 4);
  second.streamId = 7000;
  Recording audio = RecordingOf(0, sound.spec, sound.frames);
  audio.streamId = 7001;
  ServeRecordings(session.server(), {first, second, audio});

  for (const uint32_t type : {HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    // Both types write to the same path in one folder, so the package has to replace the movie
    // left by the first round.
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    session.TakeRequests();
    // Eight pictures from two streams and eight sound frames from a third make 16.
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
  // One encoder state runs through all frames, because G.726 adapts from sample to sample;
  // restarting it at each frame would give other code words.
  g726_state_t* encoder = g726_init(nullptr, bitRate, G726_ENCODING_LINEAR, packing);
  std::vector<std::vector<uint8_t>> frames;
  for (size_t at = 0; at < sound.size(); at += frameSamples) {
    // The frame's size in bytes is its samples times the bits per sample, over 8. At 24000 bits a
    // second, 320 samples of 3 bits are 120 bytes; at 40000 they are 200. The product must be a
    // whole number of bytes, which holds for 320 samples at all four rates.
    std::vector<uint8_t>& frame = frames.emplace_back(frameSamples * bitRate / 8000 / 8);
    g726_encode(encoder, frame.data(), &sound[at], static_cast<int>(frameSamples));
  }
  g726_free(encoder);
  return frames;
}

/// How near `heard` comes to `sound`, in dB of signal over noise, after the first `settling` samples.
double SignalToNoise(const Pcm& sound, const Pcm& heard, size_t settling) {
  // The first samples are skipped because an adaptive decoder needs time to settle. `heard` must
  // be at least as long as `sound`, or at() throws. If the two are identical the noise is 0 and
  // the result is infinite, which is above any threshold.
  double signal = 0;
  double noise = 0;
  for (size_t i = settling; i < sound.size(); ++i) {
    signal += 1.0 * sound[i] * sound[i];
    noise += std::pow(1.0 * sound[i] - heard.at(i), 2);
  }
  return 10 * std::log10(signal / noise);
}

// The AVI must hold the same code words as the input sent but with the bits of each byte filled
// from the other end. The stored bytes are compared first and the decoded sound after that, so a
// failure tells packing and playback apart.
TEST(Export, G726InAviHoldsTheStandardsCodeWordsAndPlaysAsLongAsTheVideo) {
  const VideoStream video = SmallVideo(kMjpeg, 25);
  // At 8000 samples a second, 320 samples last 40 ms, the time of one picture. With 25 pictures
  // both tracks last exactly one second.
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
    // Encoding the same sound again from a fresh state gives the same code words, packed here as
    // files hold them. That makes this the expected content of the track.
    for (const auto& frame : EncodeG726(sound, bitRate, G726_PACKING_LEFT)) standard.append(frame.begin(), frame.end());
    const std::string copied = CopyTrack(path, "a");
    // On a difference the message names the first byte that departs, instead of printing two
    // binary strings.
    EXPECT_TRUE(copied == standard) << "from byte " << std::ranges::mismatch(copied, standard).in1 - copied.begin();
    const PlayedAudio heard = PlayAudio(path);
    EXPECT_EQ(heard.sampleRate, 8000);
    EXPECT_EQ(heard.packetTimesMs, Multiples(40, video.frames.size()));
    ASSERT_EQ(heard.samples.size(), sound.size());
    // The comparison leaves out the first 400 samples, 50 ms, in which the codec adapts.
    EXPECT_GT(SignalToNoise(sound, heard.samples, 400), leastSignalToNoise);
  }
}

/// Code words of `bits` packed into a frame of `size` bytes, from the least significant bit of each byte up as audio
/// inputs send them, or from the most significant bit down as AVI files hold them. Bits after the last are 0.
std::vector<uint8_t> PackCodeWords(std::span<const uint8_t> codes, int bits, bool fromTheTop, size_t size) {
  // The frame starts as zeros and bits are only ever set. `size` must have room for all code
  // words: codes.size() * bits may not exceed 8 * size.
  std::vector<uint8_t> frame(size);
  size_t position = 0;
  for (const uint8_t code : codes) {
    for (int bit = 0; bit < bits; ++bit, ++position) {
      // The shift binds tighter than the &, so this takes one bit of the code: its highest first
      // when filling from the top, its lowest first otherwise. The 3-bit code 6, binary 110, as
      // the first in a frame gives the byte 0x06 from the bottom and 0xC0 from the top.
      const int value = code >> (fromTheTop ? bits - 1 - bit : bit) & 1;
      frame[position / 8] |= static_cast<uint8_t>(value << (fromTheTop ? 7 - position % 8 : position % 8));
    }
  }
  return frame;
}

// Frames here vary in length and often end with bits that belong to no code word. The export must
// repack each frame by itself and keep its size, since a code word never continues in the next
// frame.
TEST(Export, G726FramesOfAnyLengthPlayWholeInAvi) {
  const VideoStream video = SmallVideo(kMjpeg, 25);
  // There are 330 samples for each frame, more than any rate uses on average. The most is at 2
  // bits, where the 25 frames hold 8076 code words in all and 8250 samples are there to encode.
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
      // The base is the number of bytes that 321 samples need, rounded up, and the size then runs
      // from 3 below it to 3 above. At 3 bits the base is 121, so the frames have 118 to 124
      // bytes.
      const size_t size = (321 * bits + 7) / 8 + i % 7 - 3;
      const size_t first = codes.size();
      // Rounded down, so that only whole code words count: 118 bytes at 3 bits are 944 bits, or
      // 314 code words with 2 bits left over. One code stands for one sample, so `first` is the
      // position in the sound as well.
      codes.resize(first + 8 * size / bits);
      // Without packing the encoder writes each code word into a byte of its own, which lets
      // PackCodeWords lay out the same codes both ways.
      g726_encode(encoder, &codes[first], &sound[first], static_cast<int>(codes.size() - first));
      const std::span<const uint8_t> frameCodes(&codes[first], codes.size() - first);
      sent.push_back(PackCodeWords(frameCodes, bits, false, size));
      const std::vector<uint8_t> stored = PackCodeWords(frameCodes, bits, true, size);
      standard.append(stored.begin(), stored.end());
    }
    g726_free(encoder);
    // The reference is what a decoder makes of these exact code words in one run, not the original
    // sound. Coding noise therefore does not count against the file, only differences in playing
    // it.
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
    // Equal lengths show that the left-over bits at the end of a frame were not played as a sample
    // and that no code word was dropped.
    ASSERT_EQ(heard.samples.size(), decoded.size());
    EXPECT_GT(SignalToNoise(decoded, heard.samples, 400), leastSignalToNoise);
  }
}

/// Whether the process has a file open below the folder.
bool HoldsFileIn(const std::filesystem::path& folder) {
  // Linux lists the process's open descriptors here as links to what they refer to.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The error code overload is needed because a descriptor can be closed between the listing and
    // this call, for example by another thread; such an entry is passed over.
    const std::string target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.starts_with(folder.string())) return true;
  }
  return false;
}

// A host may clean up without ending its export. The files must still be completed, which for a
// package includes packing them into one.
TEST(Export, DestroyingTheHandleCompletesTheFiles) {
  for (const uint32_t type : {HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_AVI, HXAPI_EXPORT_PACKAGE}) {
    const TempFolder folder;
    Streaming host;
    ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), type), 0);
    host.Stream();
    // Shows that the export really has a file open at this point. Without it the check after
    // Cleanup could pass for an export that never began.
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

// The audio input is among the sources of the stream set but delivers no frame. The audit must
// name only what the file can contain, so CameraEntry, which has no Audio element, is the whole
// request.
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
  // Capturing starts here, and debug_ has already set the variable by then, since members are
  // initialised before the constructor's body. Only one capture may be active in a process, so two
  // objects of this class must not overlap.
  DebugOutput() { testing::internal::CaptureStderr(); }
  // Ends the capture even when a test leaves early through an ASSERT. A capture left open would
  // make the next one abort the test program.
  ~DebugOutput() { Take(); }
  std::string Take() {
    // A capture can be fetched only once. This guard lets the destructor call Take again after a
    // test already has.
    if (taken_) return {};
    taken_ = true;
    return testing::internal::GetCapturedStderr();
  }

 private:
  const ScopedEnv debug_{"HXAPI_DEBUG", "1"};
  bool taken_ = false;
};

// Arming succeeds because no file is opened then. The failure comes with the first frame and is
// kept until the host ends the export, which gets HXAPI_EXPORT_FAILED once and 0 after that.
TEST(Export, AFolderThatCannotBeWrittenFailsTheExportAndSaysWhy) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    const TempFolder folder;
    const std::string path = folder / "missing/clip";
    Streaming host;
    DebugOutput debug;
    ASSERT_EQ(HXAPI_Export(host, path.c_str(), type), 0);
    host.Stream();
    EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED) << type;
    // A package first writes its data to a file named with ".tmp", so that is the path in its
    // message. The other types name the file the host asked for.
    EXPECT_THAT(debug.Take(),
                testing::HasSubstr("missing/clip" + std::string(type == HXAPI_EXPORT_PACKAGE ? ".tmp" : "") +
                                   ": No such file or directory"));
    // Each failure is told once.
    EXPECT_EQ(HXAPI_EndExport(host), 0);
    EXPECT_THAT(host.Audits(), IsEmpty());
    EXPECT_THAT(FilesIn(folder.path()), IsEmpty());
  }
  // A null handle is an error of its own, distinct from a failed export.
  EXPECT_EQ(HXAPI_EndExport(nullptr), -1);
}

// Opening a FIFO for writing normally waits for a reader, and a link to /dev/null would swallow
// the data without an error. Both must be refused as the export's file, and left in place since
// the export did not make them.
TEST(Export, AFifoOrADeviceInTheWayIsNeitherWaitedForNorWrittenThroughNorRemoved) {
  using std::filesystem::file_type;
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE, HXAPI_EXPORT_PACKAGE}) {
    for (const file_type kind : {file_type::fifo, file_type::symlink}) {
      const TempFolder folder;
      const std::string path = folder / "clip";
      // The obstacle has to stand where the first file is created, which for a package is the
      // ".tmp" file and not the final name.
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
                                     ": not a regular file"));
      EXPECT_THAT(host.Audits(), IsEmpty());
      // symlink_status looks at the link itself. Following it would show the device and not
      // whether the link is still there.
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
  // Here the obstacle is at the package's final name, so the data, index and XML files were
  // already written and are kept as the only copy of the frames. The FIFO named "clip" is not in
  // the list because FilesIn shows regular files only.
  EXPECT_THAT(FilesIn(folder.path()), ElementsAre("clip.tmp", "clip.tmpi", "clip.xml"));
}

// An export fed by a search ends with the last frame, when no call of the host is there to take a
// result. The failure waits for HXAPI_EndExport, and must not stick to the next export, which
// succeeds.
TEST(Export, AFailureOfAnExportThatEndedWithItsSearchIsToldByTheNextCallAlone) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  Session session(DevicesSection({CameraFor(video)}));
  ServeRecordings(session.server(), {RecordingOf(0, video)});
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI}) {
    const TempFolder folder;
    ASSERT_EQ(HXAPI_Export(session, (folder / "missing/clip").c_str(), type), 0);
    // All 8 frames still reach the host: a failed export does not disturb the search that feeds
    // it.
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED) << type;
    ASSERT_EQ(HXAPI_Export(session, (folder / "clip").c_str(), type), 0);
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 8);
    EXPECT_EQ(HXAPI_EndExport(session), 0) << type;
  }
}

// The library calls the host in the middle of handling a frame, and the host may call back to end
// or arm an export from there. Neither call may deadlock or upset the frame being handled.
TEST(Export, AHostMayEndOrArmAnExportInsideAFrameEvent) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
    const TempFolder folder;
    Streaming host(SmallVideo(kMjpeg, 8));
    int frames = 0;
    std::vector<int32_t> results;
    host.onEvent = [&](const Event& event) {
      if (event.code != HXAPI_EVENT_LIVE_FRAME) return;
      // Ended at the event of the third frame, the first file holds 3 pictures, because that frame
      // was written before its event was raised. The export armed at the fifth gets none of the
      // later frames, as no stream call follows it.
      if (++frames == 3) results.push_back(HXAPI_EndExport(host));
      if (frames == 5) results.push_back(HXAPI_Export(host, (folder / "second").c_str(), type));
    };
    ASSERT_EQ(HXAPI_Export(host, (folder / "first").c_str(), type), 0);
    host.Stream();
    EXPECT_THAT(results, ElementsAre(0, 0));
    // An export that was armed but never got sources ends with 0 and leaves no file.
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

// Checks the order of writing and events for live sound and for both kinds of search frames, then
// that frames which playback shows again are not exported.
TEST(Export, HoldsEachFrameBeforeItsEventButNoneThatPlaybackShowsAgain) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  const Sound sound = MakeInputSound(kULaw, 8);
  Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
  ServeRecordings(session.server(), {RecordingOf(0, video), RecordingOf(0, sound.spec, sound.frames)});
  const uint32_t sources[] = {kCamera, kInput};
  // Ended from the event of its second frame of one kind, the export holds that frame too.
  const struct {
    // The event at whose second occurrence the export is ended, and the container slot in which
    // that kind of frame is counted: 0 for the camera, 16 for the sound.
    int32_t code;
    size_t slot;
  } kEnds[] = {{HXAPI_EVENT_AUDIO_FRAME, 16}, {HXAPI_EVENT_SEARCH_FRAME, 0}, {HXAPI_EVENT_SEARCH_AUDIO_FRAME, 16}};
  for (const auto& end : kEnds) {
    const int32_t code = end.code;
    SCOPED_TRACE(code);
    const TempFolder folder;
    int seen = 0;
    std::vector<int32_t> results;
    session.onEvent = [&](const Event& event) {
      // `seen` goes up only for the event under test, since && stops at the first comparison. The
      // other source's frames are not counted.
      if (event.code == code && ++seen == 2) results.push_back(HXAPI_EndExport(session));
    };
    ASSERT_EQ(HXAPI_Export(session, (folder / "clip").c_str(), HXAPI_EXPORT_CONTAINER), 0);
    if (code == HXAPI_EVENT_AUDIO_FRAME) {
      ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
      PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), ClipOf(sound.frames, 40ms)}});
    } else {
      ASSERT_EQ(FetchRecordings(session, {kCamera, kInput}), 16);
    }
    // The handler refers to variables of this loop's body, while the session lives on, so it must
    // be cleared before the body ends.
    session.onEvent = nullptr;
    EXPECT_THAT(results, ElementsAre(0));
    EXPECT_EQ(ReadContainer(LoadContainer(folder / "clip"))[end.slot].frames.size(), 2u);
  }

  // Frames shown again are no search's: an export armed after one ends without a file.
  const TempFolder folder;
  ASSERT_EQ(HXAPI_Export(session, (folder / "clip").c_str(), HXAPI_EXPORT_CONTAINER), 0);
  // Showing recorded frames by their index follows the earlier search. The armed export must treat
  // them neither as frames nor as sources, so it ends without a file, a failure or an audit.
  for (uint32_t index = 0; index < 8; ++index) ASSERT_EQ(HXAPI_SetFrame(session, index), 0);
  session.TakeRequests();
  EXPECT_EQ(HXAPI_EndExport(session), 0);
  EXPECT_THAT(FilesIn(folder.path()), IsEmpty());
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// No server is known when the export is armed. It must survive the login and take the first stream
// set after it, just as one armed on a live connection does.
TEST(Export, ArmedBeforeTheConnectionTakesTheFirstStreamSetAfterTheLogin) {
  const VideoStream video = SmallVideo(kMjpeg, 4);
  Server server({.config = ConfigDocument(DevicesSection({CameraFor(video)}))});
  Host host;
  const TempFolder folder;
  ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), HXAPI_EXPORT_AVI), 0);
  ASSERT_EQ(host.LogIn(server), 0);
  ASSERT_EQ(HXAPI_StreamCamera(host, kCamera), 0);
  PushMerged(host, {{CameraStream(0), ClipOf(video)}});
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  EXPECT_EQ(PlayVideo(folder / "clip").md5, FrameMd5s(video));
}

// What a lost connection means depends on whether a file was begun. If so, the export ends, since
// its frames and its audit belong to that server. If not, it stays armed and takes its sources
// anew.
TEST(Export, OneThatBeganAFileEndsWithItsConnectionAndOneThatHasNotWaitsForTheNext) {
  const TempFolder folder;
  const std::string first = folder / "first";
  const std::string second = folder / "second";
  Streaming host;
  ASSERT_EQ(HXAPI_Export(host, first.c_str(), HXAPI_EXPORT_AVI), 0);
  host.Stream();
  ASSERT_EQ(HXAPI_Close(host), 0);

  // The next server has the same camera. Neither its frames nor its next stream set are the export's.
  Server next({.config = ConfigDocument(DevicesSection({CameraFor(SmallVideo(kMjpeg, 4))}, {AudioSpec{}}))});
  ASSERT_EQ(host.LogIn(next), 0);
  PushMerged(host, {{CameraStream(0), host.clip}});
  ASSERT_EQ(HXAPI_StreamCamera(host, kCamera), 0);
  EXPECT_THAT(host.Audits(), IsEmpty()) << "the next server was told of the first one's export";
  // The file is complete, as the next line shows, but its audit could not be delivered. The
  // failure was kept across the login and is told here.
  EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED);
  EXPECT_EQ(PlayVideo(first).md5, FrameMd5s(SmallVideo(kMjpeg, 4)));

  // One that took the sources of a stream set but wrote nothing takes those of the next connection.
  ASSERT_EQ(HXAPI_Export(host, second.c_str(), HXAPI_EXPORT_AVI), 0);
  // The export has its sources after this call but no frame, so the close that follows must leave
  // it armed.
  ASSERT_EQ(HXAPI_StreamCamera(host, kCamera), 0);
  ASSERT_EQ(HXAPI_Close(host), 0);
  ASSERT_EQ(host.LogIn(host.server()), 0);
  host.Stream();
  EXPECT_EQ(HXAPI_EndExport(host), 0);
  EXPECT_EQ(PlayVideo(second).md5, FrameMd5s(SmallVideo(kMjpeg, 4)));
  // The one audit is that of the second export; the first one's is not sent late after logging in
  // again.
  EXPECT_THAT(host.Audits(), testing::SizeIs(1));
}

// Before the login there are no rights to check, so arming returns 0. The check is made up for
// once the user is known, and a refusal then counts as a failed export: no file, no audit, and a
// reason in the debug output.
TEST(Export, ArmedBeforeTheLoginIsHeldToTheRightsOfTheUserWhoLogsIn) {
  const VideoStream video = SmallVideo(kMjpeg, 4);
  const std::string devices = DevicesSection({CameraFor(video)});
  const std::string reviewed = "<Users><User Username='" + std::string(kUser) +
                               "' Role='3'><UserGroup ID='g'/></User><UserGroup ID='g'><Privileges AllowLive='1' "
                               "ExportVideo='1'/></UserGroup><SecondReviewer Enabled='1' Export='1'/></Users>";
  const struct {
    std::string users;
    const char* why;
  } cases[] = {{UsersWith("AllowLive='1'"), "the user lacks HXAPI_PRIVILEGE_EXPORT_VIDEO"},
               {reviewed, "the server wants a second reviewer"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.why);
    Server server({.accounts = {Account{.role = HXAPI_ROLE_CUSTOM}}, .config = ConfigDocument(test.users + devices)});
    Host host;
    const TempFolder folder;
    ASSERT_EQ(HXAPI_Export(host, (folder / "clip").c_str(), HXAPI_EXPORT_AVI), 0);
    ASSERT_EQ(host.LogIn(server), 0);
    // Capturing begins after the login, so the reason must be given while the stream set starts or
    // its frame arrives.
    DebugOutput debug;
    ASSERT_EQ(HXAPI_StreamCamera(host, kCamera), 0);
    PushMerged(host, {{CameraStream(0), ClipOf(video)}});
    EXPECT_THAT(debug.Take(), testing::HasSubstr(test.why));
    EXPECT_THAT(host.TakeRequests(), testing::Not(Contains(IsPacket(kAudit, 1))));
    EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED);
    EXPECT_EQ(HXAPI_EndExport(host), 0);
    EXPECT_THAT(FilesIn(folder.path()), IsEmpty());
    // Nothing at all is sent after the streams have been set up, so ending the refused export does
    // not send an audit either.
    EXPECT_THAT(host.TakeRequests(), IsEmpty());
  }
}

// Four pictures are written, then the disk fills up and the fifth fails. The export must end by
// itself at that point, with a playable file and an audit of exactly the 4 pictures it holds.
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
    // The fifth picture follows the last by 40 ms. If it were counted, the audit would end at 160
    // ms instead of 120.
    MediaFrame large = host.clip.at(1);
    SetTime(large, TimeOf(host.clip.back()) + 40ms);
    // One MiB of noise, far more than a small picture.
    large.data = Noise(1 << 20);
    DebugOutput debug;
    PushMerged(host, {{CameraStream(0), {large}}});
    disk.LeaveFree(FakeDisk::kEndless);
    EXPECT_THAT(debug.Take(), testing::HasSubstr("clip: No space left on device"));
    EXPECT_THAT(host.Audits(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(4)))) << type;
    // There is space again, but an export that has failed must not resume; the files below still
    // hold 4 pictures.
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

// The frames are safely in the working files before the package is put together, so a failure at
// that step costs only the package. Its unfinished file is removed, the working files stay, and
// the audit is sent because the frames did leave the server.
TEST(Export, APackageThatCannotBeWrittenIsRemovedAndLeavesTheFilesItWouldHold) {
  const TempFolder folder;
  Streaming host;
  FakeDisk disk;
  ASSERT_EQ(HXAPI_Export(host, (folder / "clip.ps").c_str(), HXAPI_EXPORT_PACKAGE), 0);
  host.Stream();
  // The limit is set after the frames are written and leaves some room, so writing the package
  // starts and fails partway.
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

// G.726 has no description in a movie. Unlike sound that changes or whose numbers do not fit, this
// is not a failure: the export returns 0 and neither the file nor the audit mentions the input.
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

// The movie keeps H.265 pictures byte for byte in a track, so nothing is lost, although a player
// cannot decode it. The export itself counts as a success.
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

/// Clips of a camera that changes its pictures halfway, and the camera as it is before and after.
struct Change {
  VideoStream before;
  VideoStream after;

  /// Streams both to an armed export, with the camera's configuration changing between them, or while the last
  /// `late` pictures of the first are still under way.
  void Stream(Session& session, size_t late = 0) const {
    // The stream set starts once and goes on through the configuration change, as it does when a
    // camera is set up anew while a host is watching.
    ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
    const Clip first = ClipOf(before);
    PushMerged(session, {{CameraStream(0), Clip(first.begin(), first.end() - static_cast<ptrdiff_t>(late))}});
    session.ApplyConfig(DevicesSection({CameraFor(after)}));
    // With `late` 0 this clip is empty and the call only syncs, which lets the new configuration
    // take effect before the next pictures.
    PushMerged(session, {{CameraStream(0), Clip(first.end() - static_cast<ptrdiff_t>(late), first.end())}});
    Clip later = ClipOf(after);
    // ClipOf starts each clip at the same time, so the second is moved behind the first: after 8
    // pictures by 320 ms, which makes its first picture follow the last without a gap.
    for (MediaFrame& frame : later) SetTime(frame, TimeOf(frame) + 40ms * before.frames.size());
    PushMerged(session, {{CameraStream(0), later}});
  }

  // The bytes of each picture in order, with or without those after the change, to compare with
  // what a container stored.
  std::vector<std::string> Payloads(bool withAfter) const {
    std::vector<std::string> all;
    for (const VideoStream* stream : {&before, &after}) {
      if (stream == &after && !withAfter) break;
      for (const VideoFrame& frame : stream->frames) all.emplace_back(frame.data.begin(), frame.data.end());
    }
    return all;
  }
};

/// Start codes of four bytes throughout, as many cameras write them.
VideoStream WithLongStartCodes(VideoStream stream) {
  for (VideoFrame& frame : stream.frames) {
    std::vector<uint8_t>& data = frame.data;
    // Going from the back means that an inserted byte moves only what has been visited already. A
    // frame must have at least 3 bytes, as the subtraction would wrap below that.
    for (size_t at = data.size() - 3; at > 0; --at) {
      // A code with a zero in front is already four bytes long and is left alone. The length is
      // given because the literal starts with a zero byte, and the text view is made anew each
      // time since an insert can move the data.
      if (data[at - 1] != 0 && AsText(data).substr(at, 3) == std::string_view("\0\0\1", 3)) {
        data.insert(data.begin() + at, 0);
      }
    }
  }
  return stream;
}

/// The pictures of a file's first video track, as ffmpeg decodes them, in grey and scaled to 320 x 240.
std::vector<std::string> PlayScaled(const std::string& path) {
  const TempFolder folder;
  // Scaling gives pictures from before and after a size change the same number of bytes, so they
  // can be cut apart by length. The passthrough mode keeps ffmpeg from repeating or dropping
  // pictures to even out the rate.
  RunFfmpeg({"-threads", "1", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough", "-vf", "scale=320:240",
             "-pix_fmt", "gray", "-f", "rawvideo", folder / "pictures"});
  const std::string bytes = ReadWholeFile(folder / "pictures");
  std::vector<std::string> pictures;
  // One grey picture is 320 * 240 = 76800 bytes. An incomplete one at the end is ignored and shows
  // up as a wrong count.
  for (size_t at = 0; at + 320 * 240 <= bytes.size(); at += 320 * 240) pictures.push_back(bytes.substr(at, 320 * 240));
  return pictures;
}

std::vector<std::string> SourcePictures(const VideoStream& stream) {
  std::vector<std::string> pictures;
  // Uses the same format and scaling as PlayScaled, so that the two can be compared picture by
  // picture.
  for (const auto& picture : DecodeWithFfmpeg(stream, "gray", "scale=320:240")) {
    pictures.emplace_back(picture.begin(), picture.end());
  }
  return pictures;
}

// A camera may change its picture size without changing its codec. That is no failure: all 16
// pictures belong in one file, and a player must get through the change.
TEST(ExportChanges, APictureSizeChangePlaysAcrossItInEveryForm) {
  for (const Codec codec : {kMpeg4, kH264}) {
    const auto make = [&](int width, int height) {
      const VideoStream stream =
          MakeVideoStream({.codec = codec, .width = width, .height = height, .frames = 8, .keyInterval = 4});
      return codec == kH264 ? WithLongStartCodes(stream) : stream;
    };
    const Change change{make(320, 240), make(640, 480)};
    std::vector<std::string> expected = SourcePictures(change.before);
    for (std::string& picture : SourcePictures(change.after)) expected.push_back(std::move(picture));
    for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
      SCOPED_TRACE(::testing::Message() << CodecName(codec) << " " << type);
      const TempFolder folder;
      const std::string path = folder / "clip";
      Session session(DevicesSection({CameraFor(change.before)}));
      ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
      change.Stream(session);
      EXPECT_EQ(HXAPI_EndExport(session), 0);
      if (type == HXAPI_EXPORT_CONTAINER) {
        const auto streams = ReadContainer(LoadContainer(path));
        std::vector<std::string> payloads;
        for (const RecordedFrame& frame : streams[0].frames) payloads.push_back(frame.payload);
        // A container stores pictures as they were sent, so plain equality of the bytes is enough
        // and no decoding is needed.
        EXPECT_TRUE(payloads == change.Payloads(true));
        continue;
      }
      const std::vector<std::string> played = PlayScaled(path);
      ASSERT_EQ(played.size(), expected.size());
      for (size_t i = 0; i < played.size(); ++i) {
        // The pictures are compared by likeness, at least 40 dB, and not by hash.
        EXPECT_GE(ComparePictures(AsBytes(played[i]), AsBytes(expected[i])).psnr, 40) << i;
      }
    }
  }
}

// A track has one codec, so the first picture of another ends it. The 8 earlier pictures are kept
// and audited, and the export reports a failure because the camera's later pictures are not in the
// file.
TEST(ExportChanges, ACodecChangeEndsTheCamerasTrackThereAndIsReported) {
  const Change change{SmallVideo(kH264, 8), SmallVideo(kMjpeg, 8)};
  // A codec begins with a key frame: pictures of the first that come after the configuration told of the change
  // build on their key frame, and the new codec's first picture ends the track.
  for (const auto& [type, late] : {std::pair{HXAPI_EXPORT_CONTAINER, 0},
                                   {HXAPI_EXPORT_AVI, 0},
                                   {HXAPI_EXPORT_MOVIE, 0},
                                   {HXAPI_EXPORT_CONTAINER, 2},
                                   {HXAPI_EXPORT_AVI, 2},
                                   {HXAPI_EXPORT_MOVIE, 2}}) {
    SCOPED_TRACE(::testing::Message() << type << ", " << late << " late");
    const TempFolder folder;
    const std::string path = folder / "clip";
    Session session(DevicesSection({CameraFor(change.before)}));
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    DebugOutput debug;
    // With 2 late pictures the new configuration arrives before the old stream has run out. They
    // must still be stored, so the configuration alone cannot be what ends the track.
    change.Stream(session, late);
    session.TakeRequests();
    EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED);
    EXPECT_THAT(debug.Take(),
                testing::HasSubstr("camera " + std::to_string(kCamera) + " (Camera 1) changed its codec"));
    EXPECT_THAT(session.TakeRequests(), ElementsAre(IsRequest(kAudit, 1, CameraEntry(8))));
    if (type == HXAPI_EXPORT_CONTAINER) {
      const RecordedStream stream = ReadContainer(LoadContainer(path))[0];
      EXPECT_EQ(stream.codecByte, 133);
      std::vector<std::string> payloads;
      for (const RecordedFrame& frame : stream.frames) payloads.push_back(frame.payload);
      EXPECT_TRUE(payloads == change.Payloads(false));
    } else {
      EXPECT_EQ(ProbeTracks(path), "h264,video\n");
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(change.before));
    }
  }
}

// Sound frames have no key frames to show where a new codec starts, so for them the configuration
// decides. The sound ends after 4 frames while the video goes on to all 8.
TEST(ExportChanges, SoundThatChangesItsCodecOrRateEndsThereAndIsReported) {
  const VideoStream video = SmallVideo(kMjpeg, 8);
  const Sound sound = MakeInputSound(kULaw, 8);
  const Clip audio = ClipOf(sound.frames, 40ms);
  const Clip pictures = ClipOf(video);
  const AudioSpec changes[] = {{.codec = kIma, .bufferSamples = 320}, {.sampleRate = 16000, .bufferSamples = 320}};
  for (const AudioSpec& changed : changes) {
    for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
      SCOPED_TRACE(::testing::Message() << type << ", to " << changed.codec << " at " << changed.sampleRate);
      const TempFolder folder;
      const std::string path = folder / "clip";
      Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
      ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
      const uint32_t sources[] = {kCamera, kInput};
      ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
      DebugOutput debug;
      PushMerged(session, {{CameraStream(0), Clip(pictures.begin(), pictures.begin() + 4)},
                           {AudioStream(0), Clip(audio.begin(), audio.begin() + 4)}});
      // Only the configuration changes. The sound frames pushed after it are from the same clip as
      // before, so the library must stop by what the input now declares and not by what the bytes
      // look like.
      session.ApplyConfig(DevicesSection({CameraFor(video)}, {changed}));
      // Frames that the file's sound cannot describe.
      PushMerged(session, {{CameraStream(0), Clip(pictures.begin() + 4, pictures.end())},
                           {AudioStream(0), Clip(audio.begin() + 4, audio.end())}});
      EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED);
      EXPECT_THAT(debug.Take(),
                  testing::HasSubstr("audio input " + std::to_string(kInput) + " (Microphone 1) changed"));
      if (type == HXAPI_EXPORT_CONTAINER) {
        const auto streams = ReadContainer(LoadContainer(path));
        EXPECT_EQ(streams[0].frames.size(), 8u);
        EXPECT_EQ(streams[16].frames.size(), 4u);
      } else {
        EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(video));
        // The sound in the file ends at its fourth frame, which begins at 120 ms.
        EXPECT_EQ(PlayAudio(path).packetTimesMs, Multiples(40, 4));
      }
    }
  }
}

// The camera's configuration says H.264 throughout, and the recording's two parts lie within the
// same second. The codec can therefore be told only from the stream that each frame came on.
TEST(ExportChanges, ASearchedCodecChangeWithinASecondIsFoundByTheFramesStream) {
  // The recording changes from H.264 to Motion JPEG a third of a second in, on a stream of its own.
  const VideoStream h264 = SmallVideo(kH264, 8);
  const VideoStream mjpeg = SmallVideo(kMjpeg, 8);
  Recording before = RecordingOf(0, h264);
  // The second part begins 8 * 40 = 320 ms after the first, directly behind its last picture.
  Recording after = RecordingOf(0, mjpeg, 40ms * h264.frames.size());
  after.streamId = 7000;
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
    SCOPED_TRACE(type);
    Session session(DevicesSection({CameraFor(h264)}));
    ServeRecordings(session.server(), {before, after});
    const TempFolder folder;
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    DebugOutput debug;
    ASSERT_EQ(FetchRecordings(session, {kCamera}), 16);
    EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED);
    // The numbers are the codecs' own, 5 for H.264 and 0 for Motion JPEG. The container's codec
    // bytes for them are 133 and 128.
    EXPECT_THAT(debug.Take(), testing::HasSubstr("changed its codec from 5 to 0"));
    if (type == HXAPI_EXPORT_CONTAINER) {
      const RecordedStream stream = ReadContainer(LoadContainer(path))[0];
      EXPECT_EQ(stream.codecByte, 133);
      EXPECT_EQ(stream.frames.size(), 8u);
    } else {
      EXPECT_EQ(ProbeTracks(path), "h264,video\n");
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(h264));
    }
  }
}

// Varies the rate, a late start and frames whose length differs from what the input declares. The
// file has to derive the sound's timing from the frames themselves, or packets would drift away
// from the pictures.
TEST(ExportChanges, SoundPlaysAtItsInputsRateFromWhereItBegan) {
  struct Case {
    int codec;
    int rate;
    int declared;  ///< Samples in a frame, as the input says.
    int samples;   ///< As its frames hold them.
    // How long after the first picture the first sound frame comes.
    int delayMs;
    bool movie;
  };
  // clang-format off
  const Case cases[] = {
      {kULaw, 16000, 320, 320, 0, true},    {kIma, 16000, 320, 320, 0, true},
      {kULaw, 16000, 320, 320, 0, false},   {kIma, 16000, 320, 320, 0, false},
      {kULaw, 8000, 320, 320, 1000, true},  {kIma, 8000, 320, 320, 1000, true},
      {kULaw, 8000, 320, 320, 1000, false}, {kIma, 8000, 320, 320, 1000, false},
      {kULaw, 8000, 320, 160, 0, true},     {kIma, 8000, 320, 160, 0, true},
      {kULaw, 8000, 320, 160, 0, false},    {kIma, 8000, 320, 160, 0, false},
      {kIma, 8000, 160, 249, 0, true},      {kIma, 8000, 0, 320, 0, true},
      {kIma, 8000, 160, 249, 0, false},     {kIma, 8000, 0, 320, 0, false},
      // Past the 16 bits that some headers have for a rate.
      {kULaw, 96000, 320, 320, 0, false},   {kIma, 96000, 320, 320, 0, false},
  };
  // clang-format on

  const VideoStream video = SmallVideo(kMjpeg, 50);
  // A case that fails stops alone.
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(::testing::Message() << c.codec << " at " << c.rate << ", " << c.samples << " of " << c.declared
                                      << " samples, " << c.delayMs << " ms late, " << (c.movie ? "movie" : "AVI"));
    Sound sound{.spec = {.codec = c.codec, .sampleRate = c.rate, .bufferSamples = c.declared}};
    // Sound until the last picture ends, 2 s after the first.
    const size_t frames = static_cast<size_t>((2000 - c.delayMs) * c.rate / 1000 / c.samples);
    // The number of frames fills the time that is left of the 2 s. A delay of 1000 ms at 8000
    // samples a second leaves 8000 samples, or 25 frames of 320; frames of 249 samples without a
    // delay give 64, rounded down.
    EncodeSound(sound, static_cast<size_t>(c.samples), frames);
    Clip audio = ClipOf(sound.frames, std::chrono::milliseconds(1));
    for (size_t i = 0; i < audio.size(); ++i) {
      // Each time is computed from the frame's index, so rounding to milliseconds does not add up.
      // Frames of 320 samples at 96000 a second come at 0, 3, 6 and 10 ms. The product is taken in
      // 64 bits.
      SetTime(audio[i], std::chrono::milliseconds(int64_t{kClipStart} * 1000 + c.delayMs +
                                                  static_cast<int64_t>(i) * c.samples * 1000 / c.rate));
    }
    Session session(DevicesSection({CameraFor(video)}, {sound.spec}));
    const TempFolder folder;
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), c.movie ? HXAPI_EXPORT_MOVIE : HXAPI_EXPORT_AVI), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), audio}});
    EXPECT_EQ(HXAPI_EndExport(session), 0);

    EXPECT_EQ(PlayVideo(path).timesMs, Multiples(40, 50));
    const PlayedAudio heard = PlayAudio(path);
    EXPECT_EQ(heard.sampleRate, c.rate);
    ASSERT_EQ(heard.packetTimesMs.size(), frames);
    // The delay must be kept in the file. Sound that simply started at 0 would play up to a second
    // ahead of its pictures.
    EXPECT_NEAR(heard.packetTimesMs.front(), c.delayMs, 1);
    // Where the last frame begins, its samples counted from the first.
    EXPECT_NEAR(heard.packetTimesMs.back(), c.delayMs + (frames - 1) * c.samples * 1000.0 / c.rate, 10);
    // An IMA ADPCM block of a count that is not a multiple of 8 is more than its wave format can say, and players
    // decode it a few samples short.
    if (c.codec == kIma && c.samples % 8 != 0) return;
    ASSERT_EQ(heard.samples.size(), sound.expected.size());
    for (size_t i = 0; i < heard.samples.size(); ++i) {
      ASSERT_NEAR(heard.samples[i], sound.expected[i], sound.tolerance) << i;
    }
  };
  for (const Case& c : cases) check(c);
}

// The rate 96000 and the frame size 70000 are above 65535, the most that 16 bits hold. Storing a
// cut-off number would make the sound play wrongly, so the input is left out, the pictures are
// kept and the export reports a failure.
TEST(ExportChanges, SoundWhoseNumbersTheFileCannotStateIsLeftOutAndReported) {
  const VideoStream video = SmallVideo(kMjpeg, 4);
  const std::vector<std::vector<uint8_t>> sound(4, std::vector<uint8_t>(320, 0xFF));
  // A movie's sound description and the container's stream map have 16 bits for the rate; the map has as many for
  // the frame size.
  const std::tuple<uint32_t, int, int> cases[] = {
      {HXAPI_EXPORT_MOVIE, 96000, 320}, {HXAPI_EXPORT_CONTAINER, 96000, 320}, {HXAPI_EXPORT_CONTAINER, 8000, 70000}};
  for (const auto& [type, rate, samples] : cases) {
    SCOPED_TRACE(::testing::Message() << type << ": " << samples << " samples at " << rate);
    Session session(DevicesSection({CameraFor(video)}, {{.sampleRate = rate, .bufferSamples = samples}}));
    const TempFolder folder;
    const std::string path = folder / "clip";
    ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
    const uint32_t sources[] = {kCamera, kInput};
    ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources, 2), 0);
    DebugOutput debug;
    PushMerged(session, {{CameraStream(0), ClipOf(video)}, {AudioStream(0), ClipOf(sound, 40ms)}});
    EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED);
    EXPECT_THAT(debug.Take(), testing::HasSubstr("audio input " + std::to_string(kInput) +
                                                 " (Microphone 1) is left out: the file cannot state its " +
                                                 std::to_string(rate) + " samples a second"));
    if (type == HXAPI_EXPORT_CONTAINER) {
      const auto streams = ReadContainer(LoadContainer(path));
      EXPECT_EQ(streams[0].frames.size(), 4u);
      // The slot stays as an unused one, with codec byte 0 and no frames.
      EXPECT_EQ(streams[16].codecByte, 0);
      EXPECT_TRUE(streams[16].frames.empty());
    } else {
      EXPECT_EQ(ProbeTracks(path), "mjpeg,video\n");
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(video));
    }
  }
}

// A player gets one fixed interval for the whole video, which the export has to choose from the
// times of the frames. Two clips are used whose times do not settle it plainly.
TEST(ExportChanges, TheFrameRateKeepsTheVideosLength) {
  const VideoStream video = SmallVideo(kMjpeg, 50);
  // Times in whole seconds have no interval but 0 and 1 s: the camera's rate stands in.
  Clip whole = ClipOf(video);
  // Of the 50 pictures, the first 25 fall on the first second and the rest on the next. Intervals
  // of 0 and a single one of 1 s say nothing about the rate, so 40 ms from the camera's
  // configuration is expected.
  for (MediaFrame& frame : whole) SetTime(frame, std::chrono::floor<std::chrono::seconds>(TimeOf(frame)));
  // Two intervals as frequent as each other: the one nearer to the mean wins.
  Clip tied(whole.begin(), whole.begin() + 6);
  for (size_t i = 0; i < tied.size(); ++i) {
    // The intervals are 40, 40, 80, 80 and 400 ms, so 40 and 80 occur twice each. The mean is 640
    // / 5 = 128 ms, to which 80 is nearer.
    const int offsets[] = {0, 40, 80, 160, 240, 640};
    SetTime(tied[i], std::chrono::seconds(kClipStart) + std::chrono::milliseconds(offsets[i]));
  }
  for (const auto& [clip, interval] : {std::pair{whole, 40}, {tied, 80}}) {
    for (const uint32_t type : {HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
      const TempFolder folder;
      const std::string path = folder / "clip";
      Session session(DevicesSection({CameraFor(video)}));
      ASSERT_EQ(HXAPI_Export(session, path.c_str(), type), 0);
      ASSERT_EQ(HXAPI_StreamCamera(session, kCamera), 0);
      PushMerged(session, {{CameraStream(0), clip}});
      EXPECT_EQ(HXAPI_EndExport(session), 0);
      EXPECT_EQ(PlayVideo(path).timesMs, Multiples(interval, clip.size())) << type;
    }
  }
}

// The container has 32 slots, 0 to 15 for cameras and 16 to 31 for audio inputs. With 17 of each,
// the last of both kinds is left out and named in one message, while the other 32 are stored in
// full.
TEST(ExportChanges, AContainerOfMoreThan16CamerasOrAudioInputsReportsThoseLeftOut) {
  const VideoStream video = SmallVideo(kMjpeg, 2);
  const std::vector<std::vector<uint8_t>> sound(2, std::vector<uint8_t>(160, 0xFF));
  Session session(DevicesSection(17, CameraFor(video), std::vector<AudioSpec>(17)));
  const TempFolder folder;
  const std::string path = folder / "clip";
  ASSERT_EQ(HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_CONTAINER), 0);
  std::vector<uint32_t> sources;
  std::vector<std::pair<uint32_t, Clip>> clips;
  for (uint32_t i = 0; i < 17; ++i) {
    sources.insert(sources.end(), {CameraId(i), AudioId(i)});
    clips.emplace_back(CameraStream(i), ClipOf(video));
    clips.emplace_back(AudioStream(i), ClipOf(sound, 40ms));
  }
  ASSERT_EQ(HXAPI_StreamMultiCamera(session, sources.data(), static_cast<int32_t>(sources.size())), 0);
  DebugOutput debug;
  PushMerged(session, clips);
  EXPECT_EQ(HXAPI_EndExport(session), HXAPI_EXPORT_FAILED);
  // The line break at the end of the expected text makes sure that no further source is listed.
  EXPECT_THAT(debug.Take(), testing::HasSubstr("left out: " + std::to_string(CameraId(16)) + ", " +
                                               std::to_string(AudioId(16)) + "\n"));
  const auto streams = ReadContainer(LoadContainer(path));
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(streams[i].frames.size(), 2u) << i;
}

// A close completes the files at once, but the audit can no longer be sent. The host learns this
// as a failure from HXAPI_EndExport, although the files are whole and play.
TEST(ExportChanges, ACloseEndsAnExportThatBeganAFileAndHXAPIEndExportSaysTheServerWasNotTold) {
  for (const uint32_t type : {HXAPI_EXPORT_CONTAINER, HXAPI_EXPORT_AVI, HXAPI_EXPORT_MOVIE}) {
    const TempFolder folder;
    const std::string path = folder / "clip";
    Streaming host;
    ASSERT_EQ(HXAPI_Export(host, path.c_str(), type), 0);
    host.Stream();
    DebugOutput debug;
    ASSERT_EQ(HXAPI_Close(host), 0);
    // Checked before HXAPI_EndExport is called, so it is the close that must have finished and
    // released the files.
    EXPECT_FALSE(HoldsFileIn(folder.path())) << "the close completed the files";
    EXPECT_EQ(HXAPI_EndExport(host), HXAPI_EXPORT_FAILED) << type;
    EXPECT_THAT(debug.Take(), testing::HasSubstr("the server was not told of the export"));
    if (type == HXAPI_EXPORT_CONTAINER) {
      EXPECT_EQ(ReadContainer(LoadContainer(path))[0].frames.size(), 4u);
    } else {
      EXPECT_EQ(PlayVideo(path).md5, FrameMd5s(SmallVideo(kMjpeg, 4)));
    }
  }
}

}  // namespace
}  // namespace hx::test
