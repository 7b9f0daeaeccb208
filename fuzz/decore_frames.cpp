// Whatever a camera might send our own decoder: frames of any of its formats, with the watermark check and the
// post-filter on. Nothing may crash, hang, or read or write outside the decoder's buffers.
//
// The first byte chooses the mode, the output format and the post-processing level; the second the size. Each frame
// after them has its length in front, in two bytes, big-endian.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "decode/decore/instance.h"

namespace {

using hx::decore::Mode;
using hx::decore::OutputFormat;

constexpr Mode kModes[] = {Mode::kMpeg4, Mode::kMotionJpeg, Mode::kMpeg2Verify};
constexpr int kFormats = 11;
/// Small enough for many inputs a second, and large enough for groups of five macroblocks and more rows than one.
constexpr int kMacroblocksASide = 8;

size_t BytesPerPicture(OutputFormat format, int width, int height) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  switch (format) {
    case OutputFormat::kYv12: return pixels * 3 / 2;
    case OutputFormat::kRgb32:
    case OutputFormat::kRgb32TopDown: return pixels * 4;
    case OutputFormat::kRgb24:
    case OutputFormat::kRgb24TopDown: return pixels * 3;
    default: return pixels * 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hx::decore;
  if (size < 2) return 0;
  const uint8_t choice = data[0];
  const Mode mode = kModes[choice % 4 % 3];
  const bool decodeOrder = choice % 4 == 3;
  const auto format = static_cast<OutputFormat>(1 + choice / 4 % kFormats);
  const int width = 16 * (1 + data[1] % kMacroblocksASide);
  const int height = 16 * (1 + data[1] / kMacroblocksASide % kMacroblocksASide);
  std::span<const uint8_t> rest(data + 2, size - 2);

  const auto decoder = DecoreInstance::Open(mode, width, height, format, decodeOrder);
  if (!decoder) __builtin_trap();
  WatermarkOptions options{.enable = 1u + (choice >> 7) * 2u, .mode = choice % 5u};
  options.key.fill(choice);
  if (decoder->Run(Command::kOptions, nullptr, &options) != Result::kSuccess) __builtin_trap();
  if (mode != Mode::kMpeg2Verify) decoder->Run(Command::kPostProcessingLevel, int32_t{choice % 3 * 50});

  hx::Bytes picture(BytesPerPicture(format, width, height));
  uint32_t picturesSeen = 0;
  uint32_t macroblock = 0;
  while (rest.size() >= 2) {
    const size_t length = std::min<size_t>(rest[0] << 8 | rest[1], rest.size() - 2);
    // An exact copy, so that a read past the frame's end is one past its allocation.
    const hx::Bytes frameData(rest.begin() + 2, rest.begin() + 2 + static_cast<ptrdiff_t>(length));
    rest = rest.subspan(2 + length);
    DecoreFrame frame{.destination = picture, .data = frameData, .stride = width};
    decoder->Run(Command::kDecode, &frame);
    decoder->Run(Command::kStatus, &picturesSeen, &macroblock);
  }
  uint32_t probed = 0;
  decoder->Run(Command::kProbe, hx::ByteView(data, size), &probed);
  return 0;
}
