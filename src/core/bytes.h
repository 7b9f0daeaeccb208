#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hx {

static_assert(std::endian::native == std::endian::little, "wire records are copied as they lie in memory");

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline ByteView AsBytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }
inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// A number or a wire record without padding: its bytes in memory are its little-endian form.
template <typename T>
concept WireValue = std::has_unique_object_representations_v<T>;

template <WireValue T>
ByteView BytesOf(const T& value) {
  return AsBytes(&value, sizeof value);
}

/// Reads a little-endian value from memory of any alignment. The caller has checked that it is there.
template <WireValue T>
T LoadLe(const uint8_t* from) {
  T value{};
  std::memcpy(&value, from, sizeof value);
  return value;
}

template <WireValue T>
void StoreLe(uint8_t* to, const T& value) {
  std::memcpy(to, &value, sizeof value);
}

template <std::unsigned_integral T>
constexpr T LoadBe(const uint8_t* from) {
  T value = 0;
  for (size_t i = 0; i < sizeof value; ++i) value = static_cast<T>(value << 8 | from[i]);
  return value;
}

template <std::unsigned_integral T>
constexpr void StoreBe(uint8_t* to, T value) {
  for (size_t i = 0; i < sizeof value; ++i) to[i] = static_cast<uint8_t>(value >> 8 * (sizeof value - 1 - i));
}

/// Reads bytes that may be too few. Reading past the end yields zeros or an empty view, and clears ok() for good.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : rest_(bytes) {}

  ByteView Take(size_t count) {
    ok_ = ok_ && count <= rest_.size();
    const ByteView taken = rest_.first(ok_ ? count : 0);
    rest_ = rest_.subspan(taken.size());
    return taken;
  }

  template <WireValue T>
  T Le() {
    const ByteView bytes = Take(sizeof(T));
    return ok_ ? LoadLe<T>(bytes.data()) : T{};
  }

  template <std::unsigned_integral T>
  T Be() {
    const ByteView bytes = Take(sizeof(T));
    return ok_ ? LoadBe<T>(bytes.data()) : T{};
  }

  ByteView rest() const { return rest_; }
  bool ok() const { return ok_; }

 private:
  ByteView rest_;
  bool ok_ = true;
};

/// Appends to a byte vector, which must outlive the writer.
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}

  ByteWriter& Put(ByteView bytes) {
    if (!bytes.empty()) std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
    return *this;
  }

  ByteWriter& Zeros(size_t count) {
    Extend(count);
    return *this;
  }

  template <WireValue T>
  ByteWriter& Le(const T& value) {
    return Put(BytesOf(value));
  }

  template <std::unsigned_integral T>
  ByteWriter& Be(T value) {
    StoreBe(Extend(sizeof value), value);
    return *this;
  }

 private:
  uint8_t* Extend(size_t count) {
    out_.resize(out_.size() + count);
    return out_.data() + (out_.size() - count);
  }

  Bytes& out_;
};

}  // namespace hx
