#pragma once

#include <cstddef>
#include <string_view>

namespace hx {

/// The parser's time is quadratic in the attributes of one element.
inline constexpr size_t kMaxXmlAttributesPerElement = 256;
/// Elements, attributes, comments and the like, together. Each costs about 100 bytes, however short its text.
inline constexpr size_t kMaxXmlNodes = 2'000'000;
/// Times that "&#" may stand without a semicolon soon after it. For each, the parser searches the rest of the text.
inline constexpr size_t kMaxXmlOpenReferences = 16;

/// Tells, in one pass and without allocating, whether parsing `text` is affordable. It does not check well-formedness.
bool IsWithinXmlLimits(std::string_view text);

}  // namespace hx
