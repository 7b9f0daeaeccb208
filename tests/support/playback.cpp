/*
 * Runs ffmpeg and ffprobe as child programs that write into a TempFolder, and turns what they
 * wrote into hashes, times, samples or text. PlayVideo and PlayAudio go through RunFrameMd5, which
 * parses ffmpeg's framemd5 listing. FrameMd5s hashes the pictures of a stream in the same text
 * form, so that its result can be compared with PlayVideo's. No state is kept between calls.
 */
#include "support/playback.h"

#include <openssl/evp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/environment.h"
#include "support/process.h"

namespace hx::test {
namespace {

struct Listing {
  PlayedFrames frames;
  int sampleRate = 0;
};

Listing RunFrameMd5(std::vector<std::string> arguments) {
  const TempFolder folder;
  // Goes last because ffmpeg applies options to the file named after them; the caller's arguments
  // hold the input and the mapping.
  arguments.insert(arguments.end(), {"-f", "framemd5", folder / "list"});
  RunFfmpeg(std::move(arguments));

  Listing listing;
  double numerator = 0;
  double denominator = 1;
  std::istringstream lines(ReadWholeFile(folder / "list"));
  for (std::string line; std::getline(lines, line);) {
    // A line that does not match leaves the variables as they are, so both headers can be tried on
    // every line. The headers come before the frames, so the time base is known when it is needed.
    std::sscanf(line.c_str(), "#tb 0: %lf/%lf", &numerator, &denominator);
    std::sscanf(line.c_str(), "#sample_rate 0: %d", &listing.sampleRate);
    double time = 0;
    char md5[33];
    // Stream, decoding time, presentation time, duration, size, hash.
    if (std::sscanf(line.c_str(), "%*d, %lf, %*d, %*d, %*d, %32s", &time, md5) != 2) continue;
    listing.frames.md5.push_back(md5);
    // With a time base of 1/8000, a time of 160 becomes 1000 * 160 * 1 / 8000 = 20 ms.
    listing.frames.timesMs.push_back(std::lround(1000 * time * numerator / denominator));
  }
  return listing;
}

}  // namespace

PlayedFrames PlayVideo(const std::string& path, double fromSecond) {
  std::vector<std::string> arguments{"-threads", "1", "-i", path, "-map", "0:v:0", "-fps_mode", "passthrough"};
  arguments.insert(arguments.end(), {"-enc_time_base", "1:1000"});
  // Put before "-i", since only there does "-ss" seek in the input. Without "-noaccurate_seek"
  // ffmpeg would drop the frames between the key frame and the time asked for.
  if (fromSecond > 0) arguments.insert(arguments.begin(), {"-noaccurate_seek", "-ss", std::to_string(fromSecond)});
  return RunFrameMd5(std::move(arguments)).frames;
}

std::vector<std::string> FrameMd5s(const VideoStream& stream) {
  std::string format = stream.options.pixelFormat;
  if (format.empty()) format = stream.options.codec == kMjpeg ? "yuvj420p" : "yuv420p";
  std::vector<std::string> hashes;
  for (const auto& picture : DecodeWithFfmpeg(stream, format)) {
    uint8_t md5[16];
    char text[2 * sizeof md5 + 1];
    EVP_Digest(picture.data(), picture.size(), md5, nullptr, EVP_md5(), nullptr);
    // Each call writes two digits and a null, which the next call overwrites; the last null ends
    // the text.
    for (size_t i = 0; i < sizeof md5; ++i) std::snprintf(&text[2 * i], 3, "%02x", md5[i]);
    hashes.push_back(text);
  }
  return hashes;
}

PlayedAudio PlayAudio(const std::string& path) {
  const TempFolder folder;
  // One run with two outputs: the decoded samples go to "pcm", while the listing gets the copied
  // packets, so its times are those of packets.
  const Listing packets =
      RunFrameMd5({"-i", path, "-map", "0:a:0", "-f", "s16le", folder / "pcm", "-map", "0:a:0", "-c", "copy"});
  const std::string bytes = ReadWholeFile(folder / "pcm");
  Pcm samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
  return {samples, packets.sampleRate, packets.frames.timesMs};
}

std::string ProbeTracks(const std::string& path) {
  const TempFolder folder;
  RunProgram({"ffprobe", "-v", "warning", "-show_entries", "stream=codec_type,codec_name", "-of", "csv=p=0", path},
             folder / "tracks");
  return ReadWholeFile(folder / "tracks");
}

std::string CopyTrack(const std::string& path, const std::string& kind) {
  const TempFolder folder;
  RunFfmpeg({"-i", path, "-map", "0:" + kind + ":0", "-c", "copy", "-f", "data", folder / "track"});
  return ReadWholeFile(folder / "track");
}

}  // namespace hx::test
