// What ffmpeg makes of an exported AVI file or movie. Nothing here needs GoogleTest.
// Every function throws std::runtime_error when ffmpeg fails.
#pragma once

#include <string>
#include <vector>

#include "support/audio_stream.h"
#include "support/video_stream.h"

namespace hx::test {

/// The decoded frames of one track, in order.
struct PlayedFrames {
  std::vector<std::string> md5;
  std::vector<int> timesMs;
};

/// The first video track. `fromSecond` seeks there first, and begins with the key frame that the file's index names.
PlayedFrames PlayVideo(const std::string& path, double fromSecond = 0);

/// What PlayVideo must give for a faithful copy of the stream.
std::vector<std::string> FrameMd5s(const VideoStream& stream);

struct PlayedAudio {
  Pcm samples;
  int sampleRate = 0;
  std::vector<int> packetTimesMs;
};

/// The first audio track.
PlayedAudio PlayAudio(const std::string& path);

/// What ffprobe says of every track, one line each: its kind and codec, such as "video,mjpeg". Then any warning or
/// error that reading the tracks gave.
std::string ProbeTracks(const std::string& path);

/// The bytes of all packets of the first track of a kind, "v" or "a", as ffmpeg copies them out without decoding.
std::string CopyTrack(const std::string& path, const std::string& kind);

}  // namespace hx::test
