/*
 * Loads libavcodec once for the process, fills a table with its functions, and wraps its contexts,
 * frames and packets in owning pointers. Load opens the module, binds the functions, checks the
 * version and only then keeps the module for good; Get hands out that one result. The factories,
 * the deleters and FillAvPacket use Get's result unchecked, so they may run only where Get returns
 * a library.
 */
#include "decode/avcodec_library.h"

#include <algorithm>
#include <limits>
#include <new>

#include "platform/debug_log.h"
#include "platform/shared_library.h"

namespace hx {
namespace {

constexpr std::string_view kFileName = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kUtilityFileName = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr std::array kPluginEntryPoints{"av_hwaccel_next", "av_buffer_create", "av_vda_default_init",
                                        "av_vda_default_free"};

/// Moves a context's messages beyond the most talkative level. The level itself belongs to a host that uses FFmpeg.
constexpr int kSilentLogOffset = 2 * AV_LOG_TRACE;

template <typename T>
AvPtr<T> Own(T* object) {
  if (!object) throw std::bad_alloc();
  return AvPtr<T>(object);
}

/// The first search, and what it found.
struct ProcessCopy {
  // Must stand before `library`: members are initialised in this order, and Load writes here while
  // `library` is being set up.
  bool found = false;
  std::optional<AvcodecLibrary> library = AvcodecLibrary::Load(HostFolder(), &found);
};

const ProcessCopy& TheProcessCopy() {
  // The language lets one thread run the search while others wait. A failed search is remembered
  // too, and not repeated.
  static const ProcessCopy copy;
  return copy;
}

}  // namespace

const AvcodecLibrary* AvcodecLibrary::Get() {
  const std::optional<AvcodecLibrary>& library = TheProcessCopy().library;
  return library ? &*library : nullptr;
}

bool AvcodecLibrary::WasFound() { return TheProcessCopy().found; }

std::optional<AvcodecLibrary> AvcodecLibrary::Load(std::string_view folder, bool* found) {
  // Asked before the module is loaded, because libavcodec brings in libavutil itself and the
  // answer would then be true regardless.
  const bool hostUsesFfmpeg = SharedLibrary::IsLoaded(kUtilityFileName);
  SharedLibrary module = SharedLibrary::FromFolderOrSearchPath(folder, kFileName);
  if (found) *found = static_cast<bool>(module);
  if (!module) return std::nullopt;

  AvcodecLibrary library;
  bool complete = true;
// `&=` does not stop at the first missing function, so the version can still be logged for an
// incomplete copy.
#define HX_BIND(name) complete &= module.Bind(library.name, #name);
  HX_AVCODEC_FUNCTIONS(HX_BIND)
#undef HX_BIND

  const unsigned version = library.avcodec_version ? library.avcodec_version() : 0;
  if (version != 0) {
    DebugLog("Loading avcodec version %u.%u.%u", AV_VERSION_MAJOR(version), AV_VERSION_MINOR(version),
             AV_VERSION_MICRO(version));
  }
  // The layout of the structures changes with the generation.
  if (!complete || AV_VERSION_MAJOR(version) != LIBAVCODEC_VERSION_MAJOR) {
    DebugLog("Unloading unsupported avcodec version");
    return std::nullopt;
  }

  std::ranges::transform(kPluginEntryPoints, library.pluginEntryPoints.begin(),
                         [&](const char* name) { return module.Find(name); });
  // A few messages, such as that about an absurd picture size, ignore a context's offset.
  if (!hostUsesFfmpeg) library.av_log_set_level(AV_LOG_QUIET);
  // Comes after the checks, so that a refused copy is not kept.
  module.KeepLoaded();
  return library;
}

// FFmpeg nulls the pointer whose address it gets; here that is only the parameter.
void AvFree::operator()(AVCodecContext* context) const { AvcodecLibrary::Get()->avcodec_free_context(&context); }
void AvFree::operator()(AVFrame* frame) const { AvcodecLibrary::Get()->av_frame_free(&frame); }
void AvFree::operator()(AVPacket* packet) const { AvcodecLibrary::Get()->av_packet_free(&packet); }

AvPtr<AVCodecContext> MakeAvContext(const AVCodec& decoder) {
  AvPtr<AVCodecContext> context = Own(AvcodecLibrary::Get()->avcodec_alloc_context3(&decoder));
  context->log_level_offset = kSilentLogOffset;
  context->thread_count = 1;
  return context;
}

AvPtr<AVFrame> MakeAvFrame() { return Own(AvcodecLibrary::Get()->av_frame_alloc()); }
AvPtr<AVPacket> MakeAvPacket() { return Own(AvcodecLibrary::Get()->av_packet_alloc()); }

void FillAvPacket(AVPacket& packet, ByteView data) {
  const AvcodecLibrary& av = *AvcodecLibrary::Get();
  const size_t needed = data.size() + AV_INPUT_BUFFER_PADDING_SIZE;
  // The packet's size is an int, so the data is limited, padding included, to what an int holds.
  if (needed > std::numeric_limits<int>::max()) throw std::bad_alloc();

  // A buffer that the decoder still refers to must not be overwritten, so the packet then gives up
  // its reference and takes a new one.
  if (!packet.buf || packet.buf->size < needed || !av.av_buffer_is_writable(packet.buf)) {
    av.av_buffer_unref(&packet.buf);
    // Half as much again spares an allocation for each slightly larger frame: a need of 10,000
    // bytes gets 15,000.
    packet.buf = av.av_buffer_alloc(needed + needed / 2);
    if (!packet.buf) throw std::bad_alloc();
  }
  packet.data = packet.buf->data;
  packet.size = static_cast<int>(data.size());
  // The padding is cleared each time, since a reused buffer holds bytes of an earlier frame there.
  std::fill_n(std::ranges::copy(data, packet.data).out, AV_INPUT_BUFFER_PADDING_SIZE, 0);
}

}  // namespace hx
