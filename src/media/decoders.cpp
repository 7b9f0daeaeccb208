/*
 * Looks up and drops the per-camera entries that pair a decoder with the number of its picture.
 */
#include "media/decoders.h"

namespace hx {

CDecompressor* Decoders::Find(SourceId camera) {
  const auto found = entries_.find(camera.value);
  return found == entries_.end() ? nullptr : &found->second.decoder;
}

void Decoders::SetPictureNumber(SourceId camera, std::optional<uint32_t> number) {
  // Makes an entry with a new decoder when the camera has none, so Find no longer returns null.
  entries_[camera.value].pictureNumber = number;
}

std::optional<uint32_t> Decoders::pictureNumber(SourceId camera) const {
  const auto found = entries_.find(camera.value);
  return found == entries_.end() ? std::nullopt : found->second.pictureNumber;
}

void Decoders::Remove(SourceId camera) {
  entries_.erase(camera.value);
  ++epoch_;
}

void Decoders::Clear() {
  entries_.clear();
  ++epoch_;
}

}  // namespace hx
