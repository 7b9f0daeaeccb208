#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "decode/decore/instance.h"
#include "decode/decore/state.h"
#include "support/video_stream.h"

namespace hx::test {

using decore::Command;
using decore::Mode;
using decore::OutputFormat;
using decore::Result;

struct Status {
  bool operator==(const Status&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Status& status) {
    return out << static_cast<int>(status.result) << " at picture " << status.picture << ", macroblock "
               << status.macroblock;
  }

  Result result;
  uint32_t picture = 0;
  uint32_t macroblock = 0;
};

inline Status BrokenAt(uint32_t picture, uint32_t macroblock) {
  return {Result::kWatermarkBroken, picture, macroblock};
}

/// A decoder with its output picture, which is planar unless a test changes that.
class TestDecoder {
 public:
  /// Unless asked for display order, each frame shows its own picture.
  TestDecoder(Mode mode, int width, int height, bool decodeOrder = true)
      : picture(width * height * 3 / 2),
        instance_(decore::DecoreInstance::Open(mode, width, height, OutputFormat::kYv12, decodeOrder)) {
    if (!instance_) throw std::runtime_error("the decoder did not open");
    // A mode without bits: the status then shows decode errors alone.
    if (mode == Mode::kMpeg2Verify) Verify({.enable = 3, .mode = 5});
  }

  Result Run(Command command, decore::Argument p1 = nullptr, decore::Argument p2 = nullptr) {
    return instance_->Run(command, p1, p2);
  }
  Result Verify(const decore::WatermarkOptions& options) { return Run(Command::kOptions, nullptr, &options); }

  Result Decode(const Bytes& data) {
    const Bytes exact = data;  // Without spare capacity, so that the sanitizer sees any read past the end.
    frame = {.destination = picture, .data = exact, .stride = instance_->stream().width};
    return Run(Command::kDecode, &frame);
  }
  bool DecodesCleanly(const Bytes& data) { return Decode(data) == Result::kSuccess && !frame.decodeError; }
  bool StopsOnError(const Bytes& data) { return Decode(data) == Result::kSuccess && frame.decodeError; }

  Status status() {
    Status status;
    status.result = Run(Command::kStatus, &status.picture, &status.macroblock);
    return status;
  }

  int Luma(int x, int y) const { return picture.at(y * instance_->stream().width + x); }
  /// The last picture at the size that its frame gave, in planes without gaps: Y, then Cr, then Cb.
  Bytes Shown() const {
    const int stride = instance_->stream().width;
    const int width = frame.width, height = frame.height;
    Bytes shown;
    const auto append = [&](size_t offset, int lines, int length, int pitch) {
      for (int y = 0; y < lines; ++y) {
        const auto line = picture.begin() + static_cast<ptrdiff_t>(offset) + y * pitch;
        shown.insert(shown.end(), line, line + length);
      }
    };
    append(0, height, width, stride);
    append(size_t(height) * stride, height / 2, width / 2, stride / 2);
    append(size_t(height) * stride * 5 / 4, height / 2, width / 2, stride / 2);
    return shown;
  }
  const decore::DecoreState& state() const { return *instance_->handle().state; }

  Bytes picture;
  decore::DecoreFrame frame;

 private:
  std::unique_ptr<decore::DecoreInstance> instance_;
};

/// A stream that keeps to what the decoder supports, but for `arguments`.
inline VideoStream MakeSupportedStream(VideoOptions options, const std::vector<std::string>& arguments = {}) {
  options.arguments = {"-flags", "+bitexact"};
  if (options.codec == kMjpeg)
    options.arguments.insert(options.arguments.end(), {"-huffman", "default", "-force_duplicated_matrix", "1"});
  if (options.codec == kMpeg2) options.arguments.insert(options.arguments.end(), {"-seq_disp_ext", "never"});
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return MakeVideoStream(options);
}

class BitWriter {
 public:
  BitWriter& Put(uint32_t value, int count) {
    while (count-- > 0) {
      if (size_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= (value >> count & 1) << (7 - size_++ % 8);
    }
    return *this;
  }
  /// Binary digits; anything else in the text is ignored.
  BitWriter& Put(std::string_view digits) {
    for (const char digit : digits) {
      if (digit == '0' || digit == '1') Put(digit - '0', 1);
    }
    return *this;
  }
  BitWriter& Fill(int bit) { return Put(-bit, -size_ & 7); }
  /// MPEG-4's stuffing before a start code.
  BitWriter& Stuff() { return Put("0").Fill(1); }

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int size_ = 0;
};

/// The headers of a hand-made MPEG-4 frame.
struct Mpeg4Headers {
  enum Type { kI, kP, kB, kS };

  Type type = kI;
  int width = 16;
  int height = 16;
  /// From the layer identifier's flag to the shape.
  std::string layer = "0 0001 0 00";
  /// From the interlace flag to scalability. Empty: no layer header.
  std::string tools = "0 1 0 0 0 1 1 0 0";
  int quantiser = 4;
  int fcode = 1;
  bool coded = true;
  int intraDcThreshold = 0;
  /// When the VOP is shown: whole seconds since its time base, and sixteenths.
  int seconds = 0;
  int time = 0;
  /// A group header with a time code of that many seconds comes first, unless it is negative.
  int groupSeconds = -1;

  /// A writer that stands at the first macroblock.
  BitWriter Write() const {
    BitWriter out;
    if (!tools.empty()) {
      out.Put(0x100, 32).Put(0x120, 32).Put("0 00000001").Put(layer).Put("1").Put(16, 16).Put("1 0 1");
      out.Put(width, 13).Put("1").Put(height, 13).Put("1").Put(tools).Stuff();
    }
    if (groupSeconds >= 0) out.Put(0x1B3, 32).Put(0, 11).Put("1").Put(groupSeconds, 6).Put("0 0").Stuff();
    out.Put(0x1B6, 32).Put(type, 2).Put((1 << seconds) - 1, seconds).Put("0 1").Put(time, 4).Put("1").Put(coded, 1);
    if (!coded) return out;
    out.Put(type == kP ? "0" : "").Put(intraDcThreshold, 3).Put(quantiser, 5);
    return out.Put(fcode, type == kI ? 0 : 3).Put(fcode, type == kB ? 3 : 0);
  }

  Bytes Frame(std::string_view macroblocks) const { return Write().Put(macroblocks).Stuff().bytes(); }
};

/// An MPEG-4 coefficient in the fixed-length escape form.
inline void PutEscaped(BitWriter& out, bool last, int run, int level) {
  out.Put("0000011 11").Put(last, 1).Put(run, 6).Put("1").Put(level, 12).Put("1");
}

/// An MPEG-2 sequence header of 4:2:0 frames, with its extension.
inline Bytes Mpeg2Sequence(int width, int height, bool progressive = true) {
  BitWriter out;
  out.Put(0x1B3, 32).Put(width, 12).Put(height, 12).Put("0001 0011").Put(0x3FFFF, 18).Put("1").Put(112, 10);
  out.Put("0 0 0").Fill(0).Put(0x1B5, 32).Put("0001 01001000").Put(progressive, 1);
  return out.Put("01 00 00 000000000000 1 00000000 0 00 00000").Fill(0).bytes();
}

/// An MPEG-2 picture's headers, for frame prediction and frame DCT.
inline BitWriter Mpeg2Picture(bool predicted, int fcode = 1, bool concealmentVectors = false) {
  BitWriter out;
  out.Put(0x100, 32).Put(0, 10).Put(predicted ? 2 : 1, 3).Put(0xFFFF, 16).Put(predicted ? "0111 0" : "0").Fill(0);
  out.Put(0x1B5, 32).Put("1000").Put(fcode, 4).Put(fcode, 4).Put("1111 1111 00 11 0 1");
  return out.Put(concealmentVectors, 1).Put("0 0 0 0 1 1 0");
}

inline BitWriter& PutMpeg2Slice(BitWriter& out, int row) { return out.Fill(0).Put(0x101 + row, 32).Put("00100 0"); }

}  // namespace hx::test
