// What video decoding needs once per process. Every function may be called from any thread.
#pragma once

#include <memory>
#include <string_view>

namespace hx {

class HardwarePlugin;

/// The first call loads libavcodec and the hardware-decoder plug-in, and logs the picture library's version and what
/// it makes of the processor. Returns the plug-in, or null.
std::shared_ptr<HardwarePlugin> EnsureCodecLibraries();

/// Replaces the plug-in by the one in `folder` or on the search path. Open decoders keep the one they have.
void LoadCodecLibraries(std::string_view folder);

/// The plug-in is shut down when its last decoder has closed. This also happens when the process exits.
void UnloadCodecLibraries();

}  // namespace hx
