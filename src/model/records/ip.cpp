#include "model/records/ip.h"

#include <algorithm>
#include <string_view>

#include "core/numbers.h"
#include "core/text.h"

namespace hx {

std::string IPv4::ToString() const {
  std::string text;
  for (const uint8_t byte : bytes_) text.append(text.empty() ? "" : ".").append(std::to_string(byte));
  return text;
}

bool IPv4::Parse(const char* text) {
  constexpr std::string_view kDigits = "0123456789";
  std::string_view rest = TextOrEmpty(text);
  std::array<int64_t, 4> numbers{};
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0 && !rest.starts_with('.')) return false;
    if (i > 0) rest.remove_prefix(1);
    const auto number = ParseInteger(rest);
    if (!number) return false;
    numbers[i] = *number;
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kDigits, rest.find_first_of(kDigits))));
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] < 0 || numbers[i] > UINT8_MAX) return false;
    bytes_[i] = static_cast<uint8_t>(numbers[i]);
  }
  return true;
}

}  // namespace hx
