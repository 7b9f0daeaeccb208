#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// The ways in which texts and lists reach a host's memory. None writes past the room that the host states, and a null
// buffer has no room.

/// The offset just past a field of a public structure. A host's `size` must reach it before the field is touched.
#define HX_END_OF(Struct, field) (offsetof(Struct, field) + sizeof(Struct::field))

namespace hx {

/// The bytes that a text takes with its terminating zero.
inline uint32_t NeededSize(std::string_view text) { return static_cast<uint32_t>(text.size() + 1); }

/// Copies as much of the text as fits, always terminated.
void CopyTextCut(std::string_view text, char* buffer, uint32_t size);

/// As CopyTextCut, and `size` then receives the room that the whole text needs.
inline void CopyTextCutAndMeasure(std::string_view text, char* buffer, uint32_t& size) {
  CopyTextCut(text, buffer, size);
  size = NeededSize(text);
}

/// Copies the text whole or not at all, and tells which. `size` gives the room and receives the room needed.
bool CopyTextWhole(std::string_view text, char* buffer, uint32_t& size);

/// As CopyTextWhole, where a null buffer only asks for the size and so succeeds. A null `size` fails.
inline bool CopyTextOrMeasure(std::string_view text, char* buffer, uint32_t* size) {
  return size && (CopyTextWhole(text, buffer, *size) || !buffer);
}

/// Fills the text fields of a host's structure in order. The result has a bit for each text that found no room: 1 for
/// the first, 2 for the second, and so on.
class TextFields {
 public:
  TextFields& Copy(std::string_view text, char* buffer, uint32_t& size) {
    if (!CopyTextWhole(text, buffer, size)) missing_ |= next_;
    next_ <<= 1;
    return *this;
  }

  int32_t result() const { return missing_; }

 private:
  int32_t next_ = 1;
  int32_t missing_ = 0;
};

/// Copies a list whole or not at all, and tells which; an empty list always fits. `count` gives the room and receives
/// the list's length. `convert` makes a host's element from one of ours.
template <typename List, typename T, typename Count, typename Convert>
bool CopyListWhole(const List& list, T* array, Count& count, Convert convert) {
  const bool fits = std::empty(list) || (array && count > 0 && std::size(list) <= static_cast<size_t>(count));
  count = static_cast<Count>(std::size(list));
  if (fits) std::transform(std::begin(list), std::end(list), array, convert);
  return fits;
}

template <typename List, typename T, typename Count>
bool CopyListWhole(const List& list, T* array, Count& count) {
  return CopyListWhole(list, array, count, [](const auto& element) { return static_cast<T>(element); });
}

}  // namespace hx
