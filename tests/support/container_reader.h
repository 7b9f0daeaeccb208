// Reads the recording container and its package. It shares no code with the writer and needs no GoogleTest.
// Every function throws a std::exception when the files are malformed or contradict each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx::test {

struct ContainerFiles {
  std::string data;
  std::string index;
  std::string sideFile;
};

/// The data file `path` and its index, without a side file.
ContainerFiles LoadContainer(const std::string& path);
ContainerFiles SplitPackage(std::string_view package);

struct RecordedFrame {
  int64_t timeMs = 0;  ///< Since 1970.
  int type = 0;
  int flags = 0;
  int keyFrameDistance = 0;
  std::string payload;
};

struct RecordedRun {
  int64_t firstMs = 0;
  int64_t lastMs = 0;
  bool operator==(const RecordedRun&) const = default;
};

struct RecordedStream {
  int codecByte = 0;
  int streamId = 0;
  std::string name;
  // Video, in multiples of 16.
  int width = 0;
  int height = 0;
  // Audio.
  int samplesPerFrame = 0;
  int sampleRate = 0;

  std::vector<RecordedFrame> frames;
  std::vector<RecordedRun> runs;
};

/// The streams by slot: 16 of video, then 16 of audio. Frames are found by following the index's links, and the index
/// must account for every byte of the data file.
std::array<RecordedStream, 32> ReadContainer(const ContainerFiles& files);

/// Whether the stored digest is OpenSSL's HMAC of the packets. An empty key stands for the library's default.
bool DigestMatches(const ContainerFiles& files, std::string_view key = {});

}  // namespace hx::test
