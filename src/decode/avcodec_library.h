// Brings in FFmpeg's headers: include it from source files only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/bytes.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

/// Every function of libavcodec and libavutil that the library calls. A copy that lacks one is not used.
#define HX_AVCODEC_FUNCTIONS(X) \
  X(av_buffer_alloc)            \
  X(av_buffer_is_writable)      \
  X(av_buffer_unref)            \
  X(av_frame_alloc)             \
  X(av_frame_free)              \
  X(av_frame_move_ref)          \
  X(av_frame_unref)             \
  X(av_log_set_level)           \
  X(av_mallocz)                 \
  X(av_packet_alloc)            \
  X(av_packet_free)             \
  X(avcodec_alloc_context3)     \
  X(avcodec_close)              \
  X(avcodec_find_decoder)       \
  X(avcodec_flush_buffers)      \
  X(avcodec_free_context)       \
  X(avcodec_open2)              \
  X(avcodec_receive_frame)      \
  X(avcodec_send_packet)        \
  X(avcodec_version)

namespace hx {

/// libavcodec, loaded at run time in the generation whose headers we compile against. Linking it would slow the start
/// of every host, and keep those without it from starting at all.
struct AvcodecLibrary {
  /// The process's copy, loaded by the first call from any thread. Null when there is no usable one.
  static const AvcodecLibrary* Get();
  /// Whether that first call found a copy of our generation, usable or not.
  static bool WasFound();

  /// Looks in `folder`, then on the search path, and tells through `found` whether there was a copy. A usable copy is
  /// never unloaded: some of the libraries that it brings in do not survive that, and a host may still clean up
  /// handles while the process exits.
  static std::optional<AvcodecLibrary> Load(std::string_view folder, bool* found = nullptr);

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a function's name, declared here as a member's.
#define HX_DECLARE(name) decltype(&::name) name = nullptr;
  HX_AVCODEC_FUNCTIONS(HX_DECLARE)
#undef HX_DECLARE

  /// What the hardware-decoder plug-in is given; null where this generation lacks the function.
  std::array<void*, 4> pluginEntryPoints{};
};

/// Frees an object through the process's libavcodec.
struct AvFree {
  void operator()(AVCodecContext* context) const;
  void operator()(AVFrame* frame) const;
  void operator()(AVPacket* packet) const;
};

template <typename T>
using AvPtr = std::unique_ptr<T, AvFree>;

// The functions below need a loaded library, and throw std::bad_alloc when memory is short.

/// A context for `decoder`, not yet opened, that prints nothing and starts no thread.
AvPtr<AVCodecContext> MakeAvContext(const AVCodec& decoder);
AvPtr<AVFrame> MakeAvFrame();
AvPtr<AVPacket> MakeAvPacket();

/// Copies `data` into the packet, with the padding that decoders read beyond their input. The packet's memory is
/// reused whenever the decoder has let go of it.
void FillAvPacket(AVPacket& packet, ByteView data);

}  // namespace hx
