#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "core/bytes.h"
#include "core/secret.h"

// Our own video decoder, which exists to check the integrity watermark of a stream. It decodes MPEG-4 part 2 and Motion
// JPEG, and reads MPEG-2 (but not MPEG-1) for its watermark alone.
//
// A decoder keeps everything in blocks that its caller supplies (`DecoreInstance` does that). Decoders share nothing,
// so each may run on a thread of its own. No data, however damaged, makes one read or write outside its buffers.

namespace hx::decore {

enum class Result : int32_t {
  kSuccess = 0,
  kBadArgument = 2,
  kFailure = 3,  ///< No picture, a refused header, an unusable mode, or no init yet.
  kWatermarkIntact = 4,
  kWatermarkBroken = 5,  ///< Also when decoding stopped on an error.
};

/// Each with its two arguments.
enum class Command : uint32_t {
  /// `DecoreFrame*`. Any code that is not listed here means this too. An error inside a picture is no failure.
  kDecode = 0,
  /// `const DecoreStream*` with a size; `DecoreMemory*`.
  kMemoryRequirements = 0x4000,
  /// `const DecoreStream*`; optionally a number, not 0 for pictures in decoding order. Starts afresh, unverified.
  kInit = 0x8000,
  /// There is nothing to free, and the decoder stays usable.
  kRelease = 0x10000,
  /// A number from 0 (off) to 100. Needs the display buffer.
  kPostProcessingLevel = 0x20000,
  /// `const DecoreStream*` with a format.
  kOutputFormat = 0x40000,
  /// The first bytes of an MPEG-4 stream; `uint32_t*` for width * 4096 + height. Needs no init.
  kProbe = 0x80000,
  /// `uint32_t*` for the picture number; `uint32_t*` for the macroblock number.
  kStatus = 0x100000,
  /// Not read; `const WatermarkOptions*`.
  kOptions = 0x200000,
};

enum class Mode : int32_t { kMotionJpeg = 0, kMpeg2Verify = 2, kMpeg4 = 4 };

enum class OutputFormat : int32_t {
  kYuy2 = 1,
  kUyvy,
  kYv12,  ///< Y, then Cr at height * stride, then Cb at 5/4 of that. Chroma rows take half the stride.
  // Packed rows, the bottom one first. Blue is in the lowest bits.
  kRgb32,
  kRgb24,
  kRgb555,
  kRgb565,
  kRgb32TopDown,
  kRgb24TopDown,
  kRgb555TopDown,
  kRgb565TopDown,
};

/// The sizes of a decoder's blocks in bytes.
struct DecoreMemory {
  std::array<size_t, 3> pictures;
  size_t display;
  size_t state;
  size_t tables;
  size_t bitstream;
};

/// What a decoder is for, and its blocks. They must be aligned as `new` aligns, and outlive its use.
struct DecoreStream {
  Mode mode = Mode::kMpeg4;
  int32_t width = 0;   ///< A multiple of 16, up to 720.
  int32_t height = 0;  ///< A multiple of 16, up to 576.
  OutputFormat outputFormat = OutputFormat::kYv12;
  /// MPEG-4 needs these four. Motion JPEG needs the first picture, and the display buffer for post-processing.
  std::array<ByteSpan, 3> pictures;
  ByteSpan display;
  ByteSpan state;  ///< Will hold the watermark key.
  ByteSpan tables;
  ByteSpan bitstream;
};

struct DecoreFrame {
  ByteSpan destination;  ///< With room for a picture of the stream's size, if `render` is set.
  /// One compressed frame. It needs no padding. An MPEG-4 frame may hold further VOPs after the first, as writers that
  /// pack a B-VOP with the reference before it store them: each is decoded. A frame shows one picture, so a B-VOP
  /// decoded after the frame's picture is shown by the next frame, before that frame's own. A frame that decodes a
  /// further picture, which can neither be shown nor wait, sets `decodeError` and breaks the watermark status. An
  /// MPEG-4 frame that holds data but no VOP, as one cut inside its headers, fails and leaves no reference, so that the
  /// next P-VOP fails too; an empty one changes nothing.
  ByteView data;
  bool render = true;
  int32_t stride = 0;  ///< In pixels. The RGB formats ignore it.
  /// Out: decoding stopped on an error, or the picture shown was predicted, at any remove, from one whose decoding
  /// did. Such pictures are still shown, and the watermark status tells only of the errors themselves.
  bool decodeError = false;
  int32_t width = 0;  ///< Out, on success: the picture's size. An MPEG-4 layer may be smaller than the stream.
  int32_t height = 0;
  /// Out, on success: the shape of a sample, width to height, as an MPEG-4 layer states it; else 0:0.
  int32_t sampleWidth = 0;
  int32_t sampleHeight = 0;
};

inline constexpr size_t kWatermarkKeySize = 16;
using WatermarkKey = std::array<uint8_t, kWatermarkKeySize>;

struct WatermarkOptions {
  /// Bit 0 turns verification on. With a further bit (3, say) every group start compares, as a check of a stream must.
  /// With bit 0 alone (1) the group starts at macroblocks 0 to 5 of each picture do not, and those are where one
  /// picture's chain meets the next: a picture dropped, repeated or taken from elsewhere, any change to the last two
  /// groups of a picture and to the carriers of its first group all leave the status intact. Decoding errors, cut
  /// pictures among them, break it either way.
  uint32_t enable = 0;
  uint32_t mode = 0;  ///< The strength, 0 to 4. Modes 5 and 6 carry no bits.
  SecretArray<kWatermarkKeySize> key;
};

struct DecoreState;

/// Identifies one decoder. The init command ties it to that decoder's blocks.
struct DecoreHandle {
  DecoreState* state = nullptr;
};

using Argument = std::variant<std::nullptr_t, int32_t, uint32_t*, ByteView, const DecoreStream*, DecoreMemory*,
                              DecoreFrame*, const WatermarkOptions*>;

/// Runs one command. A null handle, or an argument that is null or not of the command's type, is a bad argument.
Result Decore(DecoreHandle* handle, Command command, Argument p1 = nullptr, Argument p2 = nullptr);

}  // namespace hx::decore
