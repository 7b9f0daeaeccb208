// A host that reads all that a handle knows of its server, through every getter, as an administration screen would.
#pragma once

#include <hxapi/hxapi.h>

#include <cstdint>

namespace hx::fuzz {

/// Calls every getter of the mirror for each record that the lists name, at most `perList` of each list, and once for
/// the index past the end. Each text goes into a buffer of the room that the getter asked for, which a sanitizer
/// watches. Throws std::logic_error when a text that a getter cuts to fit comes back without its terminating zero.
void WalkMirror(HXAPI_Handle handle, uint32_t perList);

/// The getters of one camera, which may also be a digital-PTZ camera or an id that the handle does not know.
void WalkCamera(HXAPI_Handle handle, uint32_t camera);

}  // namespace hx::fuzz
