#pragma once

#include <cstdint>
#include <optional>

#include "core/event_sink.h"
#include "media/media_frame.h"

namespace hx {

/// Raises the video events, and holds their frame for the host to fetch meanwhile. Deliveries may nest.
class CurrentFrame {
 public:
  explicit CurrentFrame(const EventSink& events) : events_(events) {}

  void Deliver(int32_t code, intptr_t value, const FrameInfo& info, ByteView data);

  /// Empty, with a null address, outside a delivery.
  ByteView GetCompressedFrame() const { return data_; }

  /// The recorded frame that playback chose last, or -1.
  int32_t GetFrame() const { return chosenIndex_ ? static_cast<int32_t>(*chosenIndex_) : -1; }
  void SetChosenIndex(std::optional<uint32_t> index) { chosenIndex_ = index; }

 private:
  const EventSink& events_;
  ByteView data_;
  std::optional<uint32_t> chosenIndex_;
};

}  // namespace hx
