// Our own decoder, given a camera's frames: Motion JPEG and MPEG-4 decoded into each output format, MPEG-2 read for its
// watermark, with or without verification. The stream's settings come first:
//
//   u8 mode (of Motion JPEG, MPEG-2, MPEG-4), u8 width and u8 height in macroblocks, u8 output format, u8 flags
//   (1 decoding order, 2 post-processing), u8 extra stride, u32 watermark enable bits, u8 watermark mode, 16 key bytes,
//   u8 post-processing level, then frames to the end, each a piece. An empty piece probes the next one for an MPEG-4
//   layer's size.
#include <algorithm>
#include <array>
#include <vector>

#include "common/fuzz_input.h"
#include "decode/decore/instance.h"

namespace {

using hx::decore::Command;
using hx::decore::Mode;
using hx::decore::OutputFormat;

constexpr std::array kModes = {Mode::kMotionJpeg, Mode::kMpeg2Verify, Mode::kMpeg4};
constexpr int kMacroblock = 16;
constexpr int kMaxWidthInMacroblocks = 720 / kMacroblock;
constexpr int kMaxHeightInMacroblocks = 576 / kMacroblock;
constexpr int kMaxPostProcessingLevel = 100;

/// The room that a picture takes in the format, rows of `stride` pixels where the format has a stride.
size_t PictureSize(OutputFormat format, int width, int height, int stride) {
  switch (format) {
    case OutputFormat::kYv12: return size_t(stride) * height * 3 / 2;
    case OutputFormat::kYuy2:
    case OutputFormat::kUyvy: return size_t(stride) * height * 2;
    case OutputFormat::kRgb32:
    case OutputFormat::kRgb32TopDown: return size_t(width) * height * 4;
    case OutputFormat::kRgb24:
    case OutputFormat::kRgb24TopDown: return size_t(width) * height * 3;
    default: return size_t(width) * height * 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::fuzz::FuzzInput input(data, size);
  const Mode mode = kModes[input.Take<uint8_t>() % kModes.size()];
  const int width = kMacroblock * (1 + input.Take<uint8_t>() % kMaxWidthInMacroblocks);
  const int height = kMacroblock * (1 + input.Take<uint8_t>() % kMaxHeightInMacroblocks);
  const auto format = OutputFormat{input.Take<uint8_t>()};
  const auto flags = input.Take<uint8_t>();
  const int stride = width + input.Take<uint8_t>() % kMacroblock;
  hx::decore::WatermarkOptions options;
  options.enable = input.Take<uint32_t>();
  options.mode = input.Take<uint8_t>();
  const hx::ByteView key = input.TakeUpTo(options.key.size());
  std::copy(key.begin(), key.end(), options.key.begin());

  const auto instance = hx::decore::DecoreInstance::Open(mode, width, height, format, (flags & 1) != 0);
  if (!instance) return 0;
  instance->Run(Command::kOptions, nullptr, &options);
  const int32_t level = input.Take<uint8_t>() % (kMaxPostProcessingLevel + 1);
  if ((flags & 2) != 0) instance->Run(Command::kPostProcessingLevel, level);

  std::vector<uint8_t> picture(PictureSize(format, width, height, stride));
  while (!input.empty()) {
    hx::ByteView frame = input.TakePiece();
    if (frame.empty()) {
      uint32_t probed = 0;
      frame = input.TakePiece();
      instance->Run(Command::kProbe, hx::ByteView(frame), &probed);
    }
    // Exactly the frame's bytes, so that a sanitizer sees a read past them.
    const std::vector<uint8_t> exact(frame.begin(), frame.end());
    hx::decore::DecoreFrame decoded{.destination = picture, .data = exact, .stride = stride};
    instance->Run(Command::kDecode, &decoded);
    uint32_t pictureNumber = 0;
    uint32_t macroblock = 0;
    instance->Run(Command::kStatus, &pictureNumber, &macroblock);
  }
  return 0;
}
