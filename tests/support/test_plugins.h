// Loads the test plug-ins into the library for the length of a scope. plugins/behaviour.h says what they do.
#pragma once

#include <string>

#include "platform/shared_library.h"
#include "support/plugins/behaviour.h"

namespace hx::test {

/// Holds both plug-ins, and in "incomplete" a dewarp.so and a libavcodec that lack entry points.
std::string PluginFolder();

class ScopedDewarpPlugin {
 public:
  ScopedDewarpPlugin();
  ScopedDewarpPlugin(const ScopedDewarpPlugin&) = delete;
  ScopedDewarpPlugin& operator=(const ScopedDewarpPlugin&) = delete;
  ~ScopedDewarpPlugin();
};

class ScopedHardwarePlugin {
 public:
  explicit ScopedHardwarePlugin(HardwareRole role);
  ~ScopedHardwarePlugin();

  /// The calls that the plug-in got since this was last asked.
  std::string TakeCalls();

 private:
  SharedLibrary module_;
  HardwareScript* script_;
};

}  // namespace hx::test
