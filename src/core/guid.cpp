#include "core/guid.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/random.h"

namespace hx {
namespace {

constexpr size_t kTextLength = HXAPI_GUID_TEXT_SIZE - 1;
constexpr std::array<size_t, 8> kData4Offsets = {19, 21, 24, 26, 28, 30, 32, 34};

/// Takes hexadecimal digits off the front of `text`: at least one, and at most as many as `value` holds.
template <typename T>
bool TakeHex(std::string_view& text, T& value) {
  const std::string_view digits = text.substr(0, 2 * sizeof value);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  text.remove_prefix(static_cast<size_t>(end - digits.data()));
  return error == std::errc();
}

bool TakeDash(std::string_view& text) {
  if (!text.starts_with('-')) return false;
  text.remove_prefix(1);
  return true;
}

std::optional<Guid> RandomGuid() {
  std::array<uint8_t, sizeof(Guid)> bytes{};
  if (!FillRandom(bytes)) return std::nullopt;
  auto guid = std::bit_cast<Guid>(bytes);
  // RFC 4122, section 4.4: the version and variant bits.
  guid.Data3 = static_cast<uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);
  guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
  return guid;
}

}  // namespace

bool GuidToString(const Guid& guid, std::span<char> buffer) {
  if (buffer.size() < HXAPI_GUID_TEXT_SIZE) return false;
  const auto& tail = guid.Data4;
  std::snprintf(buffer.data(), HXAPI_GUID_TEXT_SIZE, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1,
                guid.Data2, guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  return true;
}

std::string GuidToStdString(const Guid& guid) {
  std::array<char, HXAPI_GUID_TEXT_SIZE> text{};
  GuidToString(guid, text);
  return {text.data(), kTextLength};
}

bool StringToGuid(std::string_view text, Guid& guid) {
  if (text.size() < kTextLength) return false;
  std::string_view rest = text;
  bool valid = TakeHex(rest, guid.Data1) && TakeDash(rest) && TakeHex(rest, guid.Data2) && TakeDash(rest) &&
               TakeHex(rest, guid.Data3);
  for (size_t i = 0; i < kData4Offsets.size(); ++i) {
    rest = text.substr(kData4Offsets[i]);
    if (!TakeHex(rest, guid.Data4[i])) valid = false;
  }
  return valid;
}

Guid NewGuid() {
  const auto guid = RandomGuid();
  if (!guid) throw std::runtime_error("the random source failed");
  return *guid;
}

bool NewGuidString(std::span<char> buffer) {
  const auto guid = RandomGuid();
  return guid && GuidToString(*guid, buffer);
}

}  // namespace hx
