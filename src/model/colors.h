#pragma once

#include <cstdint>
#include <string_view>

// Documents name colours in words; the interface carries them as 0xRRGGBB.

namespace hx {

inline constexpr uint32_t kNoColor = 0xFFFFFFFF;

/// kNoColor for a name that is not known. Letter case counts.
uint32_t ColorValueFromName(std::string_view name);

/// "YELLOW" for a value that has no name.
const char* ColorNameFromValue(uint32_t value);

}  // namespace hx
