#include "core/xml_limits.h"

#include <algorithm>
#include <utility>

namespace hx {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

// What follows "<" in markup that is no tag, and what ends it, in the order in which the parser tries them.
constexpr std::pair<std::string_view, std::string_view> kOtherMarkup[] = {
    {"?", "?>"}, {"!--", "-->"}, {"![CDATA[", "]]>"}, {"!", ">"}};

/// Drops everything up to and including `end`; all of the text when there is none.
template <typename End>
void SkipPast(std::string_view& text, End end, size_t endSize) {
  const size_t at = text.find(end);
  text.remove_prefix(at == kNotFound ? text.size() : at + endSize);
}

void SkipOtherMarkup(std::string_view& text) {
  for (const auto& [start, end] : kOtherMarkup) {
    if (!text.starts_with(start)) continue;
    text.remove_prefix(start.size());
    SkipPast(text, end, end.size());
    return;
  }
}

/// Skips the rest of a tag and returns the number of its quoted values.
size_t SkipTag(std::string_view& text) {
  size_t attributes = 0;
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c == '>') break;
    if (c != '"' && c != '\'') continue;
    ++attributes;
    SkipPast(text, c, 1);
  }
  return attributes;
}

size_t CountOpenReferences(std::string_view text) {
  constexpr size_t kLongestReference = 16;
  size_t count = 0;
  for (size_t at = text.find("&#"); at != kNotFound; at = text.find("&#", at + 2)) {
    if (text.substr(at, kLongestReference).find(';') == kNotFound) ++count;
  }
  return count;
}

}  // namespace

bool IsWithinXmlLimits(std::string_view text) {
  if (CountOpenReferences(text) > kMaxXmlOpenReferences) return false;
  size_t nodes = 0;
  for (SkipPast(text, '<', 1); !text.empty(); SkipPast(text, '<', 1)) {
    // The parser reads attributes in an end tag too.
    if (text.front() != '/') ++nodes;
    if (text.front() == '?' || text.front() == '!') {
      SkipOtherMarkup(text);
    } else {
      const size_t attributes = SkipTag(text);
      if (attributes > kMaxXmlAttributesPerElement) return false;
      nodes += attributes;
    }
    if (nodes > kMaxXmlNodes) return false;
  }
  return true;
}

}  // namespace hx
