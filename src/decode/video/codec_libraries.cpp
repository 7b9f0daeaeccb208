#include "decode/video/codec_libraries.h"

#include <libyuv/version.h>

#include <mutex>

#include "decode/avcodec_library.h"
#include "decode/video/hardware_plugin.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

// "IPP" labels the lines about the picture primitives, whichever library provides them.
void LogPicturePrimitives() {
  DebugLog("IPP Version: libyuv %d", LIBYUV_VERSION);
#if defined(__x86_64__)
  DebugLog("IPP CPU Type: %s", "x86-64");
  DebugLog("IPP CPU Architecture: %s", __builtin_cpu_supports("avx")      ? "g9"
                                       : __builtin_cpu_supports("sse4.1") ? "p8"
                                       : __builtin_cpu_supports("ssse3")  ? "v8"
                                       : __builtin_cpu_supports("sse3")   ? "t7"
                                                                          : "w7");
#else
  DebugLog("IPP CPU Type: Unknown %d", 0);
  DebugLog("IPP CPU Architecture: Not Supported");
#endif
}

std::shared_ptr<HardwarePlugin> LoadPlugin(std::string_view folder) {
  const AvcodecLibrary* av = AvcodecLibrary::Get();
  return av ? HardwarePlugin::Load(folder, av->pluginEntryPoints) : nullptr;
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
