/*
 * Builds ffmpeg command lines and reads back the files they write. Encoding and decoding share
 * CollectPackets: an encoder's packets become the frames of a stream, and with the rawvideo
 * encoder each packet is one whole picture. Work goes through temporary folders, and single
 * threads are the default.
 */
#include "support/video_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "support/environment.h"
#include "support/process.h"

namespace hx::test {
namespace {

using Arguments = std::vector<std::string>;

struct CodecTools {
  const char* name;
  const char* demuxer;
  Arguments encoder;
};

// The codec's number is the index into the table, so the rows must keep the order of the enum.
const CodecTools& ToolsFor(Codec codec) {
  // The scene-cut options keep a sudden change of picture from adding a key frame, so the key
  // interval decides where they fall.
  static const std::array<CodecTools, kAllCodecs.size()> tools{{
      {"Mjpeg", "mjpeg", {"-c:v", "mjpeg", "-q:v", "4"}},
      {"Mpeg1", "mpegvideo", {"-c:v", "mpeg1video", "-q:v", "4", "-sc_threshold", "1000000000"}},
      {"Mpeg2", "mpegvideo", {"-c:v", "mpeg2video", "-q:v", "4", "-sc_threshold", "1000000000"}},
      {"H263", "h263", {"-c:v", "h263p", "-q:v", "4", "-sc_threshold", "1000000000"}},
      {"Mpeg4", "m4v", {"-c:v", "mpeg4", "-q:v", "4", "-sc_threshold", "1000000000"}},
      {"H264", "h264", {"-c:v", "libx264", "-preset", "superfast", "-x264-params", "scenecut=0:b-adapt=0"}},
      {"H265",
       "hevc",
       {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none:pools=none:open-gop=0:info=0"}},
  }};
  return tools.at(codec);
}

void Append(Arguments& arguments, const Arguments& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
}

/// Runs ffmpeg with `arguments`, which name no output, and returns the packets that it makes.
std::vector<VideoFrame> CollectPackets(Arguments arguments) {
  // The tee muxer writes one run's packets twice: their bare bytes end to end in `packets`, and a
  // line about each in `index`. The sizes in the lines cut the bytes apart again. Passthrough
  // keeps ffmpeg from doubling or dropping frames to even out the rate.
  const TempFolder folder;
  Append(arguments, {"-map", "0:v", "-fps_mode", "passthrough", "-f", "tee",
                     "[f=rawvideo]" + folder / "packets" + "|[f=framecrc]" + folder / "index"});
  RunFfmpeg(std::move(arguments));

  const std::string bytes = ReadWholeFile(folder / "packets");
  std::istringstream index(ReadWholeFile(folder / "index"));
  std::vector<VideoFrame> packets;
  size_t offset = 0;
  // A line holds stream, two times, duration, size and checksum, then the flags unless they just say "key".
  for (std::string line; std::getline(index, line);) {
    size_t size = 0;
    // Stays 1, a key frame, when the line has no flags. "0, 1, 1, 1, 4096, 0x1a2b3c4d, F=0x0"
    // gives size 4096 and flags 0, so no key frame.
    unsigned flags = 1;
    // Header lines start with "#", so no size is read and they are skipped.
    if (std::sscanf(line.c_str(), "%*d, %*d, %*d, %*d, %zu, %*x, F=%x", &size, &flags) < 1) continue;
    // `offset` never exceeds the size of `bytes`, so the subtraction can't wrap around.
    if (size > bytes.size() - offset) throw std::runtime_error("ffmpeg's index does not match its packets");
    packets.push_back({{bytes.data() + offset, bytes.data() + offset + size}, (flags & 1) != 0});
    offset += size;
  }
  return packets;
}

// `demuxer` must be named because the input file has no extension to go by. An empty `filter`
// becomes "null", which passes pictures through unchanged.
std::vector<std::vector<uint8_t>> Decode(std::string_view bytes, const char* demuxer, const std::string& pixelFormat,
                                         const std::string& filter) {
  const TempFolder folder;
  WriteWholeFile(folder / "input", bytes);
  std::vector<std::vector<uint8_t>> pictures;
  for (VideoFrame& picture :
       CollectPackets({"-threads", "1", "-f", demuxer, "-i", folder / "input", "-vf", filter.empty() ? "null" : filter,
                       "-pix_fmt", pixelFormat, "-c:v", "rawvideo", "-threads", "1"})) {
    pictures.push_back(std::move(picture.data));
  }
  return pictures;
}

}  // namespace

void RunFfmpeg(Arguments arguments) {
  // Goes in front, since ffmpeg takes options by position and the caller's arguments may already
  // hold an input.
  arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-v", "error", "-filter_threads", "1"});
  RunProgram(arguments);
}

const char* CodecName(Codec codec) { return ToolsFor(codec).name; }

VideoStream MakeVideoStream(const VideoOptions& options) {
  using std::to_string;
  const std::string size = to_string(options.width) + "x" + to_string(options.height);
  const std::string source = options.source.empty() ? "testsrc2=size=" + size : options.source;
  const char* usualFormat = options.codec == kMjpeg ? "yuvj420p" : "yuv420p";

  // Any source is scaled to the requested size and given square pixels. A later "-aspect" in the
  // caller's arguments can still change the shape.
  Arguments arguments{"-f", "lavfi", "-i", source, "-vf", "scale=size=" + size + ",setsar=1"};
  // With 10 frames and an interval of 4, frames 0, 4 and 8 are key frames; with the default 25,
  // only the first has to be.
  Append(arguments, {"-frames:v", to_string(options.frames), "-g", to_string(options.keyInterval)});
  Append(arguments, {"-bf", to_string(options.bFrames)});
  Append(arguments, {"-pix_fmt", options.pixelFormat.empty() ? usualFormat : options.pixelFormat});
  Append(arguments, ToolsFor(options.codec).encoder);
  Append(arguments, {"-threads", "1"});
  Append(arguments, options.arguments);
  return {options, CollectPackets(std::move(arguments))};
}

std::vector<std::vector<uint8_t>> DecodeWithFfmpeg(const VideoStream& stream, const std::string& pixelFormat,
                                                   const std::string& filter) {
  // The frames are joined without separators; the demuxer finds their borders again.
  std::string bytes;
  for (const VideoFrame& frame : stream.frames) bytes.append(frame.data.begin(), frame.data.end());
  return Decode(bytes, ToolsFor(stream.options.codec).demuxer, pixelFormat, filter);
}

std::string ProbeDisplayAspect(const VideoStream& stream) {
  const TempFolder folder;
  std::string bytes;
  for (const VideoFrame& frame : stream.frames) bytes.append(frame.data.begin(), frame.data.end());
  WriteWholeFile(folder / "input", bytes);
  RunProgram({"ffprobe", "-v", "error", "-f", ToolsFor(stream.options.codec).demuxer, "-show_entries",
              "stream=display_aspect_ratio", "-of", "csv=p=0", folder / "input"},
             folder / "aspect");
  // ffprobe ends its line with a newline and perhaps a comma, so "16:9\n" becomes "16:9". "N/A"
  // becomes an empty string.
  std::string aspect = ReadWholeFile(folder / "aspect");
  while (!aspect.empty() && (aspect.back() == '\n' || aspect.back() == ',')) aspect.pop_back();
  return aspect == "N/A" ? "" : aspect;
}

std::vector<uint8_t> DecodeImageWithFfmpeg(std::span<const uint8_t> file, const std::string& pixelFormat) {
  const std::string bytes(file.begin(), file.end());
  // A BMP file starts with the letters "BM"; anything else is read as JPEG. `at` throws if no
  // picture came out.
  return Decode(bytes, bytes.starts_with("BM") ? "bmp_pipe" : "jpeg_pipe", pixelFormat, "").at(0);
}

Difference ComparePictures(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.empty() || a.size() != b.size()) {
    throw std::runtime_error("pictures of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes");
  }
  Difference difference;
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int distance = std::abs(a[i] - b[i]);
    difference.largest = std::max(difference.largest, distance);
    squares += distance * distance;
  }
  // The peak is 255, for 8-bit samples. If every sample differs by 1, `squares` equals the sample
  // count and the result is 10 * log10(65025), about 48.1 dB. Equal pictures divide by zero, which
  // gives infinity in floating point.
  difference.psnr = 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
  return difference;
}

}  // namespace hx::test
