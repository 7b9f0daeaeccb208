#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "core/bytes.h"
#include "export/media_format.h"

namespace hx::quicktime {

/// The payload of an atom, built field by field. Numbers are big-endian.
class AtomBase {
 public:
  AtomBase& U8(uint8_t value) { return Put(BytesOf(value)); }
  AtomBase& U16(uint16_t value) { return Number(value); }
  AtomBase& U32(uint32_t value) { return Number(value); }
  AtomBase& U64(uint64_t value) { return Number(value); }
  AtomBase& Word(FourCc word) { return Put(BytesOf(word)); }
  AtomBase& Put(ByteView bytes);
  AtomBase& Zeros(size_t count);

  ByteView Data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }
  void Write(ByteWriter& out) const { out.Put(bytes_); }

 private:
  template <typename T>
  AtomBase& Number(T value) {
    ByteWriter(bytes_).Be(value);
    return *this;
  }

  Bytes bytes_;
};

/// An atom: its type, its own payload, then the atoms inside it.
class QuickTimeContainer {
 public:
  static constexpr size_t kHeaderSize = 8;

  explicit QuickTimeContainer(FourCc type, AtomBase atom = {}) : type_(type), atom_(std::move(atom)) {}

  /// Returns the new last child, which lives as long as this atom.
  QuickTimeContainer& AddChild(FourCc type, AtomBase atom = {}) {
    return children_.emplace_back(type, std::move(atom));
  }
  void SetAtom(AtomBase atom) { atom_ = std::move(atom); }

  // The searches run in file order and never find this atom itself. Null when there is no match.
  const QuickTimeContainer* FindChild(FourCc type) const;
  const QuickTimeContainer* FindDescendant(FourCc type) const;
  void CollectDescendants(FourCc type, std::vector<const QuickTimeContainer*>& found) const;

  uint64_t TotalSize() const;
  /// TotalSize() must fit 32 bits.
  void Write(ByteWriter& out) const;

 private:
  FourCc type_;
  AtomBase atom_;
  std::list<QuickTimeContainer> children_;
};

}  // namespace hx::quicktime
