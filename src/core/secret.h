#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wipe.h"

namespace hx {

/// An allocator that zeroes what it frees.
template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  explicit WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* data, size_t count) {
    Wipe(data, count * sizeof(T));
    std::allocator<T>().deallocate(data, count);
  }
  bool operator==(const WipingAllocator&) const = default;
};

/// A password or token. Assign a fresh `SecretBytes()` to be rid of it: clear() keeps the memory.
using SecretBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

/// A password that a record holds as text. It is zeroed when it is replaced or goes away.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view text) : text_(text) {}
  SecretText(const SecretText&) = default;
  SecretText& operator=(const SecretText& other) { return this == &other ? *this : *this = other.text(); }
  ~SecretText() { Wipe(text_.data(), text_.size()); }

  /// `text` must not lie in this object.
  SecretText& operator=(std::string_view text) {
    Wipe(text_.data(), text_.size());
    text_ = text;
    return *this;
  }

  const std::string& text() const { return text_; }
  bool operator==(const SecretText&) const = default;

 private:
  std::string text_;
};

/// A key of fixed size: zero at first, and zeroed again when it goes away.
template <size_t N>
struct SecretArray : std::array<uint8_t, N> {
  SecretArray() : std::array<uint8_t, N>{} {}
  SecretArray(const SecretArray&) = default;
  SecretArray& operator=(const SecretArray&) = default;
  ~SecretArray() { Wipe(this->data(), N); }

  /// True while every byte is zero, as a key that was never set is.
  bool IsZero() const {
    return std::all_of(this->begin(), this->end(), [](uint8_t byte) { return byte == 0; });
  }
};

}  // namespace hx
