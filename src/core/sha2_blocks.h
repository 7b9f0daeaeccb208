#pragma once

#include <array>
#include <cstdint>

#include "core/bytes.h"

/// The compression functions of SHA-2. `blocks` is a whole number of blocks of 16 words.
namespace hx::sha2 {

template <typename Word>
using State = std::array<Word, 8>;

/// Uses the processor's SHA instructions when it has them.
void Compress(State<uint32_t>& state, ByteView blocks);
void Compress(State<uint64_t>& state, ByteView blocks);

/// What Compress does on a processor without those instructions.
void CompressPortably(State<uint32_t>& state, ByteView blocks);

}  // namespace hx::sha2
