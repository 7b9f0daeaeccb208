/*
 * Compares the movie writer with ffmpeg's stream copy for speed, and holds its memory per frame to
 * a fixed limit. A Recording writes the same frames to a raw file, which our side reads, and to a
 * source movie, which ffmpeg reads. Both sides write to the same copy path, one after the other.
 * Every rate ends in MegabytesPerSecond, which checks the copy and removes it before the next run.
 */
#include <algorithm>
#include <filesystem>

#include "comparison.h"
#include "export/export_writer.h"
#include "meters.h"
#include "platform/file.h"
#include "support/environment.h"
#include "support/video_stream.h"

namespace hx::bench {
namespace {

// Must agree with the 25 frames a second in kFormat: 1000 / 25 = 40.
constexpr int kIntervalMs = 40;
constexpr VideoFormat kFormat{kH264FourCc, 1280, 720, 25};

// Splits the time into whole seconds and a rest: frame 30 is at 1200 ms, so it gets 1 second and
// 200 milliseconds.
ExportFrame NthFrame(size_t number, bool key, ByteView data) {
  const size_t timeMs = number * kIntervalMs;
  return {.type = static_cast<uint8_t>(key ? 1 : 2),
          .seconds = static_cast<uint32_t>(timeMs / 1000),
          .milliseconds = static_cast<uint16_t>(timeMs % 1000),
          .data = data};
}

/// Four minutes of H.264. Both sides read it from a file that needs no parsing, and write a movie.
class Recording {
 public:
  Recording() {
    File raw = File::Create(raw_);
    const auto writer = OpenMovie(source_, kFormat, {});
    for (size_t i = 0; i < kFrames; ++i) {
      const test::VideoFrame& frame = Frame(i);
      Require(raw.Write(frame.data) && writer->Write(NthFrame(i, frame.key, frame.data)) == WriteResult::kWritten,
              "cannot write the source");
    }
    // The raw file holds frame data and nothing else, so its length serves as the byte count of
    // every rate and as the yardstick for the copy.
    size_ = raw.position();
  }

  double OurRate() const {
    // Opening, reading and finishing are all timed, as ffmpeg's run includes its own.
    return MegabytesPerSecond(WallSeconds([&] {
      const File raw = File::OpenForReading(raw_);
      const auto writer = OpenMovie(copy_, kFormat, {});
      Bytes data;
      // The frames lie back to back. The offset grows by the size of the frame just copied, before
      // data is resized for the next one.
      for (size_t i = 0, offset = 0; i < kFrames; ++i, offset += data.size()) {
        data.resize(Frame(i).data.size());
        Require(raw.ReadAt(offset, data) && writer->Write(NthFrame(i, Frame(i).key, data)) == WriteResult::kWritten,
                "cannot copy a frame");
      }
      Require(writer->Finish(), "cannot finish the movie");
    }));
  }

  /// The whole command, as a user would run it.
  double FfmpegRate() const { return MegabytesPerSecond(FfmpegSeconds(kFrames, false)); }

  /// Like for like: without the time that ffmpeg takes to start, and with each frame in the file at once, as ours is.
  double UnbufferedFfmpegRate() const {
    // A copy of one frame stands for the start, and the smaller of two runs drops a chance delay.
    // With starts of 0.08 s and 0.06 s, a full run of 0.50 s counts as 0.44 s. The full run comes
    // last, so the copy that gets checked is the complete one.
    const double start = std::min(FfmpegSeconds(1, true), FfmpegSeconds(1, true));
    return MegabytesPerSecond(FfmpegSeconds(kFrames, true) - start);
  }

 private:
  // At 40 ms each, these are 240 seconds.
  static constexpr size_t kFrames = 6000;

  // The 25 encoded frames repeat, so frame 30 is the stream's frame 5.
  const test::VideoFrame& Frame(size_t number) const { return stream_.frames[number % stream_.frames.size()]; }

  double FfmpegSeconds(size_t frames, bool flush) const {
    // Done before the clock starts, so no run has to deal with an earlier copy.
    std::filesystem::remove(copy_);
    return WallSeconds([&] {
      test::RunFfmpeg({"-i", source_, "-c", "copy", "-frames:v", std::to_string(frames), "-flush_packets",
                       flush ? "1" : "-1", copy_});
    });
  }

  double MegabytesPerSecond(double seconds) const {
    Require(std::filesystem::file_size(copy_) > 0.99 * size_, "the copy is too short");
    std::filesystem::remove(copy_);
    return size_ / 1e6 / seconds;
  }

  const test::VideoStream stream_ =
      test::MakeVideoStream({.codec = test::kH264, .width = kFormat.width, .height = kFormat.height, .frames = 25});
  // The paths below are built from the folder, so it has to be declared before them.
  const test::TempFolder folder_;
  const std::string raw_ = folder_ / "raw";
  const std::string source_ = folder_ / "source.mov";
  const std::string copy_ = folder_ / "copy.mov";
  uint64_t size_ = 0;
};

// The reference is a template argument, so each instance is a plain function that fits
// Row::measure. Every round writes a full movie on both sides, and there are 7 rounds instead of
// the default 21.
template <double (Recording::*Reference)() const>
Figures MovieRate() {
  const Recording recording;
  return Compare([&] { return recording.OurRate(); }, [&] { return (recording.*Reference)(); }, 7);
}

Figures MovieMemory() {
  constexpr size_t kFrames = 100'000;
  // An index entry has 16 bytes.
  constexpr double kLimitBytes = 24;
  const test::TempFolder folder;
  const auto writer = OpenMovie(folder / "long.mov", {kMjpegFourCc, 16, 16}, {});
  const Bytes data(1000);
  // The writer outlives the measurement and is not finished within it, so what it keeps per frame
  // is still held at the second reading. The frame data is one buffer allocated beforehand.
  const double growth = ResidentGrowth([&] {
    for (size_t i = 0; i < kFrames; ++i)
      Require(writer->Write(NthFrame(i, true, data)) == WriteResult::kWritten, "cannot write a frame");
  });
  return {growth / kFrames, kLimitBytes};
}

const bool kRows[] = {
    AddRow({"export/write a 720p movie", "MB/s", "ffmpeg -c copy, start included", AtLeast(1),
            MovieRate<&Recording::FfmpegRate>}),
    AddRow({"export/write frame by frame", "MB/s", "ffmpeg -c copy unbuffered, no start", AtLeast(1),
            MovieRate<&Recording::UnbufferedFfmpegRate>}),
    AddRow({"export/movie memory", "bytes a frame", "limit", AtMost(1), MovieMemory}),
};

}  // namespace
}  // namespace hx::bench
