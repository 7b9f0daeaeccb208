#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"

// A host hands a GUID text over in a buffer with its room, and may ask for a new GUID there. Nothing reads past the
// room that the host states.

namespace hx {

/// Whether the buffer asks for a new GUID: it is NULL, has no room or holds the empty text. Only its first byte is
/// read.
bool AsksForNewGuid(const char* buffer, uint32_t size);

/// Copies a new GUID text into the buffer, when that is not NULL, and sets `size` to the room that it takes. False,
/// with nothing copied, when the room was smaller.
bool PutNewGuid(const std::string& guid, char* buffer, uint32_t& size);

}  // namespace hx
