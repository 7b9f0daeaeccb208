/*
 * Opens a decoder that owns its memory: it asks for the block sizes, allocates the blocks, points
 * the stream description at them and then runs init, which needs them in place.
 */
#include "decode/decore/instance.h"

namespace hx::decore {
namespace {

template <typename Vector>
ByteSpan Grow(Vector& block, size_t size) {
  // The returned span points into the vector, so it holds only until the next resize.
  block.resize(size);
  return block;
}

}  // namespace

std::unique_ptr<DecoreInstance> DecoreInstance::Open(Mode mode, int width, int height, OutputFormat format,
                                                     bool decodeOrder) {
  std::unique_ptr<DecoreInstance> instance(new DecoreInstance);
  DecoreStream& stream = instance->stream_;
  stream = {mode, width, height, format};
  DecoreMemory memory{};
  if (instance->Run(Command::kMemoryRequirements, &stream, &memory) != Result::kSuccess) return nullptr;
  instance->Allocate(memory);
  // The conversion from bool matters: init looks for an `int32_t` in the argument.
  if (instance->Run(Command::kInit, &stream, int32_t{decodeOrder}) != Result::kSuccess) return nullptr;
  return instance;
}

void DecoreInstance::Allocate(const DecoreMemory& memory) {
  if (stream_.mode != Mode::kMpeg2Verify) {
    // Motion JPEG gets the first picture only.
    const size_t count = stream_.mode == Mode::kMpeg4 ? pictures_.size() : 1;
    for (size_t i = 0; i < count; ++i) stream_.pictures[i] = Grow(pictures_[i], memory.pictures[i]);
    stream_.display = Grow(display_, memory.display);
  }
  stream_.state = Grow(state_, memory.state);
  stream_.tables = Grow(tables_, memory.tables);
  stream_.bitstream = Grow(bitstream_, memory.bitstream);
}

}  // namespace hx::decore
