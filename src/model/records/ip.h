#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace hx {

/// A network address.
class IP {
 public:
  /// In the order in which the text names them.
  virtual std::span<const uint8_t> GetBytes() const = 0;
  virtual std::string ToString() const = 0;

 protected:
  ~IP() = default;
};

/// 0.0.0.0 by default.
class IPv4 final : public IP {
 public:
  std::span<const uint8_t> GetBytes() const override { return bytes_; }
  std::string ToString() const override;

  /// Reads four numbers with dots between them, and ignores what follows. A text of another form changes nothing. A
  /// number above 255 fails too, but the bytes before it are stored.
  bool Parse(const char* text);

  bool operator==(const IPv4& other) const { return bytes_ == other.bytes_; }

 private:
  std::array<uint8_t, 4> bytes_{};
};

}  // namespace hx
