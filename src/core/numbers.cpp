/*
 * Parses numbers and flags from the front of a text, without exceptions: white space and a plus
 * sign are skipped by hand, and std::from_chars does the rest.
 */
#include "core/numbers.h"

#include <charconv>

#include "core/text.h"

namespace hx {
namespace {

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))) text.remove_prefix(1);
  // std::from_chars takes a minus but no plus. "+-5" keeps its plus and so fails, instead of
  // reading as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> ParseInteger(std::string_view text) { return ParseNumber<int64_t>(text); }

std::optional<double> ParseReal(std::string_view text) { return ParseNumber<double>(text); }

std::optional<bool> ParseFlag(std::string_view text) {
  // Numbers go first, so "2" is true and "0" is false; a number too large for 64 bits matches
  // neither word and gives nothing.
  if (const auto number = ParseInteger(text)) return *number != 0;
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace hx
