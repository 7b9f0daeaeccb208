/*
 * Ties the loading and unloading of the test libraries to the lifetime of an object.
 */
#include "support/test_plugins.h"

#include <stdexcept>
#include <utility>

#include "decode/ptz/dewarp_library.h"
#include "decode/video/codec_libraries.h"

namespace hx::test {

std::string PluginFolder() { return HostFolder() + "/plugins"; }

ScopedDewarpPlugin::ScopedDewarpPlugin() {
  if (!DewarpLibrary::Load(PluginFolder())) throw std::runtime_error("no dewarp.so in " + PluginFolder());
}

ScopedDewarpPlugin::~ScopedDewarpPlugin() { DewarpLibrary::Unload(); }

// `script_` points into the library that `module_` opened, so `module_` must be initialized first,
// as the class declares it.
ScopedHardwarePlugin::ScopedHardwarePlugin(HardwareRole role)
    : module_(SharedLibrary::FromFolder(PluginFolder(), "hwdecomp.so")),
      script_(static_cast<HardwareScript*>(module_.Find("hardwareScript"))) {
  if (!script_) throw std::runtime_error("no hwdecomp.so in " + PluginFolder());
  *script_ = {role};
  // Comes after the role is set, so the plug-in finds its script ready.
  LoadCodecLibraries(PluginFolder());
}

ScopedHardwarePlugin::~ScopedHardwarePlugin() { UnloadCodecLibraries(); }

std::string ScopedHardwarePlugin::TakeCalls() { return std::exchange(script_->calls, {}); }

}  // namespace hx::test
