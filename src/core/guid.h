#pragma once

#include <hxapi/base.h>

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hx {

/// A GUID with the layout of HXAPI_Guid. It is all zero by default and sorts as its text does.
struct Guid {
  constexpr Guid() = default;
  constexpr Guid(const HXAPI_Guid& guid)
      : Data1(guid.Data1), Data2(guid.Data2), Data3(guid.Data3), Data4(std::to_array(guid.Data4)) {}
  constexpr operator HXAPI_Guid() const { return std::bit_cast<HXAPI_Guid>(*this); }

  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted comparison for a null pointer constant.
  auto operator<=>(const Guid&) const = default;

  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  std::array<uint8_t, 8> Data4{};
};

/// Writes the 36 lower-case characters and a terminating zero. False, with nothing written, when they do not fit.
bool GuidToString(const Guid& guid, std::span<char> buffer);
std::string GuidToStdString(const Guid& guid);

/// Reads the 8-4-4-4-12 form in either case; the fourth dash and what follows the last digit are not looked at.
/// A text under 36 characters leaves `guid` alone. Any other failure has stored the fields that did convert.
bool StringToGuid(std::string_view text, Guid& guid);

/// A random (version 4) GUID. Throws std::runtime_error when the random source fails: a made-up id would collide.
Guid NewGuid();

/// Writes the text of a new GUID. False, with nothing written, when it does not fit or the random source fails.
bool NewGuidString(std::span<char> buffer);

}  // namespace hx
