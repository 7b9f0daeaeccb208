/*
 * Holds a movie's atoms as a tree in memory and writes it depth first. Sizes are not stored but
 * summed from the children on each call, so payloads and children may change until Write.
 */
#include "export/quicktime/atom_tree.h"

namespace hx::quicktime {

AtomBase& AtomBase::Put(ByteView bytes) {
  ByteWriter(bytes_).Put(bytes);
  return *this;
}

AtomBase& AtomBase::Zeros(size_t count) {
  ByteWriter(bytes_).Zeros(count);
  return *this;
}

const QuickTimeContainer* QuickTimeContainer::FindChild(FourCc type) const {
  for (const QuickTimeContainer& child : children_) {
    if (child.type_ == type) return &child;
  }
  return nullptr;
}

const QuickTimeContainer* QuickTimeContainer::FindDescendant(FourCc type) const {
  std::vector<const QuickTimeContainer*> found;
  CollectDescendants(type, found);
  return found.empty() ? nullptr : found.front();
}

void QuickTimeContainer::CollectDescendants(FourCc type, std::vector<const QuickTimeContainer*>& found) const {
  for (const QuickTimeContainer& child : children_) {
    // A match is listed before those nested inside it, which makes the first one found the first
    // in the file.
    if (child.type_ == type) found.push_back(&child);
    child.CollectDescendants(type, found);
  }
}

uint64_t QuickTimeContainer::TotalSize() const {
  uint64_t size = kHeaderSize + atom_.Size();
  for (const QuickTimeContainer& child : children_) size += child.TotalSize();
  return size;
}

void QuickTimeContainer::Write(ByteWriter& out) const {
  // The size counts the header and all descendants. The type already has its characters in file
  // order.
  out.Be(static_cast<uint32_t>(TotalSize())).Le(type_);
  atom_.Write(out);
  for (const QuickTimeContainer& child : children_) child.Write(out);
}

}  // namespace hx::quicktime
