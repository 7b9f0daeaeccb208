#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace hx {

// Case folding is ASCII, whatever the host's locale.

constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string ToLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = ToLower(c);
  return folded;
}

inline std::string ToUpper(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = ToUpper(c);
  return folded;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

/// A host's text, where null counts as empty.
constexpr std::string_view TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace hx
