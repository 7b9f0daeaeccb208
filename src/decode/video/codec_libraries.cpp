#include "decode/video/codec_libraries.h"

#include <libyuv/version.h>

#include <mutex>

#include "decode/avcodec_library.h"
#include "decode/video/hardware_plugin.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

#if defined(__x86_64__)
/// The code of the most capable family of instructions that the processor has.
const char* Architecture() {
  if (__builtin_cpu_supports("avx")) return "g9";
  const bool sse4 = __builtin_cpu_supports("sse4.1") || __builtin_cpu_supports("sse4.2");
  if (sse4 || __builtin_cpu_supports("aes")) return "p8";
  if (__builtin_cpu_supports("ssse3")) return "v8";
  if (__builtin_cpu_supports("sse3")) return "t7";
  return "w7";  // Every x86-64 processor has SSE2.
}
#endif

// "IPP" labels the lines about the picture primitives, whichever library provides them.
void LogPicturePrimitives() {
  DebugLog("IPP Version: libyuv %d", LIBYUV_VERSION);
#if defined(__x86_64__)
  DebugLog("IPP CPU Type: %s", "x86-64");
  DebugLog("IPP CPU Architecture: %s", Architecture());
#else
  DebugLog("IPP CPU Type: Unknown %d", 0);
  DebugLog("IPP CPU Architecture: Not Supported");
#endif
}

/// The plug-in belongs with our generation of libavcodec. It is loaded beside a copy that is unusable too, and then
/// offered no entry points.
std::shared_ptr<HardwarePlugin> LoadPlugin(std::string_view folder) {
  if (!AvcodecLibrary::WasFound()) return nullptr;
  const AvcodecLibrary* av = AvcodecLibrary::Get();
  return HardwarePlugin::Load(folder, av ? av->pluginEntryPoints : std::array<void*, 4>{});
}

struct CodecLibraries {
  CodecLibraries() { LogPicturePrimitives(); }

  std::mutex mutex;
  std::shared_ptr<HardwarePlugin> plugin = LoadPlugin(HostFolder());
};

/// Completed after the plug-in's own statics, hence destroyed before them.
CodecLibraries& Libraries() {
  static CodecLibraries libraries;
  return libraries;
}

}  // namespace

std::shared_ptr<HardwarePlugin> EnsureCodecLibraries() {
  const std::lock_guard lock(Libraries().mutex);
  return Libraries().plugin;
}

void LoadCodecLibraries(std::string_view folder) {
  const std::lock_guard lock(Libraries().mutex);
  Libraries().plugin.reset();
  Libraries().plugin = LoadPlugin(folder);
}

void UnloadCodecLibraries() {
  const std::lock_guard lock(Libraries().mutex);
  Libraries().plugin.reset();
}

}  // namespace hx
