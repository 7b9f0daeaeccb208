// Video streams for tests, benchmarks and the demo, made by the ffmpeg command. Nothing here needs GoogleTest.
// Every function throws std::runtime_error when ffmpeg fails.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hx::test {

/// Runs the ffmpeg command, quietly, and waits for it.
void RunFfmpeg(std::vector<std::string> arguments);

/// The codec numbers that a camera's `Standard` holds.
enum Codec { kMjpeg, kMpeg1, kMpeg2, kH263, kMpeg4, kH264, kH265 };
inline constexpr std::array kAllCodecs{kMjpeg, kMpeg1, kMpeg2, kH263, kMpeg4, kH264, kH265};

/// Letters and digits only, so that it can name a test.
const char* CodecName(Codec codec);

struct VideoOptions {
  Codec codec = kH264;
  /// H.263 needs multiples of 4; H.264 and H.265 need even sides for 4:2:0.
  int width = 352;
  int height = 288;
  int frames = 10;
  int keyInterval = 25;
  int bFrames = 0;
  /// A filter graph that makes the pictures, such as "smptebars=size=640x480" or "color=red". It is scaled to the size
  /// above. Empty: a moving test card.
  std::string source;
  /// ffmpeg's name. Empty: "yuvj420p" for Motion JPEG, else "yuv420p".
  std::string pixelFormat;
  /// Further output arguments. They come last, so they win: {"-aspect", "16:9"}, {"-q:v", "2"}, {"-threads", "auto"}
  /// for the encoder's own choice in place of one thread.
  std::vector<std::string> arguments;
};

struct VideoFrame {
  std::vector<uint8_t> data;
  bool key = false;
};

/// An elementary stream at 25 frames a second, in decoding order. Every key frame carries the stream's headers.
struct VideoStream {
  VideoOptions options;
  std::vector<VideoFrame> frames;
};

VideoStream MakeVideoStream(const VideoOptions& options);

/// ffmpeg's own decoding: the pictures in display order, without row padding, in a format such as "yuv420p" or "bgr24".
/// `filter`, such as "crop=64:64:0:0,scale=32:32", is applied first.
std::vector<std::vector<uint8_t>> DecodeWithFfmpeg(const VideoStream& stream, const std::string& pixelFormat,
                                                   const std::string& filter = "");

/// What ffprobe reads as the stream's display aspect ratio, such as "16:9"; empty when it reads none.
std::string ProbeDisplayAspect(const VideoStream& stream);

/// ffmpeg's decoding of a JPEG or BMP file's bytes, top row first.
std::vector<uint8_t> DecodeImageWithFfmpeg(std::span<const uint8_t> file, const std::string& pixelFormat);

/// How far two pictures of one size are apart. Throws when their sizes differ or are 0.
struct Difference {
  int largest = 0;  ///< Between two samples.
  double psnr = 0;  ///< In dB; infinite for equal pictures.
};
Difference ComparePictures(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace hx::test
