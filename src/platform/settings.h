#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// The library's settings: environment variables, read when they are needed. A reader that returns false has logged
/// which variable is malformed, and the operation that needs it must fail.
namespace hx::settings {

bool DebugOutput();

/// The folder that the user chose for temporary files; empty for none.
std::string_view TempFolder();

/// The key of the recording container's digest.
[[nodiscard]] bool ContainerKey(std::span<uint8_t, 32> key);

/// The key of settings blobs. It has no default, since blobs hold passwords.
[[nodiscard]] bool SettingsKey(std::span<uint8_t, 16> key);

/// The encoded curve points that mask the client's (M) and the server's (N) value in the password exchange.
[[nodiscard]] bool Spake2M(std::span<uint8_t, 56> point);
[[nodiscard]] bool Spake2N(std::span<uint8_t, 56> point);

/// The XML namespace of the product's type names in discovery messages: an "http://" URI.
[[nodiscard]] bool DiscoveryNamespace(std::string& uri);

}  // namespace hx::settings
