// Recordings on the loopback server, for tests, benchmarks and the demo:
//
//   const VideoStream video = MakeVideoStream({.codec = kMpeg4});
//   Session session(DevicesSection({CameraFor(video)}));
//   ServeRecordings(session.server(), {RecordingOf(0, video)});
//   FetchRecordings(session, {CameraId(0)});
//   HXAPI_SetFrame(session, 3);
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "support/live_feed.h"

namespace hx::test {

/// A stretch of one camera or audio input in one format. A source may have several.
struct Recording {
  uint32_t source = 0;
  uint32_t streamId = 0;
  int standard = 0;
  int width = 0;  ///< Of a camera, like `height`.
  int height = 0;
  int sampleRate = 0;  ///< Of an audio input, like `bufferSamples`.
  int bufferSamples = 0;
  Clip frames = {};  ///< In the order of their times.
};

/// Of the camera or audio input with this index, on its live stream's id, from `offset` after kClipStart.
Recording RecordingOf(uint32_t camera, const VideoStream& video, std::chrono::milliseconds offset = {});
Recording RecordingOf(uint32_t input, const AudioSpec& spec, const std::vector<std::vector<uint8_t>>& sound,
                      std::chrono::milliseconds offset = {});

/// The reply that announces all frames of these recordings. `type` is 1, or 0 for counts only.
Packet SearchReply(const std::vector<Recording>& recordings, int type = 1);

/// Makes the server answer each search with its reply and then, merged by time, the frames of the sources and seconds
/// asked for. A list of frames gets the first key frame at or after each time. Other queries go unanswered.
void ServeRecordings(Server& server, std::vector<Recording> recordings);

/// Searches the sources over all time and polls until the search is over. Returns the search's result. Earlier events
/// are forgotten.
int32_t FetchRecordings(Host& host, const std::vector<uint32_t>& sources);

}  // namespace hx::test
