#pragma once

#include <algorithm>
#include <cstring>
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

/// A host's text in a buffer of `size` bytes, up to its first zero or the buffer's end; null counts as empty. Nothing
/// past the buffer is read, so the host need not end a text that fills it.
inline std::string_view TextInBuffer(const char* buffer, size_t size) {
  return buffer ? std::string_view(buffer, strnlen(buffer, size)) : std::string_view();
}

}  // namespace hx
