/*
 * Carries out the commands of a decoder: `Decore` takes the typed pointers out of its two
 * arguments and passes them to one function per command. The memory query comes first, then init,
 * which builds the state inside the caller's blocks and ties the handle to it. Decoding, options,
 * the output format and post-processing work on that state and fail without it, while the memory
 * query and the probe never touch it. Decoding picks a path by mode, and the path leaves its
 * results in the state, from which the frame's output fields are filled.
 */
#include "decode/decore/decore.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "decode/decore/jpeg.h"
#include "decode/decore/mpeg2.h"
#include "decode/decore/mpeg4.h"
#include "decode/decore/state.h"

namespace hx::decore {
namespace {

constexpr size_t kProbedBytes = 256;
// Leaves the low 12 bits to the height, so 720 by 576 packs to 720 * 4096 + 576 = 2949696.
constexpr int kProbedWidthUnit = 4096;
constexpr int kMaxPostProcessingLevel = 100;

struct PostProcessingStep {
  int fromLevel;
  uint32_t filterFlags;
};
// Must ascend by level, because the last entry that the level reaches wins: 35 passes the entries
// for 0, 1, 10, 20 and 30 and ends with 0x17.
constexpr PostProcessingStep kPostProcessingSteps[] = {{0, 0},     {1, 0x01},  {10, 0x03}, {20, 0x13},
                                                       {30, 0x17}, {40, 0x1F}, {50, 0x3F}};

/// Null when the argument is of another type.
template <typename T>
T* PointerIn(const Argument& argument) {
  // `get_if` gives null for a variant that holds another type, so a wrong type and a null pointer
  // look the same to the callers, which test once for both.
  const auto* pointer = std::get_if<T*>(&argument);
  return pointer ? *pointer : nullptr;
}

bool HasValidSize(const DecoreStream& stream) {
  const auto isValid = [](int side, int macroblocks) {
    return side > 0 && side % kMacroblockSide == 0 && side <= macroblocks * kMacroblockSide;
  };
  return isValid(stream.width, kMaxColumns) && isValid(stream.height, kMaxRows);
}

// Needs a size that `HasValidSize` has accepted, since a negative side would wrap in the casts.
// The three pictures have a margin around each plane, as wide for chroma as for luma. The display
// picture has none, so 720 by 576 takes 622080 bytes there.
DecoreMemory MemoryFor(const DecoreStream& stream) {
  const auto width = static_cast<size_t>(stream.width);
  const auto height = static_cast<size_t>(stream.height);
  constexpr size_t kBorder = 2 * size_t{kMargin};
  const size_t picture = (width + kBorder) * (height + kBorder) + 2 * (width / 2 + kBorder) * (height / 2 + kBorder);
  return {{picture, picture, picture},
          width * height * 3 / 2,
          sizeof(DecoreState),
          sizeof(DecoreTables),
          sizeof(DecoreBitstream)};
}

template <typename T>
bool CanHold(ByteSpan block) {
  static_assert(std::is_trivially_destructible_v<T>, "the caller frees the blocks without telling us");
  // The caller's block is raw memory, and placing an object at a misaligned address is undefined
  // behaviour, so the address counts as well as the size.
  return block.size() >= sizeof(T) && reinterpret_cast<uintptr_t>(block.data()) % alignof(T) == 0;
}

/// An empty picture when the buffer is missing or too small.
Picture PictureIn(ByteSpan buffer, size_t needed, Size size, int margin) {
  return buffer.size() >= needed ? LayOutPicture(buffer.data(), size.width, size.height, margin) : Picture{};
}

bool HasBlocks(const DecoreStream& stream) {
  const DecoreMemory memory = MemoryFor(stream);
  const auto hasPicture = [&](size_t i) { return stream.pictures[i].size() >= memory.pictures[i]; };
  // The display buffer is optional in this mode. Without it the state's display picture stays
  // empty, and `SetPostProcessingLevel` refuses any level above 0.
  if (stream.mode == Mode::kMotionJpeg && !hasPicture(0)) return false;
  if (stream.mode == Mode::kMpeg4 &&
      !(hasPicture(0) && hasPicture(1) && hasPicture(2) && stream.display.size() >= memory.display)) {
    return false;
  }
  return CanHold<DecoreState>(stream.state) && CanHold<DecoreTables>(stream.tables) &&
         CanHold<DecoreBitstream>(stream.bitstream);
}

DecoreState* InitDecoderState(const DecoreStream& stream, bool decodeOrder) {
  const DecoreMemory memory = MemoryFor(stream);
  const Size size{stream.width, stream.height};
  const auto edged = [&](size_t i) { return PictureIn(stream.pictures[i], memory.pictures[i], size, kMargin); };
  // Placement new makes fresh objects in the blocks, so a second init on the same blocks carries
  // over nothing from the first. The tables are filled only afterwards, by `BuildDecoderTables`.
  auto* const state = new (stream.state.data()) DecoreState{
      .tables = *new (stream.tables.data()) DecoreTables,
      .bits = *new (stream.bitstream.data()) DecoreBitstream,
      .mode = stream.mode,
      .size = size,
      .decodeOrder = decodeOrder,
      .cursor = {.columns = size.width / kMacroblockSide, .rows = size.height / kMacroblockSide},
      .workPicture = edged(0),
      .references = {{{.picture = edged(1)}, {.picture = edged(2)}}},
      .display = PictureIn(stream.display, memory.display, size, 0),
      .shownSize = size,
      .vol = {.size = size},
  };
  BuildDecoderTables(state->tables);
  state->output.SetOutputFormat(stream.outputFormat);
  return state;
}

Result GetMemoryRequirements(const DecoreStream* stream, DecoreMemory* memory) {
  if (!stream || !memory || !HasValidSize(*stream)) return Result::kBadArgument;
  *memory = MemoryFor(*stream);
  return Result::kSuccess;
}

Result Init(DecoreHandle& handle, const DecoreStream* stream, const int32_t* decodeOrder) {
  // The size is checked before the blocks, because `HasBlocks` computes the needed bytes from it.
  if (!stream || !HasValidSize(*stream) || !HasBlocks(*stream)) return Result::kBadArgument;
  // Verification alone writes no picture, so there the format may be anything.
  if (stream->mode != Mode::kMpeg2Verify && !IsValid(stream->outputFormat)) return Result::kBadArgument;
  // Set only after every check has passed: a refused init leaves the handle with the decoder it
  // had.
  handle.state = InitDecoderState(*stream, decodeOrder && *decodeOrder != 0);
  return Result::kSuccess;
}

Result SetPostProcessingLevel(DecoreState* state, const int32_t* level) {
  if (!level || *level < 0 || *level > kMaxPostProcessingLevel) return Result::kBadArgument;
  // Level 0 needs no display buffer, so switching off works on any initialised decoder.
  if (!state || (*level > 0 && !state->display[0].origin)) return Result::kFailure;
  for (const PostProcessingStep& step : kPostProcessingSteps) {
    if (*level >= step.fromLevel) state->filterFlags = step.filterFlags;
  }
  return Result::kSuccess;
}

Result SelectOutputFormat(DecoreState* state, const DecoreStream* stream) {
  if (!stream) return Result::kBadArgument;
  if (!state) return Result::kFailure;
  state->output.SetOutputFormat(stream->outputFormat);
  return Result::kSuccess;
}

Result Probe(const ByteView* data, uint32_t* packedSize) {
  if (!data || !packedSize) return Result::kBadArgument;
  BitReader bits;
  // The cap bounds the search in a long buffer, and the minimum keeps `first` within a shorter
  // one.
  bits.Init(data->first(std::min(data->size(), kProbedBytes)));
  const std::optional<Size> size = ProbeVolSize(bits);
  if (!size) return Result::kFailure;
  *packedSize = static_cast<uint32_t>(size->width * kProbedWidthUnit + size->height);
  return Result::kSuccess;
}

Result GetStatus(const DecoreState* state, uint32_t* picture, uint32_t* macroblock) {
  if (!picture || !macroblock) return Result::kBadArgument;
  // A missing state is no failure here: the caller gets the values of a default status.
  const WatermarkStatus status = state ? state->watermarkStatus : WatermarkStatus{};
  *picture = status.picture;
  *macroblock = status.macroblock;
  // The first group that a decoder sees carries the digest of a group that it never saw.
  const bool atFirstComparison = status.picture == 0 && status.macroblock == 5 && !status.stopped;
  return status.tampered && !atFirstComparison ? Result::kWatermarkBroken : Result::kWatermarkIntact;
}

Result SetOptions(DecoreState* state, const WatermarkOptions* options) {
  if (!options) return Result::kBadArgument;
  if (!state) return Result::kFailure;
  // When the options are refused, `verifying` keeps its earlier value.
  if (!state->verifier.Configure(*options)) return Result::kBadArgument;
  state->verifying = (options->enable & 1) != 0;
  return Result::kSuccess;
}

bool RunPath(DecoreState& state, const DecoreFrame& frame) {
  switch (state.mode) {
    case Mode::kMpeg4: return DecodeMpeg4Frame(state, frame);
    case Mode::kMotionJpeg: return DecodeJpegFrame(state, frame);
    // With verification off this mode has nothing to do, so each decode command ends in
    // `kFailure`.
    case Mode::kMpeg2Verify: return state.verifying && VerifyMpeg2Picture(state, frame.data);
  }
  // Reached by a mode value outside the enumeration, which init does not refuse.
  return false;
}

Result Decode(DecoreState* state, DecoreFrame* frame) {
  if (!frame) return Result::kBadArgument;
  if (!state) return Result::kFailure;
  const bool renders = frame->render && (state->mode == Mode::kMpeg4 || state->mode == Mode::kMotionJpeg);
  // Checked before any data is read, so a refused destination leaves the decoder where it was and
  // the same frame can be sent again. The test uses the stream's size, not that of the picture
  // shown last, as the frame may bring a new one.
  if (renders && !state->output.Fits(state->size.width, state->size.height, frame->destination.size(), frame->stride)) {
    return Result::kBadArgument;
  }
  const bool decoded = RunPath(*state, *frame);
  // Set ahead of the return below, so that the caller can read it after a failure too. The sizes
  // and the sample shape are written on success alone.
  frame->decodeError = state->bits.failed();
  if (!decoded) return Result::kFailure;
  frame->width = state->shownSize.width;
  frame->height = state->shownSize.height;
  const Ratio sample = state->mode == Mode::kMpeg4 ? state->vol.sampleAspect : Ratio{};
  frame->sampleWidth = sample.numerator;
  frame->sampleHeight = sample.denominator;
  return Result::kSuccess;
}

}  // namespace

Result Decore(DecoreHandle* handle, Command command, Argument p1, Argument p2) {
  if (!handle) return Result::kBadArgument;
  DecoreState* const state = handle->state;
  switch (command) {
    case Command::kMemoryRequirements:
      return GetMemoryRequirements(PointerIn<const DecoreStream>(p1), PointerIn<DecoreMemory>(p2));
    // With no number in the second argument `get_if` yields null, which `Init` takes as display
    // order.
    case Command::kInit: return Init(*handle, PointerIn<const DecoreStream>(p1), std::get_if<int32_t>(&p2));
    // The state's objects are trivially destructible, so the caller may free the blocks without
    // any work here.
    case Command::kRelease: return Result::kSuccess;
    case Command::kPostProcessingLevel: return SetPostProcessingLevel(state, std::get_if<int32_t>(&p1));
    case Command::kOutputFormat: return SelectOutputFormat(state, PointerIn<const DecoreStream>(p1));
    case Command::kProbe: return Probe(std::get_if<ByteView>(&p1), PointerIn<uint32_t>(p2));
    case Command::kStatus: return GetStatus(state, PointerIn<uint32_t>(p1), PointerIn<uint32_t>(p2));
    case Command::kOptions: return SetOptions(state, PointerIn<const WatermarkOptions>(p2));
    default: return Decode(state, PointerIn<DecoreFrame>(p1));
  }
}

}  // namespace hx::decore
