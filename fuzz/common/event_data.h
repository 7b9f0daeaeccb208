// What a host reads of an event: every text and array that its data points to, so that a sanitizer checks each of
// them while the callback runs.
#pragma once

#include <cstdint>

namespace hx::fuzz {

/// Reads all that the event's `value` and `data` point to, for the codes that carry pointers. `data` holds `size`
/// bytes.
void TouchEventData(int32_t code, intptr_t value, const void* data, int32_t size);

}  // namespace hx::fuzz
