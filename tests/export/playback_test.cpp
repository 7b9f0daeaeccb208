// AVI files and movies, as ffmpeg plays them.
#include "support/playback.h"

#include <algorithm>
#include <cmath>

#include "decode/audio/audio_decoder.h"
#include "decode/audio/audio_encoder.h"
#include "export_helpers.h"

namespace hx::test {
namespace {

using testing::ElementsAreArray;

enum FileType { kAvi, kMovie };
constexpr int kWidth = 176;
constexpr int kHeight = 144;

// Where pictures depend on earlier ones, pictures 0, 5 and 10 of the default 12 are key frames,
// which decides where a seek can land.
VideoStream SmallStream(Codec codec, int frames = 12, std::vector<std::string> arguments = {}) {
  return MakeVideoStream(
      {.codec = codec, .width = kWidth, .height = kHeight, .frames = frames, .keyInterval = 5, .arguments = arguments});
}

std::vector<int> Multiples(int step, size_t count) {
  std::vector<int> values;
  while (values.size() < count) values.push_back(step * values.size());
  return values;
}

// GoogleTest builds a new fixture for each test and file type, so each run has its own folder.
// Exports within one test share path_, and a later one replaces the earlier.
class CameraExport : public testing::TestWithParam<FileType> {
 protected:
  std::unique_ptr<ExportWriter> Open(Codec codec, std::optional<AudioFormat> audio = {}) const {
    return (GetParam() == kAvi ? OpenAvi : OpenMovie)(path_, {ExportFourCc(codec), kWidth, kHeight, 30}, audio);
  }

  // A dropped frame and a failed one both come back as false; tests that must tell them apart call
  // the writer directly.
  static bool Write(ExportWriter& writer, const VideoFrame& frame, int timeMs) {
    return writer.Write(FrameAt(timeMs, frame.key ? kKey : kDelta, frame.data)) == kWritten;
  }

  void Export(const VideoStream& stream, int intervalMs) const {
    const auto writer = Open(stream.options.codec);
    ASSERT_TRUE(writer);
    // One gap must not change the speed.
    for (size_t i = 0; i < stream.frames.size(); ++i) {
      // From the fourth picture on, times are one interval late: at 40 ms they run 0, 40, 80, 160,
      // 200. Playback is still expected at 0, 40, 80, 120, 160.
      ASSERT_TRUE(Write(*writer, stream.frames[i], intervalMs * (i + (i > 2))));
    }
    ASSERT_TRUE(writer->Finish());
  }

  /// One audio frame beside each picture.
  PlayedAudio ExportSound(const VideoStream& video, const AudioFormat& format, const std::vector<Bytes>& sound) const {
    const auto writer = Open(video.options.codec, format);
    // The video needs at least as many pictures as there are sound frames, or at() throws.
    for (size_t i = 0; i < sound.size(); ++i) {
      // With 1024 samples at 8000 Hz the frames are 128 ms apart; a stated size of 0 puts them all
      // at time 0.
      const int time = i * 1000 * format.samplesPerFrame / format.sampleRate;
      EXPECT_TRUE(Write(*writer, video.frames.at(i), time));
      EXPECT_EQ(writer->Write(FrameAt(time, kAudio, sound[i])), kWritten);
      // An empty frame is dropped without ending the export, and the sound played back must show
      // no trace of it.
      EXPECT_EQ(writer->Write(FrameAt(time, kAudio, {})), kDropped);
    }
    EXPECT_TRUE(writer->Finish());
    EXPECT_EQ(PlayVideo(path_).md5, FrameMd5s(video));
    return PlayAudio(path_);
  }

  // Members are initialised in the order of declaration, and path_ is made from folder_.
  const TempFolder folder_;
  const std::string path_ = folder_ / "clip";
};

INSTANTIATE_TEST_SUITE_P(Types, CameraExport, testing::Values(kAvi, kMovie),
                         [](const auto& test) { return test.param == kAvi ? "Avi" : "Movie"; });

TEST_P(CameraExport, EveryCodecPlaysAndSeeksToTheSourcesFrames) {
  for (const Codec codec : {kMjpeg, kMpeg4, kH264}) {
    SCOPED_TRACE(CodecName(codec));
    const VideoStream stream = SmallStream(codec);
    const auto expected = FrameMd5s(stream);
    ASSERT_EQ(expected.size(), 12u);
    Export(stream, 40);
    const PlayedFrames played = PlayVideo(path_);
    EXPECT_EQ(played.md5, expected);
    EXPECT_EQ(played.timesMs, Multiples(40, 12));
    // At 40 ms a picture, 0.28 s is picture 7. Motion JPEG can start right there, while the other
    // codecs have to go back to the key frame at picture 5.
    EXPECT_THAT(PlayVideo(path_, 0.28).md5,
                ElementsAreArray(expected.begin() + (codec == kMjpeg ? 7 : 5), expected.end()));
  }
}

TEST_P(CameraExport, H264PlaysInSlicesAndWithLongStartCodes) {
  VideoStream stream = SmallStream(kH264, 7, {"-slices", "3"});
  const auto expected = FrameMd5s(stream);
  Export(stream, 40);
  EXPECT_EQ(PlayVideo(path_).md5, expected);

  for (VideoFrame& frame : stream.frames) {
    Bytes& data = frame.data;
    // Going backwards keeps the positions still to be visited valid, since an insertion moves just
    // the bytes behind it.
    for (size_t at = data.size() - 3; at > 0; --at) {
      // A zero before the three bytes means that the start code is long already. The view needs
      // its explicit length because the literal begins with a zero byte.
      if (data[at - 1] != 0 && AsText(data).substr(at, 3) == std::string_view("\0\0\1", 3)) {
        data.insert(data.begin() + at, 0);
      }
    }
  }
  Export(stream, 40);
  EXPECT_EQ(PlayVideo(path_).md5, expected);
}

TEST_P(CameraExport, FractionalRatesPlayAtTheirSpeed) {
  const VideoStream stream = SmallStream(kMjpeg, 6);
  // These are about 30.3, 2.5 and 0.5 pictures a second, so none is a whole number.
  for (const int interval : {33, 400, 2000}) {
    Export(stream, interval);
    EXPECT_EQ(PlayVideo(path_).timesMs, Multiples(interval, 6));
  }
}

TEST_P(CameraExport, AudioPlaysBesideTheVideo) {
  constexpr size_t kSamples = 1024;
  const VideoStream video = SmallStream(kMpeg4, 6);
  const Pcm sound = MakeSound(kSamples * video.frames.size());
  for (const AudioCodec codec : {AudioCodec::kULaw, AudioCodec::kImaAdpcm}) {
    SCOPED_TRACE(static_cast<int>(codec));
    const bool ima = codec == AudioCodec::kImaAdpcm;
    AudioEncoder encoder;
    AudioDecoder decoder;
    ASSERT_TRUE(encoder.SetCodec(codec, 0) && decoder.Open(codec, 8000, 0));
    std::vector<Bytes> frames;
    Pcm expected;
    for (size_t at = 0; at < sound.size(); at += kSamples) {
      frames.push_back(encoder.Encode(AsBytes(&sound[at], 2 * kSamples)));
      // Players take a block's starting state for a sample.
      if (ima) expected.push_back(LoadLe<int16_t>(&frames.back()[28]));
      // The block's samples go behind whatever is there, and last() below hands the decoder
      // exactly that new part. For ADPCM each frame thus adds 1025 values, for the other codec
      // 1024.
      expected.resize(expected.size() + kSamples);
      ASSERT_EQ(decoder.Decode(std::span(expected).last(kSamples), frames.back()), kSamples);
    }

    const PlayedAudio played = ExportSound(video, {codec, kSamples, 8000}, frames);
    EXPECT_EQ(played.sampleRate, 8000);
    // The sizes must match before the loop below may index both vectors.
    ASSERT_EQ(played.samples.size(), expected.size());
    ASSERT_EQ(played.packetTimesMs.size(), frames.size());
    // The sixth block starts after five of 1024 / 8000 s, at 640 ms.
    EXPECT_NEAR(played.packetTimesMs.back(), 5 * 128, 3);
    // ffmpeg rounds each ADPCM step in its own way, which adds up over a block.
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(played.samples[i], expected[i], ima ? 100 : 0) << i;
  }
}

// Inherits the helpers but runs its tests for movies alone; the tests of CameraExport are not
// repeated under this name.
class MovieExport : public CameraExport {};
INSTANTIATE_TEST_SUITE_P(Types, MovieExport, testing::Values(kMovie));

TEST_P(MovieExport, AacPlaysAtItsOwnRateWhateverFrameSizeTheInputStates) {
  // The stated size sets just the times at which ExportSound writes. With 320, frames arrive 40 ms
  // apart although each holds 1024 samples, and the movie must still play at the true rate.
  for (const auto& [rate, stated] : {std::pair<uint16_t, uint16_t>{8000, 1024},
                                     {16000, 1024},
                                     {8000, 320},
                                     {8000, 0},
                                     {11025, 1024},
                                     {22050, 1024},
                                     {24000, 1024},
                                     {12000, 1024}}) {
    const AacStream aac = MakeAacStream(MakeSound(5000), rate);
    const PlayedAudio played =
        ExportSound(SmallStream(kH264, aac.frames.size()), {AudioCodec::kAac, stated, rate}, aac.frames);
    EXPECT_EQ(played.sampleRate, rate);
    EXPECT_EQ(played.samples, aac.decoded);
    std::vector<int> times;
    // Each packet lasts 1024 samples. At 11025 Hz that is 92.88 ms, so the times run 0, 93, 186;
    // rounding each product keeps the error from adding up.
    for (size_t i = 0; i < aac.frames.size(); ++i) times.push_back(static_cast<int>(std::lround(i * 1024000.0 / rate)));
    EXPECT_EQ(played.packetTimesMs, times);
  }
}

TEST_P(MovieExport, FramesBeyond4GiBPlay) {
  const VideoStream stream = SmallStream(kMjpeg, 3);
  const FakeDisk disk;
  const auto writer = Open(kMjpeg, AudioFormat{AudioCodec::kULaw, 320, 8000});
  const Bytes hole(4 << 20);
  ASSERT_TRUE(Write(*writer, stream.frames[0], 0));
  // 1024 frames of 4 MiB make exactly 4 GiB, so with one more the next two pictures start at
  // offsets that 32 bits cannot hold.
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(writer->Write(FrameAt(0, kAudio, hole)), kWritten);
  ASSERT_TRUE(Write(*writer, stream.frames[1], 40) && Write(*writer, stream.frames[2], 80));
  ASSERT_TRUE(writer->Finish());
  ASSERT_GT(std::filesystem::file_size(path_), uint64_t{1} << 32);
  EXPECT_EQ(PlayVideo(path_).md5, FrameMd5s(stream));
}

TEST_P(CameraExport, AFullDiskCostsOnlyTheFrameThatFindsIt) {
  const VideoStream stream = SmallStream(kMpeg4, 40);
  // The space has to run out before the 40 pictures do, or at() throws in the loop below.
  FakeDisk disk(50'000);
  const auto writer = Open(kMpeg4);
  size_t written = 0;
  while (Write(*writer, stream.frames.at(written), 40 * written)) ++written;
  ASSERT_GT(written, 5u);
  // Finishing must succeed with no space left at all, so what it needs has to be secured while
  // frames are still being written.
  disk.LeaveFree(0);
  EXPECT_TRUE(writer->Finish());
  // The picture that met the full disk is not counted in written, and must not appear in the file.
  EXPECT_THAT(PlayVideo(path_).md5, ElementsAreArray(FrameMd5s(stream).data(), written));
}

TEST_P(CameraExport, DestroyingTheWriterFinishesTheFileAfterAFailedWrite) {
  const VideoStream stream = SmallStream(kMjpeg, 3);
  const auto descriptors = OpenDescriptors();
  FakeDisk disk;
  auto writer = Open(kMjpeg);
  ASSERT_TRUE(Write(*writer, stream.frames[0], 0) && Write(*writer, stream.frames[1], 100));
  disk.FailWrites();
  EXPECT_FALSE(Write(*writer, stream.frames[2], 200));
  // Writing works again before the writer is destroyed, so its destructor can complete the file
  // with the two good pictures.
  disk.FailWrites(false);
  writer.reset();
  EXPECT_EQ(OpenDescriptors(), descriptors);
  const PlayedFrames played = PlayVideo(path_);
  EXPECT_THAT(played.md5, ElementsAreArray(FrameMd5s(stream).data(), 2));
  EXPECT_EQ(played.timesMs, Multiples(100, 2));
}

TEST_P(CameraExport, FailuresAreReportedAndLeaveNoDescriptor) {
  const auto descriptors = OpenDescriptors();
  FakeDisk disk(10);
  EXPECT_FALSE(Open(kMjpeg));
  disk.LeaveFree(FakeDisk::kEndless);
  // A call through a member pointer cannot use default arguments, hence the explicit true and
  // false below.
  for (const auto fail : {&FakeDisk::FailWrites, &FakeDisk::FailCloses}) {
    const auto writer = Open(kMjpeg);
    ASSERT_EQ(writer->Write(FrameAt(0, kKey, AsBytes("frame"))), kWritten);
    (disk.*fail)(true);
    EXPECT_FALSE(writer->Finish());
    (disk.*fail)(false);
    // The writer still exists here, so it is Finish that must give up the descriptor, even when it
    // reports failure.
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(writer->Write(FrameAt(40, kKey, AsBytes("frame"))), kFailed);
  }
  // Without its folder the file cannot be created, which is a different failure from the full disk
  // above.
  std::filesystem::remove_all(folder_.path());
  EXPECT_FALSE(Open(kMjpeg));
}

}  // namespace
}  // namespace hx::test
