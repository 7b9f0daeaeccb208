#pragma once

#include <array>
#include <optional>

#include "connection/security/aes_cbc.h"
#include "core/bytes.h"

namespace hx {

struct KeyAgreement {
  AesKey key;
  /// The payload that tells the server our public value.
  std::array<uint8_t, 24> answer{};
};

/// The client's side of the Diffie-Hellman exchange that opens a connection, in the 64-bit group that the server
/// offers. It hides traffic from a casual eye only, and proves nothing about the peer. Nothing for a malformed offer.
std::optional<KeyAgreement> AgreeOnKey(ByteView offer);

}  // namespace hx
