#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hx {

// Numbers in documents are decimal and independent of the host's locale. Leading white space and a sign are allowed,
// and whatever follows the number is ignored.

/// Nothing when no digit comes first, or the number does not fit.
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseReal(std::string_view text);

/// An integer (true unless 0), or "true" or "false" in any letter case.
std::optional<bool> ParseFlag(std::string_view text);

/// A sum that stops at the largest value instead of wrapping.
constexpr uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace hx
