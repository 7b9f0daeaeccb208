// The form of the binary fuzz inputs: little-endian numbers and pieces with a 16-bit length in front, read from the
// front. FuzzInput reads it and InputWriter writes it, for the seeds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/bytes.h"

namespace hx::fuzz {

/// Past the end, numbers read as zero and pieces as empty, so that every input means something.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(data, size) {}

  template <typename T>
  T Take() {
    static_assert(std::is_integral_v<T>);
    using Unsigned = std::make_unsigned_t<T>;
    Unsigned value = 0;
    const ByteView bytes = TakeUpTo(sizeof(T));
    for (size_t i = 0; i < bytes.size(); ++i) value |= static_cast<Unsigned>(Unsigned{bytes[i]} << (8 * i));
    return static_cast<T>(value);
  }

  bool TakeFlag() { return (Take<uint8_t>() & 1) != 0; }

  /// The next `size` bytes, or what is left.
  ByteView TakeUpTo(size_t size) {
    const ByteView taken = rest_.first(std::min(size, rest_.size()));
    rest_ = rest_.subspan(taken.size());
    return taken;
  }

  ByteView TakePiece() { return TakeUpTo(Take<uint16_t>()); }

  ByteView rest() const { return rest_; }
  bool empty() const { return rest_.empty(); }

 private:
  ByteView rest_;
};

class InputWriter {
 public:
  template <typename T>
  InputWriter& Put(T value) {
    static_assert(std::is_integral_v<T>);
    for (size_t i = 0; i < sizeof(T); ++i) bytes_ += static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
    return *this;
  }

  /// Longer pieces are cut to what the length can say.
  InputWriter& PutPiece(std::string_view piece) {
    piece = piece.substr(0, UINT16_MAX);
    Put(static_cast<uint16_t>(piece.size()));
    bytes_ += piece;
    return *this;
  }
  InputWriter& PutPiece(ByteView piece) {
    return PutPiece({reinterpret_cast<const char*>(piece.data()), piece.size()});
  }

  InputWriter& PutRest(std::string_view rest) {
    bytes_ += rest;
    return *this;
  }

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace hx::fuzz
