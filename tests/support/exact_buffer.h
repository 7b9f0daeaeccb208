#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace hx::test {

/// Room for a text on the heap, without a spare byte, so that the address sanitizer sees any write past it. It starts
/// as question marks and converts to `char*`.
class ExactBuffer {
 public:
  explicit ExactBuffer(uint32_t room) : size(room), room_(room), bytes_(new char[room]) {
    std::memset(bytes_.get(), '?', room);
  }

  operator char*() { return bytes_.get(); }  // NOLINT(google-explicit-constructor)

  /// Up to the first zero, or all of it.
  std::string text() const { return {bytes_.get(), strnlen(bytes_.get(), room_)}; }

  /// The room at first; a getter may change it.
  uint32_t size;

 private:
  uint32_t room_;
  std::unique_ptr<char[]> bytes_;
};

}  // namespace hx::test
