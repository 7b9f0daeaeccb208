#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/source_id.h"
#include "decode/decompressor.h"

namespace hx {

/// The video decoders of a handle, one for each camera; a digital-PTZ camera uses that of its source camera. The host
/// may remove any of them from an event, so hold no pointer across one.
class Decoders {
 public:
  /// The camera's decoder; a closed one is made when it has none.
  CDecompressor& GetDecompressor(SourceId camera) { return entries_[camera.value].decoder; }
  /// Null when the camera has none.
  CDecompressor* Find(SourceId camera);

  /// Notes that a frame went into the camera's decoder. `number` tells it from the camera's other frames.
  void SetPictureNumber(SourceId camera, std::optional<uint32_t> number);
  /// Nothing when the camera's picture belongs to no known frame.
  std::optional<uint32_t> pictureNumber(SourceId camera) const;
  /// The camera of the pictures that take no camera: that of the last live frame decoded, or of the frame last played.
  SourceId lastShownCamera() const { return lastShownCamera_; }
  void SetLastShownCamera(SourceId camera) { lastShownCamera_ = camera; }

  void Remove(SourceId camera);
  void Clear();
  /// Changes with each Remove and Clear. Picture numbers compare only within one epoch.
  uint64_t epoch() const { return epoch_; }

 private:
  struct Entry {
    CDecompressor decoder;
    std::optional<uint32_t> pictureNumber;
  };

  std::unordered_map<uint32_t, Entry> entries_;
  SourceId lastShownCamera_;
  uint64_t epoch_ = 0;
};

}  // namespace hx
