// What the test plug-ins do, and how a test steers them.
#pragma once

#include <cstdint>
#include <string>

namespace hx::test {

// dewarp.so. Its view is the whole picture, scaled to the size asked for and of the target's aspect. Moves add
// direction * (speed + 1) to the position; only moves towards +1 (pan), -1 (tilt) and not 0 (zoom) are said to be
// possible. It offers settings 1 (the first) and 2, which is moved by a source rectangle.
// `Lens` is the HXAPI_LAYOUT_* of both buffers (planar 4:2:0, 24 or 32 bits), `Scroll` a DewarpQuirk. With a negative
// `R` it makes no dewarper.

enum DewarpMode : int32_t {
  kFisheyeMode = 1,  ///< "Fisheye": for any camera.
  kOwnLensMode = 2,  ///< "OwnLens": only for, and the only mode of, a device named "Panorama".
  kFlatMode = 3,     ///< "Flat": known, but no dewarp mode.
};

enum DewarpQuirk : int32_t { kNoQuirk, kRefusesInput, kRefusesOutput, kGivesNoBuffer, kProcessFails, kHalvesView };

// hwdecomp.so, steered through its exported `hardwareScript`.

enum class HardwareRole {
  kStandsAside,       ///< Has no decoder for any context.
  kDecodesIntoFrame,  ///< Calls back to decode; the library reads the frame.
  kKeepsPictures,     ///< Also describes the pictures, with Cb and Cr exchanged.
  kDeclinesPictures,
  kOmitsPlane,
  kFailsToDrain,
  kSpoilsContext,  ///< So that it cannot be opened.
};

struct HardwareScript {
  HardwareRole role = HardwareRole::kStandsAside;
  std::string calls;  ///< The name of each call that the plug-in got, followed by a space.
};

}  // namespace hx::test
